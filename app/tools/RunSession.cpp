#include "app/tools/RunSession.h"

#include "app/common/AppConstants.h"
#include "app/common/ProgramLog.h"
#include "app/common/TextFiles.h"
#include "app/lists/ItemListModel.h"
#include "app/tools/ConversionControl.h"
#include "app/tools/RunErrorFlag.h"
#include "app/tools/RunTexts.h"
#include "app/tools/ToolHost.h"
#include "platform/dialogs/UserDialogs.h"

#include <QDateTime>
#include <QLocale>

namespace quorvex {

RunSession::RunSession(IToolHost& host, IConversionControl& control, QObject* parent)
    : QObject(parent), host_(host), control_(control), throttle_([this] { publishProgress(); }) {
    clock_.setInterval(1000);
    connect(&clock_, &QTimer::timeout, this, &RunSession::tick);
    connect(&control_, &IConversionControl::ConvertProgress, this, &RunSession::onProgress);
    connect(&control_, &IConversionControl::ConvertError, this, &RunSession::onError);
    connect(&control_, &IConversionControl::ConvertDone, this, &RunSession::onDone);
}

RunSession::~RunSession() {
    if (!running_) return;
    host_.setConvertEnabled(true);
    host_.setHostCaption(AppTitle());
}

void RunSession::beginRun(bool newRun) {
    running_ = true;
    if (newRun) messageShown_ = false;
    RunErrorFlag() = false;
    lastFailure_.clear();
    aborted_ = false;
    host_.setConvertEnabled(false);
    setButtons({false, false, true});
    emit errorLinkVisible(false);
}

void RunSession::endStage() {
    throttle_.flush();
    stopClock();
    emit timeLeftChanged(TimeLeftText(0));
    emit restoreWindow();
    if (!aborted_ && !RunErrorFlag()) appendLog(QStringLiteral(" - Done."));
}

void RunSession::endRun() {
    endStage();
    host_.setConvertEnabled(true);
    setButtons({true, true, false});
    setStatus(QStringLiteral("Ready"));
    host_.setHostCaption(AppTitle());
    if (aborted_) setStatus(QStringLiteral("Aborted"));
    running_ = false;
    emit runEnded(aborted_);
}

bool RunSession::askAbort() {
    const DialogAnswer answer = host_.dialogs().message(
        QStringLiteral("Abort operation?") + QString(33, QLatin1Char(' ')), MessageButtons::YesNo,
        MessageIcon::Information);
    return answer == DialogAnswer::Yes;
}

void RunSession::requestAbort() {
    if (!askAbort()) return;
    aborted_ = true;
    appendLog(QStringLiteral("Aborted"));
    control_.StopConversion();
    setButtons({false, true, true});
    stopClock();
    throttle_.flush();
    host_.setHostCaption(AppTitle());
}

void RunSession::startJob(int sourceLengthSeconds, const QString& logText) {
    sourceLength_ = sourceLengthSeconds;
    lastPosition_ = 0;
    control_.PrepareConversion();
    appendLog(logText);
    elapsed_ = 1;
    clock_.start();
    jobRunning_ = true;
    control_.StartConversion();
}

void RunSession::finishJob(bool checkOutput) {
    emit timeLeftChanged(TimeLeftText(0));
    stopClock();
    if (checkOutput && control_.OutputFileName().isEmpty()) {
        emit errorLinkVisible(true);
        const QString text =
            QStringLiteral("Cannot convert to selected format. Change the codec/rate/resolution etc..");
        noteFailure(text);
        setStatus(text);
        appendLog(text);
    }
    if (!aborted_ && !RunErrorFlag()) appendLog(QStringLiteral(" - Success."));
}

void RunSession::appendLog(const QString& text) {
    emit logLine(LogLine(text, QDateTime::currentDateTime(), QLocale::system()));
}

void RunSession::setStatus(const QString& text) { emit statusChanged(text); }
void RunSession::setTotal(const QString& text) { emit totalChanged(text); }

QString RunSession::totalText(int item) const {
    return QStringLiteral("Total (") + QString::number(item) + QLatin1Char('/') +
           QString::number(host_.items().itemCount()) + QLatin1Char(')');
}

void RunSession::announce() {
    setTotal(totalText(0));
    appendLog(QStringLiteral("Ready."));
    appendLog(QString::number(host_.items().itemCount()) + QStringLiteral(" items to convert."));
}

void RunSession::markItem(int row, const QString& text) {
    // A percent still waiting for its row is older than this text; another row's is shown now.
    if (pendingRow_ >= 0 && pendingRow_ != row)
        host_.items().DrowProgress(pendingRow_, QString::number(pendingPercent_), true);
    pendingRow_ = -1;
    host_.items().DrowProgress(row, text, false);
}

void RunSession::showItemPercent(int row, int percent) {
    pendingRow_ = row;
    pendingPercent_ = percent;
    throttle_.changed();
}

void RunSession::setCurrentBar(int value, const QString& text, bool immediately) {
    bars_.current = value;
    bars_.currentText = text;
    immediately ? throttle_.publishNow() : throttle_.changed();
}

void RunSession::setRunBar(int value, const QString& text, bool immediately) {
    bars_.run = value;
    bars_.runText = text;
    immediately ? throttle_.publishNow() : throttle_.changed();
}

void RunSession::setRunMaximum(int maximum) {
    if (bars_.runMaximum == maximum) return;
    bars_.runMaximum = maximum;
    throttle_.changed();
}

QString RunSession::caption() const {
    return QLatin1Char('(') + bars_.runText + QStringLiteral(") ") + AppTitle();
}

void RunSession::prepareItem(int row, const QString& totalText) {
    setTotal(totalText);
    setStatus(QStringLiteral("Preparing..."));
    markItem(row, QStringLiteral("Preparing..."));
    setCurrentBar(0, PercentText(0));
}

bool RunSession::openItemSource(int row, const QString& source, QString& sourceName) {
    sourceName = source.mid(source.lastIndexOf(QLatin1Char('/')) + 1);
    appendLog(QStringLiteral(" - Opening ") + sourceName);
    if (control_.OpenMedia(source) == 0) return true;
    const QString text = QStringLiteral("Error opening the source file.");
    host_.dialogs().message(text, MessageButtons::Ok, MessageIcon::Information);
    appendLog(text);
    // The item fails on its own; the rest of the list still converts.
    noteFailure(text);
    markItem(row, QStringLiteral("Conversion Error"));
    return false;
}

OverwriteChoice RunSession::askOverwrite(const QString& path) {
    return AskOverwrite(path, host_.dialogs());
}

QString RunSession::lastErrorPath() const {
    return host_.applicationFolder() + QStringLiteral("/last_error.txt");
}

void RunSession::onProgress(int percent, double seconds, double framesPerSecond) {
    if (!jobRunning_ || percent == 0) return;
    lastPosition_ = seconds;
    bars_.fps = QStringLiteral("FPS:") + QString::number(framesPerSecond);
    emit jobProgress(percent);
}

void RunSession::onError(int code, const QString& text) {
    if (!jobRunning_ || IsIgnoredConvertError(code, text)) return;
    stopClock();
    const QString shortText = ErrorShortText(text);
    noteFailure(shortText + QStringLiteral(" (") + QString::number(code) + QLatin1Char(')'));
    setStatus(text + QStringLiteral(" (") + QString::number(code) + QLatin1Char(')'));
    appendLog(shortText + QStringLiteral(" (") + QString::number(code) + QLatin1Char(')'));
    if (const QString failure = WriteTextFile(text, lastErrorPath()); !failure.isEmpty()) {
        // The error stays in the log box; the user learns why the error file lacks it.
        qCWarning(logRuns).noquote() << failure;
        appendLog(QStringLiteral("last_error.txt cannot be written: ") + failure);
    }
    emit jobFailed(code, text);
    if (messageShown_) return;
    host_.dialogs().message(ConversionErrorMessage(shortText, code), MessageButtons::Ok,
                            MessageIcon::Information);
    messageShown_ = true;
}

void RunSession::noteFailure(const QString& line) {
    RunErrorFlag() = true;
    lastFailure_ = line;
}

QString RunSession::outcome() const {
    if (aborted_) return QStringLiteral("Aborted");
    if (RunErrorFlag()) return lastFailure_;
    return QStringLiteral("Done.");
}

void RunSession::onDone() {
    if (!jobRunning_) return;
    jobRunning_ = false;
    emit jobDone();
}

void RunSession::tick() {
    ++elapsed_;
    emit timeLeftChanged(TimeLeftText(TimeLeftSeconds(elapsed_, lastPosition_, sourceLength_)));
}

void RunSession::stopClock() { clock_.stop(); }

void RunSession::setButtons(RunButtons buttons) { emit buttonsChanged(buttons); }

void RunSession::publishProgress() {
    if (pendingRow_ >= 0) {
        host_.items().DrowProgress(pendingRow_, QString::number(pendingPercent_), true);
        pendingRow_ = -1;
    }
    emit barsChanged(bars_);
    const QString text = caption();
    emit captionChanged(text);
    if (running_ && !aborted_) host_.setHostCaption(text);
}

}  // namespace quorvex
