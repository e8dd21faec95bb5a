#include "app/tools/ConverterRun.h"

#include "app/lists/ItemListModel.h"
#include "app/scenarios/OutputNames.h"
#include "app/scenarios/WorkingScenario.h"
#include "app/tools/ApplyScenario.h"
#include "app/tools/ConversionControl.h"
#include "app/tools/ItemJobSettings.h"
#include "app/tools/OutputGuard.h"
#include "app/tools/RunErrorFlag.h"
#include "app/tools/RunTexts.h"
#include "app/tools/ScenarioDefault.h"
#include "app/tools/ToolHost.h"
#include "platform/dialogs/UserDialogs.h"

namespace quorvex {

ConverterRun::ConverterRun(IToolHost& host, IConversionControl& control, QObject* parent)
    : QObject(parent), host_(host), control_(control), session_(host, control) {
    connect(&session_, &RunSession::jobProgress, this, &ConverterRun::onJobProgress);
    connect(&session_, &RunSession::jobFailed, this, [this](int code, const QString&) { onJobFailed(code); });
    connect(&session_, &RunSession::jobDone, this, &ConverterRun::onJobDone);
}

int ConverterRun::itemCount() const { return host_.items().itemCount(); }

void ConverterRun::announce() { session_.announce(); }

bool ConverterRun::start(QString& destination, const QString& scenarioName, int scenarioPosition) {
    if (running()) return false;
    if (!EnsureDestinationFolder(destination, host_.dialogs())) return false;
    destination_ = destination;
    SetAsDefault(scenarioName, host_);
    if (!LoadScenarioForRun(scenarioPosition, host_)) {
        session_.appendLog(UnreadableScenarioText());
        return false;
    }
    claimed_.clear();
    sources_ = ItemSources(host_.items());
    current_ = 1;
    session_.beginRun();
    session_.setTotal(session_.totalText(current_));
    ApplyScenario(host_.workingScenario(), control_);
    session_.setCurrentBar(0, PercentText(0));
    session_.setRunBar(0, PercentText(0), true);
    convertNextItem();
    return true;
}

void ConverterRun::convertNextItem() {
    const int count = itemCount();
    ItemListModel& items = host_.items();
    for (;;) {
        session_.setRunMaximum(count * 100);
        if (current_ > count || session_.aborted()) {
            session_.endRun();
            return;
        }
        const int row = current_ - 1;
        session_.prepareItem(row, session_.totalText(current_));

        const WorkingScenario& scenario = host_.workingScenario();
        const QString fileCell = items.cell(row, ItemColumn::File);
        const QString output = claimed_.claimFile(destination_ + BuildOutputName(scenario, fileCell, current_));
        if (RefuseOutputOverSource(session_, output, sources_)) {
            session_.markItem(row, QStringLiteral("Conversion Error"));
            ++current_;
            continue;
        }
        const OverwriteChoice choice = session_.askOverwrite(output);
        if (choice != OverwriteChoice::Write) {
            if (choice == OverwriteChoice::Cancel) session_.setAborted();
            finishItem(false);
            continue;
        }
        control_.SetOutputFileName(output);

        const QString source = items.cell(row, ItemColumn::Source);
        QString sourceName;
        if (!session_.openItemSource(row, source, sourceName)) {
            ++current_;
            continue;
        }
        const int sourceLength = control_.SourceLengthSeconds();
        control_.SetInputFileName(source);
        session_.setStatus(QStringLiteral("Converting - ") + ShortenedForStatus(sourceName));

        WriteItemRangeAndTags(items, row, current_, scenario.formatCode(), control_);

        session_.startJob(sourceLength);
        return;
    }
}

void ConverterRun::finishItem(bool jobRan) {
    session_.markItem(current_ - 1,
                      session_.aborted() ? QStringLiteral("Aborted.") : QStringLiteral("Done."));
    ++current_;
    // A skipped item produced nothing on purpose; only a job that ran can fail to.
    session_.finishJob(jobRan);
}

void ConverterRun::onJobProgress(int percent) {
    session_.setCurrentBar(percent, PercentText(percent));
    session_.showItemPercent(current_ - 1, percent);
    const int value = RunBarValue(current_, percent);
    session_.setRunBar(value, RunBarText(value, itemCount()));
}

void ConverterRun::onJobFailed(int code) {
    session_.markItem(current_ - 1,
                      QStringLiteral("Conversion Error (") + QString::number(code) + QLatin1Char(')'));
}

void ConverterRun::onJobDone() {
    finishItem(true);
    convertNextItem();
}

}  // namespace quorvex
