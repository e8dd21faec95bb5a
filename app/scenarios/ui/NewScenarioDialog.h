#pragma once
// "New Scenrario" (frmNewScenario): asks for a name and saves the working values under it.
// Refuses an empty name and one that exists already (letter case counts).

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace quorvex {

class IUserDialogs;
class ScenarioStore;
class WorkingScenario;
struct ScenarioList;

class NewScenarioDialog : public QDialog {
    Q_OBJECT
public:
    // On success `list` is filled again with the new name selected.
    NewScenarioDialog(ScenarioStore& store, ScenarioList& list, const WorkingScenario& working, IUserDialogs& dialogs,
                      QWidget* parent);

    QLineEdit* nameBox() const { return txtScenarioName_; }
    QPushButton* okButton() const { return cmdOK_; }
    QPushButton* cancelButton() const { return cmdCancel_; }

private:
    void okClicked();
    void refuse(const QString& message);

    ScenarioStore& store_;
    ScenarioList& list_;
    const WorkingScenario& working_;
    IUserDialogs& dialogs_;
    QLineEdit* txtScenarioName_;
    QPushButton* cmdOK_;
    QPushButton* cmdCancel_;
};

}  // namespace quorvex
