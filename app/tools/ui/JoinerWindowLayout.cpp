// The joiner's own controls and their places in the shared tool window; JoinerWindow.cpp binds
// them to the run.

#include "app/tools/ui/JoinerWindow.h"

#include "app/common/ui/WindowHelpers.h"
#include "app/scenarios/OutputNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvex {

// Builds the row of three stage captions, Bridging, Joining and Converting, with an arrow label
// between each pair. The box has no parent; the layout that receives it becomes its owner.
QWidget* JoinerWindow::buildStageCaptions() {
    auto* box = new QWidget;
    lblBridging_ = new QLabel(QStringLiteral("Bridging"), box);
    lblJoining_ = new QLabel(QStringLiteral("Joining"), box);
    lblConverting_ = new QLabel(QStringLiteral("Converting"), box);
    auto* stages = new QHBoxLayout(box);
    stages->setContentsMargins(0, 0, 0, 0);
    stages->setSpacing(6);
    const QString arrow = QStringLiteral("\u2192");
    stages->addWidget(lblBridging_);
    stages->addWidget(new QLabel(arrow, box));
    stages->addWidget(lblJoining_);
    stages->addWidget(new QLabel(arrow, box));
    stages->addWidget(lblConverting_);
    // The object names are how tests and the window pictures find the captions.
    lblBridging_->setObjectName(QStringLiteral("lblBridging"));
    lblJoining_->setObjectName(QStringLiteral("lblJoining"));
    lblConverting_->setObjectName(QStringLiteral("lblConverting"));
    return box;
}

// Builds the bridging scenario block. A label spans both columns; under it sit the combo and its
// Edit button. Column 0 stretches, so the combo takes all spare width and the button keeps its
// own.
QWidget* JoinerWindow::buildBridgeList() {
    auto* box = new QWidget;
    cboBridges_ = new QComboBox(box);
    cboBridges_->setEnabled(false);  // the bridge is chosen by its name, not by the user
    cboBridges_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    cmdEditBridge_ = new QPushButton(QStringLiteral("Edit"), box);
    cboBridges_->setObjectName(QStringLiteral("cboBridges"));
    cmdEditBridge_->setObjectName(QStringLiteral("cmdEditBridge"));

    auto* grid = new QGridLayout(box);
    // The 6-pixel top and bottom margins set the block apart from the lists above and below it.
    grid->setContentsMargins(0, 6, 0, 6);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    grid->addWidget(new QLabel(QStringLiteral("Bridging Scenario - This should be an MPEG format:"), box), 0, 0, 1, 2);
    grid->addWidget(cboBridges_, 1, 0);
    grid->addWidget(cmdEditBridge_, 1, 1);
    grid->setColumnStretch(0, 1);
    return box;
}

// Builds the joined file name field, filled with kInitialJoinedPattern and placed under its label,
// followed by the copy-streams check box, all stacked in one column.
QWidget* JoinerWindow::buildJoinedName() {
    auto* box = new QWidget;
    txtJoinedFileName_ = new QLineEdit(QString::fromLatin1(kInitialJoinedPattern), box);
    txtJoinedFileName_->setObjectName(QStringLiteral("txtJoinedFileName"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(new QLabel(QStringLiteral("File Name Format:"), box));
    layout->addWidget(txtJoinedFileName_);
    chkCopyStreams_ = new QCheckBox(QStringLiteral("Join without re-encoding when the files allow it"), box);
    chkCopyStreams_->setObjectName(QStringLiteral("chkCopyStreams"));
    layout->addWidget(chkCopyStreams_);
    return box;
}

}  // namespace quorvex
