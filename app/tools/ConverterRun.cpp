/*
 * Starts a conversion run, returning false at the first check that fails: a run already active, no
 * marked items, an unusable destination folder or a scenario that won't load. It then hands the
 * items to the session, applies the scenario to the session's control and gives ItemJobLoop its
 * jobs.
 */
#include "app/tools/ConverterRun.h"

#include "app/scenarios/OutputNames.h"
#include "app/scenarios/WorkingScenario.h"
#include "app/tools/ApplyScenario.h"
#include "app/tools/OutputGuard.h"
#include "app/tools/RunTexts.h"
#include "app/tools/ScenarioDefault.h"
#include "app/tools/ToolHost.h"

namespace quorvex {

ConverterRun::ConverterRun(IToolHost& host, IConversionControl& control, QObject* parent)
    : QObject(parent), host_(host), control_(control), session_(host, control), loop_(session_, control) {}

void ConverterRun::announce() { session_.announce(); }

bool ConverterRun::start(QString& destination, const QString& scenarioName, int scenarioPosition) {
    if (running()) return false;
    RunItems items = session_.takeItems(MarkedItems(host_.items()));
    if (!session_.hasItemsToRun(items)) return false;
    if (!EnsureDestinationFolder(destination, session_.dialogs())) return false;
    SetAsDefault(scenarioName, host_);
    if (!LoadScenarioForRun(scenarioPosition, host_)) {
        session_.appendLog(UnreadableScenarioText());
        return false;
    }
    // The items are set only after every check has passed, so a refused start leaves the session's
    // items as they were.
    session_.setItems(std::move(items));
    // Names claimed in an earlier run are dropped, so each run avoids clashes only among its own
    // outputs.
    claimed_.clear();
    session_.beginRun();
    ApplyScenario(host_.workingScenario(), control_);
    const WorkingScenario& scenario = host_.workingScenario();
    ItemJobLoop::Jobs jobs;
    jobs.formatCode = scenario.formatCode();
    // `destination` is captured by value, with the "/" that EnsureDestinationFolder may have
    // added. The working scenario is read again at each call.
    jobs.output = [this, destination](const RunItem& item) {
        return claimed_.claimFile(destination +
                                  BuildOutputName(host_.workingScenario(), item.cell(ItemColumn::File), item.position));
    };
    jobs.sources = ItemSources(session_.items());
    // Applies the same scenario to each further control that runs items in parallel.
    jobs.configure = [this](IConversionControl& control) { ApplyScenario(host_.workingScenario(), control); };
    loop_.start(std::move(jobs));
    return true;
}

}  // namespace quorvex
