/*
 * Ties a tool window's scenario choice to the main window's. The default link is enabled by
 * comparing the two selected names, and setting the default stores the name and selects it in the
 * main list. Both loaders fill a fresh editor-style list at the position to find the scenario's
 * name.
 */
#include "app/tools/ScenarioDefault.h"

#include "app/common/AppOptions.h"
#include "app/scenarios/ScenarioStore.h"
#include "app/scenarios/WorkingScenario.h"
#include "app/tools/ToolHost.h"

namespace quorvex {

bool SetDefaultFormatEna(const ScenarioList& toolList, const ScenarioList& mainList) {
    return toolList.selectedName() != mainList.selectedName();
}

void SetAsDefault(const QString& name, IToolHost& host) {
    WriteMainScenario(name);
    host.mainScenarios().selectName(name);
}

namespace {

bool LoadScenarioAt(int position, IToolHost& host, WorkingScenario& working) {
    ScenarioStore store(host.applicationFolder(), host.dialogs());
    ScenarioList editorList;
    store.FillScenarioCombo(editorList, position);
    const QString name = editorList.selectedName();
    // An empty name, meaning no scenario at that position, counts as readable, and the target is
    // left untouched.
    return name.isEmpty() || store.LoadScenario(name, working);
}

}  // namespace

bool LoadScenarioForRun(int position, IToolHost& host) {
    return LoadScenarioAt(position, host, host.workingScenario());
}

bool ScenarioReadableForRun(int position, IToolHost& host) {
    WorkingScenario scratch;
    // The scratch scenario is thrown away, so only the readability result matters.
    return LoadScenarioAt(position, host, scratch);
}

QString UnreadableScenarioText() { return QStringLiteral("The scenario cannot be read; nothing was started."); }

}  // namespace quorvex
