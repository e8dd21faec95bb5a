/*
 * Runs the scenario editor dialog by binding each scenario field's list and number box to the
 * shared WorkingScenario, then showing every control again from it after each reaction, since one
 * choice can change other fields. Opening goes through prepare, which fills editorList_ from the
 * store, selects the caller's position, chooses it and then loads it again. Two flags keep signals
 * from being taken as choices: gl_bLoad while the scenario list is filled, showing_ while values
 * are pushed into controls. Toolbar actions save, create and erase through ScenarioStore. OK saves
 * only when the working scenario differs from the stored file, and may refill the main window's
 * list.
 */
#include "app/scenarios/ui/ScenarioEditorWindow.h"

#include "app/common/ui/NumbersOnlyFilter.h"
#include "app/common/ui/HelpBinding.h"
#include "app/common/ui/WindowHelpers.h"
#include "app/scenarios/WorkingScenario.h"
#include "app/scenarios/ui/NewScenarioDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>

namespace quorvex {

namespace {

// Every pointer in the list must be non-null; a null entry is dereferenced.
void SetEnabled(const QList<QWidget*>& widgets, bool enabled) {
    for (QWidget* widget : widgets) widget->setEnabled(enabled);
}

}  // namespace

// Members are built in declaration order, so controls_ exists before the body runs. bind connects
// the signals before showWorkingValues fills the controls, and showing_ makes the field handlers
// ignore that first fill.
ScenarioEditorWindow::ScenarioEditorWindow(WorkingScenario& working, const QString& applicationFolder,
                                           ScenarioList& mainList, IUserDialogs& dialogs, QWidget* parent)
    : QDialog(parent),
      working_(working),
      store_(applicationFolder, dialogs),
      mainList_(mainList),
      dialogs_(dialogs),
      controls_(BuildScenarioEditorControls(this)) {
    setObjectName(QStringLiteral("frmConvertProperites"));
    setWindowTitle(QStringLiteral("Converting Scenarios Ediitor"));
    ApplyBackColour(this);
    // Takes the larger size in each direction: a size hint of 550x500 gives 600x500.
    resize(sizeHint().expandedTo(QSize(600, 480)));
    bind();
    showWorkingValues();
}

void ScenarioEditorWindow::bind() {
    for (int i = 0; i < kScenarioFieldCount; ++i) bindField(FieldAt(i));
    // A user's pick records the index and loads that scenario with its presets applied. While
    // prepare fills the list, gl_bLoad turns this into a no-op.
    connect(controls_.cboScens, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (gl_bLoad) return;
        editorList_.selected = index;
        scenarioChosen();
    });
    // clicked fires only on a user's click, not on the setChecked in showWorkingValues, so
    // redrawing cannot loop back into here.
    connect(controls_.chkManualRes, &QPushButton::clicked, this, [this](bool on) {
        working_.setManualResolution(on);
        showWorkingValues();
    });
    connect(controls_.chkLoudness, &QCheckBox::clicked, this, [this](bool on) {
        working_.setLoudnessOn(on);
        showWorkingValues();
    });
    // valueChanged also fires from setValue in showWorkingValues, so showing_ filters those out.
    // Only the target changes here; the on flag is kept as it is.
    connect(controls_.numLoudnessTarget, &QDoubleSpinBox::valueChanged, this, [this](double lufs) {
        if (showing_) return;
        working_.setLoudness({working_.loudness().on, lufs});
    });
    connect(controls_.saveScenario, &QAction::triggered, this, &ScenarioEditorWindow::saveClicked);
    connect(controls_.newScenario, &QAction::triggered, this, &ScenarioEditorWindow::newClicked);
    connect(controls_.eraseScenario, &QAction::triggered, this, &ScenarioEditorWindow::eraseClicked);
    connect(controls_.cmdOK, &QPushButton::clicked, this, &ScenarioEditorWindow::okClicked);
    // Exit hides the dialog without saving; edits stay in the working scenario.
    connect(controls_.cmdExit, &QPushButton::clicked, this, &QDialog::reject);
    // openHelp may still be empty, and calling an empty std::function throws, so the call is
    // guarded.
    BindHelp(this, controls_.cmdHelp, [this] {
        if (openHelp) openHelp();
    });
}

// A field may have a list, a number box, both or neither; a null slot in either array is skipped.
// A list choice redraws everything because it can reset other fields. textEdited fires only for
// typing, never for setText, so typed numbers need neither the showing_ check nor a redraw.
void ScenarioEditorWindow::bindField(ScenarioField field) {
    if (QComboBox* list = controls_.lists[FieldIndex(field)]) {
        connect(list, &QComboBox::currentIndexChanged, this, [this, field](int index) {
            if (showing_) return;
            working_.choosePosition(field, index);
            showWorkingValues();
        });
    }
    if (QLineEdit* box = controls_.numbers[FieldIndex(field)]) {
        NumbersOnlyFilter::install(box, dialogs_);
        connect(box, &QLineEdit::textEdited, this,
                [this, field](const QString& text) { working_.setNumber(field, text); });
    }
}

// exec blocks until the dialog is hidden by OK, Exit or the close button.
void ScenarioEditorWindow::openModal(int position) {
    // A window shown without blocking has to be shown again to become modal.
    if (isVisible()) hide();
    prepare(position);
    exec();
}

// setModal(false) lets show() return at once. raise and activateWindow bring the editor to the
// front even when it is already open.
void ScenarioEditorWindow::openModeless(int position) {
    prepare(position);
    setModal(false);
    show();
    raise();
    activateWindow();
}

// Fills the list with 0 as its position. A position outside the list, such as -1 or one past the
// end, keeps the selection the fill made. gl_bLoad is already off at the second showScenarioList,
// so scenarioChosen can run.
void ScenarioEditorWindow::prepare(int position) {
    gl_bLoad = true;
    store_.FillScenarioCombo(editorList_, 0);
    showScenarioList();
    gl_bLoad = false;
    if (position >= 0 && position < editorList_.names.size()) editorList_.selected = position;
    showScenarioList();
    // Choosing puts the presets' numbers in the boxes; the load after it brings the stored
    // numbers back.
    if (editorList_.selected >= 0) scenarioChosen();
    // Example: "a test" stores 1234, and choosing it puts its preset's 1500 in the box; this load
    // gives 1234 back. When nothing is selected, this load is the only one that runs.
    store_.LoadScenario(editorList_.selectedName(), working_);
    showWorkingValues();
}

// Unlike opening, a user's pick keeps the preset numbers; choosing "a test" shows 1500, not its
// stored 1234.
void ScenarioEditorWindow::scenarioChosen() {
    if (gl_bLoad) return;
    const QString name = editorList_.selectedName();
    store_.LoadScenario(name, working_);
    working_.reapplyPresets();
    controls_.eraseScenario->setEnabled(IsScenarioErasable(name));
    showWorkingValues();
}

void ScenarioEditorWindow::showScenarioList() {
    // The blocker stops clear, addItems and setCurrentIndex from emitting currentIndexChanged,
    // which would otherwise run scenarioChosen.
    const QSignalBlocker blocker(controls_.cboScens);
    controls_.cboScens->clear();
    controls_.cboScens->addItems(editorList_.names);
    controls_.cboScens->setCurrentIndex(editorList_.selected);
}

void ScenarioEditorWindow::showWorkingValues() {
    showing_ = true;
    for (int i = 0; i < kScenarioFieldCount; ++i) {
        const ScenarioField field = FieldAt(i);
        if (QComboBox* list = controls_.lists[i]) list->setCurrentIndex(working_.position(field));
        // setText is skipped when the text already matches, because QLineEdit::setText also moves
        // the cursor and clears the undo history.
        if (QLineEdit* box = controls_.numbers[i]; box && box->text() != working_.value(field))
            box->setText(working_.value(field));
    }
    const bool manual = working_.manualResolution();
    controls_.chkManualRes->setChecked(manual);
    // The stacked place shows either the width/height panel or the resolution list, never both.
    controls_.resolutionPlace->setCurrentWidget(manual ? controls_.PicManualRes
                                                       : controls_.lists[FieldIndex(ScenarioField::VideoResolution)]);
    SetEnabled(controls_.videoGroup, working_.videoGroupEnabled());
    SetEnabled(controls_.audioGroup, working_.audioGroupEnabled());
    SetEnabled(controls_.aacProfile, working_.aacProfileEnabled());
    controls_.chkLoudness->setChecked(working_.loudness().on);
    controls_.numLoudnessTarget->setValue(working_.loudness().targetLufs);
    // The target can be edited only when the audio group is enabled and loudness is on.
    controls_.numLoudnessTarget->setEnabled(working_.audioGroupEnabled() && working_.loudness().on);
    showing_ = false;
}

// The save result is ignored here; focus goes back to the scenario list either way.
void ScenarioEditorWindow::saveClicked() {
    store_.SaveScenario(editorList_, working_);
    controls_.cboScens->setFocus();
}

// On accept the dialog has already saved the new scenario and selected its name in editorList_, so
// only redrawing and loading are left.
void ScenarioEditorWindow::newClicked() {
    NewScenarioDialog dialog(store_, editorList_, working_, dialogs_, this);
    if (dialog.exec() == QDialog::Accepted) {
        showScenarioList();
        // The new name is selected and loaded back as it was saved: the presets' numbers must
        // not replace what the user typed (a bit rate of 700 under a 1500 kbps preset).
        store_.LoadScenario(editorList_.selectedName(), working_);
        controls_.eraseScenario->setEnabled(IsScenarioErasable(editorList_.selectedName()));
        showWorkingValues();
    }
    controls_.cboScens->setFocus();
}

void ScenarioEditorWindow::eraseClicked() {
    // The copy tells whether the store erased anything. When the user declines, the list is
    // unchanged and nothing is redrawn or reloaded.
    const ScenarioList before = editorList_;
    store_.EraseScenario(editorList_);
    if (editorList_.names != before.names || editorList_.selected != before.selected) {
        showScenarioList();
        // The store's new selection is chosen with presets, so erasing "a test" shows "A General"
        // with 1500.
        if (editorList_.selected >= 0) scenarioChosen();
    }
    controls_.cboScens->setFocus();
}

void ScenarioEditorWindow::okClicked() {
    // Asks only when the working values differ from the stored file. Cancel keeps the editor open;
    // other answers go on to close it.
    if (store_.IsScenarioChanged(editorList_.selectedName(), working_) &&
        store_.SaveScenario(editorList_, working_) == DialogAnswer::Cancel) {
        return;
    }
    // The erase action is enabled only for a scenario the user made, and only then is the main
    // list refilled at the editor's position. Closing on a built-in scenario leaves the main list
    // untouched.
    if (controls_.eraseScenario->isEnabled()) {
        store_.FillScenarioCombo(mainList_, editorList_.selected);
        emit mainScenarioListRefilled();
    }
    accept();
}

}  // namespace quorvex
