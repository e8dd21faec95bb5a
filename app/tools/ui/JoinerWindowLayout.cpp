// The joiner window's controls and their places; JoinerWindow.cpp binds them to the run.

#include "app/tools/ui/JoinerWindow.h"

#include "app/common/ui/AppIcons.h"
#include "app/common/ui/WindowHelpers.h"
#include "app/scenarios/OutputNames.h"
#include "app/tools/ui/LinkLabel.h"
#include "app/tools/ui/ToolWindowParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quorvex {

void JoinerWindow::buildControls() {
    setWindowIcon(AppIcon(IconId::Joiner));
    ApplyBackColour(this);

    tabs_ = new QTabWidget(this);
    tabs_->addTab(buildPropertiesPage(), QStringLiteral("Properties"));
    txtLog_ = MakeRunLog(this);
    tabs_->addTab(txtLog_, QStringLiteral("Log"));

    const RunButtonRow buttons = MakeRunButtons(this);
    cmdStart_ = buttons.start;
    cmdStart_->setText(QStringLiteral("Join"));
    cmdAbort_ = buttons.abort;
    cmdExit_ = buttons.exit;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    layout->addWidget(buildHeader());
    layout->addWidget(tabs_, 1);
    layout->addWidget(buildProgressPanel());
    layout->addLayout(buttons.layout);
    resize(580, 600);

    // The controls carry their classic names, for tests and the window pictures.
    const std::pair<QWidget*, const char*> names[] = {
        {txtToPath_, "txtToPath"},           {cmdSelectPath_, "cmdSelectPath"},
        {lblOpenDestination_, "lblOpenDestinationDestinationFolder"},
        {cboBridges_, "cboBridges"},         {cmdEditBridge_, "cmdEditBridge"},
        {cboScens_, "cboScens"},             {lblSetAsDefault_, "lblSetAsDefaultFormat"},
        {lblScenarioProperties_, "lblScenarioProperties"}, {cmdEdit_, "cmdEdit"},
        {txtJoinedFileName_, "txtJoinedFileName"},
        {lblBridging_, "lblBridging"},       {lblJoining_, "lblJoining"},
        {lblConverting_, "lblConverting"},
        {currentBar_, "XP_ProgressBarCurrent"}, {runBar_, "XP_ProgressBar1"},
        {lblProgressCurrent_, "lblProgressCurrent"}, {lblProgressTotal_, "lblProgressTotal"},
        {lblFPS_, "lblFPS"},                 {lblTimeLeft_, "lblTimeLeft"},
        {lblError_, "lblError"},             {txtLog_, "txtLog"},
        {chkPlaySound_, "chkPlaySound"},     {chkOpenDestFolder_, "chkOpenDestFolder"},
        {chkTurnOffComputer_, "chkTurnOffComputer"}, {cmdStart_, "cmdStart"},
        {cmdAbort_, "cmdAbort"},             {cmdExit_, "cmdExit"},
    };
    for (const auto& [widget, name] : names) widget->setObjectName(QString::fromLatin1(name));
}

QWidget* JoinerWindow::buildHeader() {
    auto* header = new QWidget(this);
    QVBoxLayout* texts =
        MakeToolHeader(QStringLiteral("Video Joiner"), QStringLiteral("Join and Merge many types of Video Files"), header);

    lblBridging_ = new QLabel(QStringLiteral("Bridging"), header);
    lblJoining_ = new QLabel(QStringLiteral("Joining"), header);
    lblConverting_ = new QLabel(QStringLiteral("Converting"), header);
    auto* stages = new QHBoxLayout;
    stages->setSpacing(6);
    const QString arrow = QStringLiteral("\u2192");
    stages->addWidget(lblBridging_);
    stages->addWidget(new QLabel(arrow, header));
    stages->addWidget(lblJoining_);
    stages->addWidget(new QLabel(arrow, header));
    stages->addWidget(lblConverting_);

    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(texts);
    layout->addStretch(1);
    layout->addLayout(stages);
    return header;
}

QWidget* JoinerWindow::buildPropertiesPage() {
    auto* page = new QWidget(this);

    txtToPath_ = new QComboBox(page);
    txtToPath_->setEditable(true);
    txtToPath_->setInsertPolicy(QComboBox::NoInsert);
    txtToPath_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    SetComboDropDownRows(txtToPath_, 16);
    cmdSelectPath_ = new QPushButton(QStringLiteral("..."), page);
    cmdSelectPath_->setFixedWidth(32);
    lblOpenDestination_ = MakeLinkLabel(QStringLiteral("Open destination folder"), page);

    cboBridges_ = new QComboBox(page);
    cboBridges_->setEnabled(false);  // the bridge is chosen by its name, not by the user
    cboBridges_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    cmdEditBridge_ = new QPushButton(QStringLiteral("Edit"), page);

    cboScens_ = new QComboBox(page);
    cboScens_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    SetComboDropDownRows(cboScens_, 20);
    cmdEdit_ = new QPushButton(QStringLiteral("Edit"), page);
    lblSetAsDefault_ = MakeLinkLabel(QStringLiteral("Set as default"), page);
    lblScenarioProperties_ = MakeLinkLabel(QStringLiteral("Scenario Properties"), page);

    txtJoinedFileName_ = new QLineEdit(QString::fromLatin1(kInitialJoinedPattern), page);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    grid->addWidget(new QLabel(QStringLiteral("Destination:"), page), 0, 0, 1, 2);
    grid->addWidget(txtToPath_, 1, 0);
    grid->addWidget(cmdSelectPath_, 1, 1);
    grid->addWidget(lblOpenDestination_, 2, 0, 1, 2, Qt::AlignRight);
    grid->addWidget(new QLabel(QStringLiteral("Bridging Scenario - This should be an MPEG format:"), page), 3, 0, 1, 2);
    grid->addWidget(cboBridges_, 4, 0);
    grid->addWidget(cmdEditBridge_, 4, 1);
    grid->setRowMinimumHeight(5, 6);
    grid->addWidget(new QLabel(QStringLiteral("Destination Format:"), page), 6, 0, 1, 2);
    grid->addWidget(cboScens_, 7, 0);
    grid->addWidget(cmdEdit_, 7, 1);
    auto* links = new QHBoxLayout;
    links->setSpacing(16);
    links->addStretch(1);
    links->addWidget(lblSetAsDefault_);
    links->addWidget(lblScenarioProperties_);
    grid->addLayout(links, 8, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("File Name Format:"), page), 9, 0, 1, 2);
    grid->addWidget(txtJoinedFileName_, 10, 0, 1, 2);
    grid->setColumnStretch(0, 1);

    const EndEventBoxes events = MakeEndEventBoxes(page, QStringLiteral("Open destination folder"));
    chkPlaySound_ = events.playSound;
    chkOpenDestFolder_ = events.openFolder;
    chkTurnOffComputer_ = events.turnOff;

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(10);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addWidget(events.box);
    return page;
}

QWidget* JoinerWindow::buildProgressPanel() {
    const RunProgressPanel panel = MakeRunProgressPanel(this, QStringLiteral("Ready"), true);
    lblProgressCurrent_ = panel.current;
    currentBar_ = panel.currentBar;
    lblProgressTotal_ = panel.total;
    runBar_ = panel.runBar;
    lblFPS_ = panel.fps;
    lblTimeLeft_ = panel.timeLeft;
    lblError_ = panel.error;
    return panel.box;
}

}  // namespace quorvex
