#pragma once
// A tool window's scenario list against the main window's: "Set as default" and whether it is
// offered, and loading the tool's scenario for a run.

#include <QString>

namespace quorvex {

class IToolHost;
struct ScenarioList;

// The "Set as default" link is enabled only while the tool's selection differs from the main
// window's.
bool SetDefaultFormatEna(const ScenarioList& toolList, const ScenarioList& mainList);

// Makes `name` the default scenario: stored as the main scenario and selected in the main
// window's list.
void SetAsDefault(const QString& name, IToolHost& host);

// Loads the scenario at `position` of the scenario folder's list (as the editor's list would
// select it) into the host's working scenario. False when its file cannot be read (the reason
// was shown): a run must not start on whatever part of it was read.
bool LoadScenarioForRun(int position, IToolHost& host);
// Whether the scenario at `position` can be read, leaving the working scenario alone (a run that
// loads it only later checks it before it starts).
bool ScenarioReadableForRun(int position, IToolHost& host);
// The log line of a run that did not start for that reason.
QString UnreadableScenarioText();

}  // namespace quorvex
