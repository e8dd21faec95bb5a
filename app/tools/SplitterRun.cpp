#include "app/tools/SplitterRun.h"

#include "app/lists/ItemListModel.h"
#include "app/scenarios/OutputNames.h"
#include "app/scenarios/WorkingScenario.h"
#include "app/tools/ApplyScenario.h"
#include "app/tools/ConversionControl.h"
#include "app/tools/ItemJobSettings.h"
#include "app/tools/OutputGuard.h"
#include "app/tools/RunTexts.h"
#include "app/tools/ScenarioDefault.h"
#include "app/tools/ToolHost.h"
#include "platform/dialogs/UserDialogs.h"

namespace quorvex {

SplitterRun::SplitterRun(IToolHost& host, IConversionControl& control, QObject* parent)
    : QObject(parent), host_(host), control_(control), session_(host, control) {
    connect(&session_, &RunSession::jobProgress, this, &SplitterRun::onJobProgress);
    connect(&session_, &RunSession::jobDone, this, [this] {
        finishPart(PartEnd::JobRan);
        splitNextPart();
    });
}

QString SplitterRun::totalText(int part) const {
    return QStringLiteral("Total (") + QString::number(part) + QLatin1Char('/') + QString::number(plan_.partCount) +
           QLatin1Char(')');
}

QString SplitterRun::partPath(int part) const {
    return BuildPartName(destination_, part, host_.workingScenario().formatCode());
}

void SplitterRun::announce() {
    session_.setTotal(QStringLiteral("Total (0/0)"));
    session_.appendLog(QStringLiteral("Ready."));
    session_.appendLog(QString::number(host_.items().itemCount()) + QStringLiteral(" items to convert."));
}

bool SplitterRun::refuse(const QString& text, const QString& logText) {
    session_.dialogs().message(text, MessageButtons::Ok, MessageIcon::Information);
    session_.appendLog(logText.isEmpty() ? text : logText);
    return false;
}

bool SplitterRun::start(QString& destination, const SplitRequest& request) {
    if (running()) return false;
    // A part length below one second can never make a part; nothing is touched for it.
    if (request.mode == SplitMode::BySeconds && request.number < 1)
        return refuse(SplitRefusalMessage(SplitRefusal::NoPartLength));
    if (!EnsureDestinationFolder(destination, session_.dialogs())) return false;
    destination_ = destination;
    if (request.rememberScenario) SetAsDefault(request.scenarioName, host_);
    if (!LoadScenarioForRun(request.scenarioPosition, host_)) {
        session_.appendLog(UnreadableScenarioText());
        return false;
    }

    // The source is read and the parts worked out before the run begins, so a source that
    // cannot be split leaves the window ready for another try.
    RunItems items = session_.takeItems(ItemAt(host_.items(), request.row));
    if (items.empty()) return false;
    source_ = items.at(0).cell(ItemColumn::Source);
    if (control_.OpenMedia(source_) != 0) {
        const QString text = QStringLiteral("Error opening the source file.");
        // What was wrong, when the control can tell: a script's mistake names its line.
        const QString problem = control_.OpenMediaProblem();
        if (problem.isEmpty()) return refuse(text, text + QLatin1Char(' ') + source_);
        return refuse(text + QStringLiteral("\n\n") + problem,
                      text + QLatin1Char(' ') + source_ + QStringLiteral(" (") + problem + QLatin1Char(')'));
    }
    sourceLength_ = control_.SourceLengthSeconds();
    plan_ = PlanSplit(request.mode, sourceLength_, request.number);
    if (plan_.refusal != SplitRefusal::None) return refuse(SplitRefusalMessage(plan_.refusal));

    session_.setItems(std::move(items));
    session_.beginRun();
    part_ = 1;
    start_ = 0;
    session_.setRunMaximum(plan_.runMaximum);
    session_.setTotal(QStringLiteral("Total (") + QString::number(plan_.partCount) + QLatin1Char(')'));
    control_.SetInputFileName(source_);
    ApplyScenario(host_.workingScenario(), control_);
    session_.setCurrentBar(0, PercentText(0));
    session_.setRunBar(0, PercentText(0), true);
    splitNextPart();
    return true;
}

void SplitterRun::splitNextPart() {
    const QString sourceName = source_.mid(source_.lastIndexOf(QLatin1Char('/')) + 1);
    for (;;) {
        if (start_ >= sourceLength_ || session_.aborted()) {
            session_.endRun();
            return;
        }
        session_.setTotal(totalText(part_));
        const QString path = partPath(part_);
        // A source named like a part ("1.AVI" in the destination) is read by every later part.
        if (RefuseOutputOverSource(session_, path, {source_})) {
            finishPart(PartEnd::Refused);
            continue;
        }
        const OverwriteChoice choice = session_.askOverwrite(path);
        if (choice != OverwriteChoice::Write) {
            if (choice == OverwriteChoice::Cancel) session_.setAborted();
            finishPart(PartEnd::LeftAlone);
            continue;
        }
        control_.SetRangeStartSeconds(start_);
        // The source's length is rounded to whole seconds; the last part runs to the true end
        // (an unset length), so a fraction of a second past the rounded length is not lost.
        const bool last = start_ + plan_.partLength >= sourceLength_;
        control_.SetRangeLengthSeconds(last ? 0 : plan_.partLength);
        control_.SetOutputFileName(path);
        session_.setCurrentBar(0, PercentText(0));
        session_.appendLog(QStringLiteral(" - Opening ") + sourceName);
        session_.setStatus(QStringLiteral("Splitting - ") + ShortenedForStatus(sourceName));

        WriteItemTags(session_.item(0), host_.workingScenario().formatCode(), control_);

        // The control reports the seconds done of the part, so the time left is the part's.
        session_.startJob(last ? sourceLength_ - start_ : plan_.partLength);
        return;
    }
}

void SplitterRun::finishPart(PartEnd end) {
    emit partEnded(part_, partPath(part_), end);
    ++part_;
    start_ += plan_.partLength;
    session_.finishJob(false);
}

void SplitterRun::onJobProgress(int percent) {
    session_.setCurrentBar(percent, PercentText(percent));
    const int value = RunBarValue(part_, percent);
    session_.setRunBar(value, RunBarText(value, plan_.partCount));
}

}  // namespace quorvex
