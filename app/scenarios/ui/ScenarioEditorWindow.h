#pragma once
// "Converting Scenarios Ediitor" (frmConvertProperites): a view over the program's one
// WorkingScenario. Every choice goes through the working scenario's reactions and the controls
// are shown again from it. Saves, creates and erases scenarios in the application folder's
// "Scens".
//
// Made once and kept: OK, Exit and the window's close button hide it; it goes with its owner.

#include "app/scenarios/ScenarioStore.h"
#include "app/scenarios/ui/ScenarioEditorControls.h"

#include <QDialog>

#include <functional>

namespace quorvex {

class IUserDialogs;
class WorkingScenario;

class ScenarioEditorWindow : public QDialog {
    Q_OBJECT
public:
    // `mainList` is the main window's scenario list, which OK fills again.
    ScenarioEditorWindow(WorkingScenario& working, const QString& applicationFolder, ScenarioList& mainList,
                         IUserDialogs& dialogs, QWidget* parent);

    // Fills the scenario list, chooses the scenario at `position` (the position selected in the
    // caller's own list), loads it and shows the editor modal; returns when it is hidden again.
    void openModal(int position);
    // The same, shown without blocking (the main window's "Edit").
    void openModeless(int position);

    const ScenarioList& scenarioList() const { return editorList_; }
    const ScenarioEditorControls& controls() const { return controls_; }

    // What F1 and the Help button do: the owner opens the page "Scenario Editor.html" (the editor
    // knows no desktop); nothing until set.
    std::function<void()> openHelp;

signals:
    // OK filled the main window's scenario list again; its combo should show it.
    void mainScenarioListRefilled();

private:
    void prepare(int position);
    void bind();
    void bindField(ScenarioField field);

    // The scenario list's reaction: load the chosen name, put the presets' numbers in the boxes,
    // apply the erase rule.
    void scenarioChosen();
    void showScenarioList();
    void showWorkingValues();

    void saveClicked();
    void newClicked();
    void eraseClicked();
    void okClicked();

    WorkingScenario& working_;
    ScenarioStore store_;
    ScenarioList& mainList_;
    IUserDialogs& dialogs_;
    ScenarioList editorList_;
    ScenarioEditorControls controls_;

    // On while the scenario list is filled for an opening: choosing in it does nothing then.
    bool gl_bLoad = false;
    // On while controls are set from the values, so their change signals are not choices.
    bool showing_ = false;
};

}  // namespace quorvex
