#pragma once
// The scenario editor's controls and their layout, with no behaviour: the window binds them to
// the working scenario. Each control's object name is the name the scenario fields are known by
// ("cboConvertTo", "txtVideoBitrate", "chkManualRes", …).

#include "app/scenarios/ScenarioFields.h"

#include <QList>

#include <array>

class QAction;
class QCheckBox;
class QComboBox;
class QDialog;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolBar;
class QWidget;

namespace quorvex {

struct ScenarioEditorControls {
    QComboBox* cboScens = nullptr;
    QToolBar* tlbrConvertButtons = nullptr;
    QAction* saveScenario = nullptr;   // button 0
    QAction* newScenario = nullptr;    // button 2
    QAction* eraseScenario = nullptr;  // button 4

    // Indexed by field: the list of a list field, the box of a number field, null otherwise.
    std::array<QComboBox*, kScenarioFieldCount> lists{};
    std::array<QLineEdit*, kScenarioFieldCount> numbers{};
    QPushButton* chkManualRes = nullptr;  // a toggle button
    QWidget* PicManualRes = nullptr;      // the width and height boxes
    // Shows either the resolution list or PicManualRes.
    QStackedWidget* resolutionPlace = nullptr;

    // What the codec choices enable and disable, captions included; never the codec lists.
    QList<QWidget*> videoGroup;
    QList<QWidget*> audioGroup;
    QList<QWidget*> aacProfile;  // the profile list and its caption

    // Even loudness: the option and its target in LUFS.
    QCheckBox* chkLoudness = nullptr;
    QDoubleSpinBox* numLoudnessTarget = nullptr;

    QPushButton* cmdOK = nullptr;
    QPushButton* cmdExit = nullptr;
    QPushButton* cmdHelp = nullptr;
};

// The object name of a field's control: "cbo", "chk" or "txt" before the element name, unless
// the element already carries its prefix ("txtAudioSample").
QString ControlNameOf(ScenarioField field);

// Creates the controls on `window`, fills every value list and lays them out.
ScenarioEditorControls BuildScenarioEditorControls(QDialog* window);

}  // namespace quorvex
