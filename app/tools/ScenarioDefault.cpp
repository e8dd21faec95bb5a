#include "app/tools/ScenarioDefault.h"

#include "app/common/AppOptions.h"
#include "app/scenarios/ScenarioStore.h"
#include "app/tools/ToolHost.h"

namespace quorvex {

bool SetDefaultFormatEna(const ScenarioList& toolList, const ScenarioList& mainList) {
    return toolList.selectedName() != mainList.selectedName();
}

void SetAsDefault(const QString& name, IToolHost& host) {
    WriteMainScenario(name);
    host.mainScenarios().selectName(name);
}

QString LoadScenarioForRun(int position, IToolHost& host) {
    ScenarioStore store(host.applicationFolder(), host.dialogs());
    ScenarioList editorList;
    store.FillScenarioCombo(editorList, position);
    const QString name = editorList.selectedName();
    if (!name.isEmpty()) store.LoadScenario(name, host.workingScenario());
    return name;
}

}  // namespace quorvex
