#pragma once
// The scenario folder "Scens" in the application folder: one "<name>.xml" file per scenario.
// Every scenario list of the program is filled from here in one order, because windows hand
// list positions to each other.

#include "app/scenarios/WorkingScenario.h"
#include "platform/dialogs/UserDialogs.h"

#include <QString>
#include <QStringList>

namespace quorvex {

// The fallback default scenario (the settings' MainScen falls back to the same name); it
// cannot be erased.
inline constexpr char kGeneralScenario[] = "A General";

// A scenario list as a window holds it: the names and the selected position (-1: none).
struct ScenarioList {
    QStringList names;
    int selected = -1;

    QString selectedName() const { return names.value(selected); }
    // Selects the entry with exactly this name; leaves the selection alone when there is none.
    bool selectName(const QString& name);
};

class ScenarioStore {
public:
    // `applicationFolder` is the folder that holds "Scens".
    ScenarioStore(const QString& applicationFolder, IUserDialogs& dialogs);

    const QString& folder() const { return folder_; }  // ends in "/"
    QString pathOf(const QString& name) const;

    // Every "*.xml" file's name less ".xml", in alphabetical order (letter case ignored first).
    QStringList names() const;

    // Fills the list and selects `position` (the first entry when position <= 0).
    void FillScenarioCombo(ScenarioList& list, int position) const;
    // Exact comparison, letter case included.
    bool ScenarioExists(const QString& name) const;

    // One field of a stored scenario; empty when the file or the element is missing. A file that
    // cannot be parsed shows the parser's error code and reason.
    QString GetScenarioValue(ScenarioField field, const QString& name);

    // The stored texts of a scenario as they are, without any list reaction; absent elements
    // are empty. A file that cannot be parsed shows the parser's error code and reason.
    Scenario ReadScenario(const QString& name);

    // Copies the stored scenario into the working values, field by field in stored order.
    // False when the file could not be parsed (the message was shown; fields found before the
    // fault are loaded all the same).
    bool LoadScenario(const QString& name, WorkingScenario& working);

    // Writes the working values as scenario `name`, refills the list and selects the name. A
    // name that cannot be a file name writes nothing and the list does not gain it.
    void SaveScenarioAs(ScenarioList& list, const QString& name, const WorkingScenario& working);

    // Asks, then writes the working values over the selected scenario; returns the answer.
    DialogAnswer SaveScenario(const ScenarioList& list, const WorkingScenario& working);

    // Asks, then deletes the selected scenario and refills the list. "A General" is refused.
    void EraseScenario(ScenarioList& list);

    // True when any working value (blanks trimmed) differs from the stored scenario.
    bool IsScenarioChanged(const QString& name, const WorkingScenario& working);

    // Makes sure the folder exists; a new folder gets the marker file "A General" (no ".xml").
    void CheckScens();

private:
    bool WriteScenario(const QString& name, const WorkingScenario& working);

    QString folder_;
    IUserDialogs& dialogs_;
};

// The editor's erase rule: built-in scenarios ("A General", names starting with "A ", and the
// two shipped video scenarios) cannot be erased.
bool IsScenarioErasable(const QString& name);

// The joiner's bridging scenario: the first name that holds "Joining Bridge"; empty when none.
QString JoiningBridgeScenario(const QStringList& names);

}  // namespace quorvex
