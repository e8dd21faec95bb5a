/*
 * Carries out what the tool runs share: it turns the session control's events into jobProgress,
 * jobFailed and jobDone, passes log lines through an optional router, keeps the failure and abort
 * marks, runs a one-second clock for the time left, and collects item percents and bar values
 * behind a ProgressThrottle whose callback publishes them to the host and window. jobRunning_, set
 * by startJob and cleared by the done event, decides which control events count; beginRun and
 * endRun bracket the run and drive the buttons and host caption.
 */
#include "app/tools/RunSession.h"

#include "app/common/AppConstants.h"
#include "app/common/ProgramLog.h"
#include "app/common/RunLog.h"
#include "app/common/TextFiles.h"
#include "app/lists/ItemListModel.h"
#include "app/tools/ConversionControl.h"
#include "app/tools/RunTexts.h"
#include "app/tools/ToolHost.h"
#include "platform/dialogs/UserDialogs.h"

#include <QDateTime>
#include <QLocale>

namespace quorvex {

// The throttle's callback is publishProgress, so every bar and percent change is shown there, at
// once or after the interval.
RunSession::RunSession(IToolHost& host, IConversionControl& control, QObject* parent)
    : QObject(parent), host_(host), control_(control), dialogs_(&host.dialogs()), throttle_([this] {
          publishProgress();
      }) {
    // elapsed_ gains one per tick, so it counts the job's seconds for the time-left estimate.
    clock_.setInterval(1000);
    connect(&clock_, &QTimer::timeout, this, &RunSession::tick);
    // Only the session's own control is connected; jobs on other controls report through
    // startRunClock, setRunPosition and reportJobError.
    connect(&control_, &IConversionControl::ConvertProgress, this, &RunSession::onProgress);
    connect(&control_, &IConversionControl::ConvertError, this, &RunSession::onError);
    connect(&control_, &IConversionControl::ConvertDone, this, &RunSession::onDone);
}

RunSession::~RunSession() {
    // endRun clears running_ after restoring these, so only a session destroyed mid-run does it
    // here.
    if (!running_) return;
    host_.setConvertEnabled(true);
    host_.setHostCaption(AppTitle());
}

void RunSession::setItems(RunItems items) {
    // What is still waiting to be shown belongs to the earlier items.
    throttle_.flush();
    // Pending percents are keyed by index into the old items and would name the wrong items after
    // the swap.
    pendingPercents_.clear();
    items_ = std::move(items);
}

RunItems RunSession::takeItems(std::vector<RunItem> items) {
    RunItems taken;
    taken.list = host_.listKey();
    for (RunItem& item : items) {
        // Items whose source was missing are logged in the run log and the program log and left
        // out; the rest move over in order.
        if (!item.row.sourceMissing) {
            taken.items.push_back(std::move(item));
            continue;
        }
        const QString source = item.cell(ItemColumn::Source);
        const QString reason = QStringLiteral("File not found.");
        appendLog(QStringLiteral(" - Skipped ") + source + QStringLiteral(": ") + reason);
        LogItemSkipped(toolTitle_, source, reason);
    }
    taken.hold = host_.holdList(taken.list);
    return taken;
}

void RunSession::releaseItems() {
    // Flushed while the hold is still kept, so the last pending percents still reach the list.
    throttle_.flush();
    items_.hold.reset();
}

bool RunSession::hasItemsToRun(const RunItems& items) {
    if (!items.empty()) return true;
    const QString text = NothingMarkedText(host_.listName());
    // The same text goes to a message box and to the log.
    dialogs().message(text, MessageButtons::Ok, MessageIcon::Information);
    appendLog(text);
    return false;
}

void RunSession::beginRun(bool newRun) {
    running_ = true;
    // Only a new run forgets the shown-message mark and the unopened sources, so a later stage
    // neither shows the error message again nor loses names for the message at the end.
    if (newRun) {
        messageShown_ = false;
        unopened_.clear();
    }
    failed_ = false;
    lastFailure_.clear();
    aborted_ = false;
    host_.setConvertEnabled(false);
    // Start and Exit off, Abort on.
    setButtons({false, false, true});
    emit errorLinkVisible(false);
}

void RunSession::endStage() {
    throttle_.flush();
    stopClock();
    emit timeLeftChanged(TimeLeftText(0));
    emit restoreWindow();
    if (!aborted_ && !failed_) appendLog(QStringLiteral(" - Done."));
}

void RunSession::endRun() {
    endStage();
    host_.setConvertEnabled(true);
    setButtons({true, true, false});
    setStatus(QStringLiteral("Ready"));
    host_.setHostCaption(AppTitle());
    // Overrides the "Ready" just set.
    if (aborted_) setStatus(QStringLiteral("Aborted"));
    // Cleared before the flush in releaseItems, so that last publication no longer puts the
    // progress caption on the host.
    running_ = false;
    tellUnopenedSources();
    if (releaseItemsAtEnd_) releaseItems();
    emit runEnded(aborted_);
}

bool RunSession::askAbort() {
    const DialogAnswer answer = dialogs().message(QStringLiteral("Abort operation?") + QString(33, QLatin1Char(' ')),
                                                  MessageButtons::YesNo, MessageIcon::Information);
    return answer == DialogAnswer::Yes;
}

void RunSession::requestAbort() {
    if (!askAbort()) return;
    aborted_ = true;
    appendLog(QStringLiteral("Aborted"));
    // Only the session's control is stopped here; abortRequested lets a loop stop the controls it
    // owns. Exit is then enabled while Abort stays on.
    control_.StopConversion();
    emit abortRequested();
    setButtons({false, true, true});
    stopClock();
    // aborted_ is already set, so this flush updates the bars but leaves the host caption, which
    // the next line sets back to the title.
    throttle_.flush();
    host_.setHostCaption(AppTitle());
}

void RunSession::startJob(int sourceLengthSeconds, const QString& logText) {
    control_.PrepareConversion();
    // beginJob sets jobRunning_ before StartConversion, so progress events from the very start of
    // the job are accepted.
    beginJob(sourceLengthSeconds, logText);
    control_.StartConversion();
}

void RunSession::startStreamJoin(int lengthSeconds, const QStringList& sources, const QString& logText) {
    // Unlike startJob, no PrepareConversion before a stream join.
    beginJob(lengthSeconds, logText);
    control_.StartStreamJoin(sources);
}

void RunSession::beginJob(int sourceLengthSeconds, const QString& logText) {
    sourceLength_ = sourceLengthSeconds;
    lastPosition_ = 0;
    appendLog(logText);
    // Counting starts at 1; each tick adds a second.
    elapsed_ = 1;
    clock_.start();
    jobRunning_ = true;
    // Cleared per job, so one job's file error does not spare a later job from the empty-output
    // check.
    jobFileSystemError_ = false;
}

void RunSession::finishJob(bool checkOutput) {
    emit timeLeftChanged(TimeLeftText(0));
    stopClock();
    endJobOf(control_, checkOutput);
}

void RunSession::endJobOf(IConversionControl& control, bool checkOutput) {
    // A stopped job leaves nothing on purpose; one that could not read or write a file has said
    // why, and blaming the format would hide it (the run's outcome is the last failure noted).
    if (checkOutput && !aborted_ && !jobFileSystemError_ && control.OutputFileName().isEmpty()) {
        emit errorLinkVisible(true);
        const QString text =
            QStringLiteral("Cannot convert to selected format. Change the codec/rate/resolution etc..");
        noteFailure(text);
        setStatus(text);
        appendLog(text);
    }
    // failed_ stays set from any earlier failure until the next beginRun, so after one failed item
    // no later item logs " - Success."
    if (!aborted_ && !failed_) appendLog(QStringLiteral(" - Success."));
}

void RunSession::startRunClock(int length) {
    // The clock part of beginJob alone: jobRunning_ stays false, so the session control's own
    // events are ignored meanwhile.
    sourceLength_ = length;
    lastPosition_ = 0;
    elapsed_ = 1;
    clock_.start();
}

void RunSession::setRunPosition(double position, double framesPerSecond) {
    lastPosition_ = position;
    bars_.fps = QStringLiteral("FPS:") + QString::number(framesPerSecond);
}

void RunSession::appendLog(const QString& text) {
    // The timestamp is put on before routing, so a line kept back and written later still carries
    // the time it was made.
    const QString line = LogLine(text, QDateTime::currentDateTime(), QLocale::system());
    // A line the router takes is not emitted now; the loop writes it later with appendLogLine.
    if (logRouter_ && logRouter_(line)) return;
    emit logLine(line);
}

void RunSession::setStatus(const QString& text) { emit statusChanged(text); }
void RunSession::setTotal(const QString& text) { emit totalChanged(text); }

QString RunSession::totalText(int item) const {
    // For item 3 of 10 items: "Total (3/10)".
    return QStringLiteral("Total (") + QString::number(item) + QLatin1Char('/') + QString::number(items_.count()) +
           QLatin1Char(')');
}

void RunSession::announce() {
    // Counted from the host's current list rather than items_, so it works before any items are
    // taken.
    const int marked = static_cast<int>(MarkedItems(host_.items()).size());
    setTotal(QStringLiteral("Total (0/") + QString::number(marked) + QLatin1Char(')'));
    appendLog(QStringLiteral("Ready."));
    appendLog(QString::number(marked) + QStringLiteral(" items to convert."));
}

void RunSession::markItem(int index, const QString& text) {
    if (index < 0 || index >= items_.count()) return;
    // A percent still waiting for its item is older than this text; other items' are shown now.
    for (auto it = pendingPercents_.cbegin(); it != pendingPercents_.cend(); ++it) {
        // With pending {1: 40, 2: 75} and markItem(2, "Done"), item 1 shows 40, item 2's 75 is
        // dropped, then "Done" is shown.
        if (it.key() != index)
            host_.showItemProgress(items_.list, items_.at(it.key()).id, QString::number(it.value()), true);
    }
    pendingPercents_.clear();
    host_.showItemProgress(items_.list, items_.at(index).id, text, false);
}

void RunSession::showItemPercent(int index, int percent) {
    if (index < 0 || index >= items_.count()) return;
    // A newer percent for the same item replaces the older, so only the latest is published.
    pendingPercents_.insert(index, percent);
    throttle_.changed();
}

void RunSession::setCurrentBar(int value, const QString& text, bool immediately) {
    bars_.current = value;
    bars_.currentText = text;
    // publishNow publishes even when nothing else is pending and stops any waiting timer.
    immediately ? throttle_.publishNow() : throttle_.changed();
}

void RunSession::setRunBar(int value, const QString& text, bool immediately) {
    bars_.run = value;
    bars_.runText = text;
    immediately ? throttle_.publishNow() : throttle_.changed();
}

void RunSession::setRunMaximum(int maximum) {
    // An unchanged maximum triggers no publication.
    if (bars_.runMaximum == maximum) return;
    bars_.runMaximum = maximum;
    throttle_.changed();
}

// A run bar text of "42 %" gives "(42 %) " followed by the title.
QString RunSession::caption() const { return QLatin1Char('(') + bars_.runText + QStringLiteral(") ") + AppTitle(); }

void RunSession::prepareItem(int index, const QString& totalText) {
    setTotal(totalText);
    setStatus(QStringLiteral("Preparing..."));
    markItem(index, QStringLiteral("Preparing..."));
    setCurrentBar(0, PercentText(0));
}

bool RunSession::openItemSource(int index, const QString& source, QString& sourceName) {
    return openItemSource(index, source, sourceName, control_);
}

bool RunSession::openItemSource(int index, const QString& source, QString& sourceName, IConversionControl& control) {
    // The text after the last slash: "/a/b/clip.mp4" gives "clip.mp4"; a source without a slash is
    // taken whole, as lastIndexOf gives -1.
    sourceName = source.mid(source.lastIndexOf(QLatin1Char('/')) + 1);
    appendLog(QStringLiteral(" - Opening ") + sourceName);
    // OpenMedia returns 0 when the source opened.
    if (control.OpenMedia(source) == 0) return true;
    const QString text = QStringLiteral("Error opening the source file.");
    // What was wrong, when the control can tell: a script's mistake names its line.
    const QString problem = control.OpenMediaProblem();
    // The source path, followed by the control's problem in parentheses when it gives one.
    const QString named = source + (problem.isEmpty() ? QString() : QStringLiteral(" (") + problem + QLatin1Char(')'));
    appendLog(text + QLatin1Char(' ') + named);
    // The item fails on its own; the rest of the list still converts, and nobody has to be
    // there to press OK before it does. The message at the end says what was wrong too.
    noteFailure(text);
    // Collected for the single message tellUnopenedSources shows at endRun.
    unopened_ << named;
    markItem(index, QStringLiteral("Conversion Error"));
    return false;
}

void RunSession::tellUnopenedSources() {
    if (unopened_.isEmpty()) return;
    const QString files = unopened_.join(QLatin1Char('\n'));
    // Emptied before the message, so the names are reported only once.
    unopened_.clear();
    dialogs().message(QStringLiteral("Error opening the source file.\n\n") + files, MessageButtons::Ok,
                      MessageIcon::Information);
}

OverwriteChoice RunSession::askOverwrite(const QString& path) { return AskOverwrite(path, dialogs()); }

QString RunSession::lastErrorPath() const { return host_.applicationFolder() + QStringLiteral("/last_error.txt"); }

void RunSession::onProgress(int percent, double seconds, double framesPerSecond) {
    if (!jobRunning_ || percent == 0) return;
    lastPosition_ = seconds;
    bars_.fps = QStringLiteral("FPS:") + QString::number(framesPerSecond);
    emit jobProgress(percent);
}

void RunSession::onError(int code, const QString& text) {
    // A 0 percent is dropped along with events outside a job, so lastPosition_ and the frame rate
    // keep their last real values.
    if (!jobRunning_ || IsIgnoredConvertError(code, text)) return;
    stopClock();
    reportJobError(code, text);
    // jobFailed goes out before the message box, which waits for the user, so the item loop learns
    // of the failure first.
    emit jobFailed(code, text);
    showJobErrorMessage(code, text);
}

bool RunSession::reportJobError(int code, const QString& text) {
    // Checked again here because loops with their own controls call this without onError's check.
    if (IsIgnoredConvertError(code, text)) return false;
    const QString shortText = ErrorShortText(text);
    // Marks the job so endJobOf does not blame the format for the missing output.
    if (IsFileSystemError(code)) jobFileSystemError_ = true;
    // The failure and the log get the short text with the code; the status line gets the full
    // text.
    noteFailure(shortText + QStringLiteral(" (") + QString::number(code) + QLatin1Char(')'));
    setStatus(text + QStringLiteral(" (") + QString::number(code) + QLatin1Char(')'));
    appendLog(shortText + QStringLiteral(" (") + QString::number(code) + QLatin1Char(')'));
    // WriteTextFile returns an empty string when it wrote the file and the reason otherwise.
    if (const QString failure = WriteTextFile(text, lastErrorPath()); !failure.isEmpty()) {
        // The error stays in the log box; the user learns why the error file lacks it.
        qCWarning(logRuns).noquote() << failure;
        appendLog(QStringLiteral("last_error.txt cannot be written: ") + failure);
    }
    return true;
}

void RunSession::showJobErrorMessage(int code, const QString& text) {
    // Only beginRun(true) clears the mark, so each run shows at most one error message.
    if (messageShown_) return;
    dialogs().message(ConversionErrorMessage(ErrorShortText(text), code), MessageButtons::Ok, MessageIcon::Information);
    messageShown_ = true;
}

void RunSession::noteFailure(const QString& line) {
    failed_ = true;
    lastFailure_ = line;
}

QString RunSession::outcome() const {
    // An aborted run reports "Aborted" even when a job also failed.
    if (aborted_) return QStringLiteral("Aborted");
    if (failed_) return lastFailure_;
    return QStringLiteral("Done.");
}

void RunSession::onDone() {
    if (!jobRunning_) return;
    // Cleared before emitting, so a repeated done event is ignored while a handler may start the
    // next job, which sets it again.
    jobRunning_ = false;
    emit jobDone();
}

void RunSession::tick() {
    ++elapsed_;
    // The time left is estimated from the elapsed seconds, the last reported position and the
    // source length.
    emit timeLeftChanged(TimeLeftText(TimeLeftSeconds(elapsed_, lastPosition_, sourceLength_)));
}

void RunSession::stopClock() { clock_.stop(); }

void RunSession::setButtons(RunButtons buttons) { emit buttonsChanged(buttons); }

void RunSession::publishProgress() {
    // Item percents are shown first, then the bars and the caption; the host's caption follows
    // only while running and not aborted.
    for (auto it = pendingPercents_.cbegin(); it != pendingPercents_.cend(); ++it)
        host_.showItemProgress(items_.list, items_.at(it.key()).id, QString::number(it.value()), true);
    pendingPercents_.clear();
    emit barsChanged(bars_);
    const QString text = caption();
    emit captionChanged(text);
    if (running_ && !aborted_) host_.setHostCaption(text);
}

}  // namespace quorvex
