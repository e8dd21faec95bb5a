/*
 * Shows a modal dialog that asks for a scenario name. OK, or Enter when the box is not empty,
 * checks the name against the store. An empty or existing name brings a message and puts focus
 * back in the box; any other name saves the working values under it and closes the dialog as
 * accepted. Cancel closes it rejected without saving.
 */
#include "app/scenarios/ui/NewScenarioDialog.h"

#include "app/common/ui/WindowHelpers.h"
#include "app/scenarios/ScenarioStore.h"
#include "platform/dialogs/UserDialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvex {

NewScenarioDialog::NewScenarioDialog(ScenarioStore& store, ScenarioList& list, const WorkingScenario& working,
                                     IUserDialogs& dialogs, QWidget* parent)
    : QDialog(parent), store_(store), list_(list), working_(working), dialogs_(dialogs) {
    setWindowTitle(QStringLiteral("New Scenrario"));
    setModal(true);
    ApplyBackColour(this);
    txtScenarioName_ = new QLineEdit(this);
    txtScenarioName_->setObjectName(QStringLiteral("txtScenarioName"));
    txtScenarioName_->setMinimumWidth(300);
    auto* caption = new QLabel(QStringLiteral("Scenario Name:"), this);
    caption->setBuddy(txtScenarioName_);
    // Enter is the box's business (it works as OK only when the box holds a name), so no button
    // takes it as the default.
    cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setAutoDefault(false);
    cmdCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel_->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(txtScenarioName_);
    layout->addLayout(buttons);

    connect(cmdOK_, &QPushButton::clicked, this, &NewScenarioDialog::okClicked);
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Enter on an empty box does nothing, while OK on it shows the empty-name message.
    connect(txtScenarioName_, &QLineEdit::returnPressed, this, [this] {
        if (!txtScenarioName_->text().isEmpty()) okClicked();
    });
}

void NewScenarioDialog::okClicked() {
    const QString name = txtScenarioName_->text();
    // The empty check runs first, so an empty name never reaches the store.
    if (name.isEmpty()) return refuse(QStringLiteral("Scenario name is empty."));
    if (store_.ScenarioExists(name)) return refuse(QStringLiteral("Scenario name is already exists."));
    // The save comes before accept(), so whatever SaveScenarioAs does to the list is done by the
    // time the dialog returns Accepted.
    store_.SaveScenarioAs(list_, name, working_);
    accept();
}

void NewScenarioDialog::refuse(const QString& message) {
    dialogs_.message(message);
    // Focus returns to the box so the name can be corrected and tried again.
    txtScenarioName_->setFocus();
}

}  // namespace quorvex
