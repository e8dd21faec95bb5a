#include "app/tools/JoinerRun.h"

#include "app/common/ClaimedNames.h"
#include "app/common/PathNames.h"
#include "app/common/PathSafety.h"
#include "app/common/TextFiles.h"
#include "app/lists/ItemListModel.h"
#include "app/scenarios/OutputNames.h"
#include "app/scenarios/WorkingScenario.h"
#include "app/tools/ApplyScenario.h"
#include "app/tools/BackgroundJoin.h"
#include "app/tools/ConversionControl.h"
#include "app/tools/ItemJobSettings.h"
#include "app/tools/OutputGuard.h"
#include "app/tools/RunErrorFlag.h"
#include "app/tools/RunTexts.h"
#include "app/tools/ScenarioDefault.h"
#include "app/tools/ToolHost.h"
#include "platform/dialogs/UserDialogs.h"

#include <QDir>
#include <QFile>

namespace quorvex {

QString JoinTempFolder(const QString& destination) { return destination + QStringLiteral("tmp/"); }

QString BridgingFilePath(const QString& destination, const QString& fileCell) {
    // A File cell read from a list file may hold anything; the bridge stays in the folder.
    return JoinTempFolder(destination) + SafeEntryName(fileCell + QStringLiteral(".mpeg"));
}

QStringList BridgingFilePaths(const QString& destination, const QStringList& fileCells) {
    ClaimedNames claimed;
    QStringList paths;
    for (const QString& cell : fileCells) paths << claimed.claimFile(BridgingFilePath(destination, cell));
    return paths;
}

QString TempJoinedFilePath(const QString& destination) {
    return JoinTempFolder(destination) + QStringLiteral("TempJoinedFile.mpeg");
}

void ClearJoinTempFolder(const QString& destination) {
    const QDir folder(JoinTempFolder(destination));
    if (!folder.exists()) return;
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(folder.filePath(name));
}

int SelectCbo(const QStringList& entries, const QString& text) {
    for (int i = 1; i < entries.size(); ++i) {
        if (entries[i].contains(text)) return i;
    }
    return qMin(1, static_cast<int>(entries.size()) - 1);
}

JoinerRun::JoinerRun(IToolHost& host, IConversionControl& control, QObject* parent)
    : QObject(parent), host_(host), control_(control), session_(host, control) {
    connect(&session_, &RunSession::jobProgress, this, &JoinerRun::onJobProgress);
    connect(&session_, &RunSession::jobDone, this, &JoinerRun::onJobDone);
    // A bridge that failed part way may still leave a file, which would join short.
    connect(&session_, &RunSession::jobFailed, this, [this] {
        if (stage_ == JoinStage::Bridging) noteBridgeFailed();
    });
}

JoinerRun::~JoinerRun() = default;

int JoinerRun::itemCount() const { return host_.items().itemCount(); }

void JoinerRun::announce() { session_.announce(); }

void JoinerRun::setStage(JoinStage stage) {
    if (stage_ == stage) return;
    stage_ = stage;
    emit stageChanged(stage);
}

bool JoinerRun::start(QString& destination, const JoinChoice& choice) {
    if (running() || stage_ != JoinStage::Idle) return false;
    if (!destination.endsWith(QLatin1Char('/'))) destination += QLatin1Char('/');
    if (itemCount() < 2) {
        host_.dialogs().message(QStringLiteral("Nothing to join.\n\nAdd more then one file to the '") +
                                    choice.listName + QStringLiteral("' items list.") +
                                    QString(13, QLatin1Char(' ')),
                                MessageButtons::Ok, MessageIcon::Information);
        return false;
    }
    if (!ScenarioReadableForRun(choice.bridgePosition, host_) ||
        !ScenarioReadableForRun(choice.destinationPosition, host_)) {
        session_.appendLog(UnreadableScenarioText());
        return false;
    }
    choice_ = choice;
    destination_ = destination;
    sources_ = ItemSources(host_.items());
    QStringList fileCells;
    for (int row = 0; row < itemCount(); ++row) fileCells << host_.items().cell(row, ItemColumn::File);
    bridgingFiles_ = BridgingFilePaths(destination_, fileCells);
    failedBridges_.clear();
    joinedFile_.clear();
    joinedWritten_ = false;
    finishedConverting_ = false;
    bridgedSeconds_ = 0;
    setStage(JoinStage::Bridging);
    // A folder that cannot be made shows itself when the first bridging file cannot be written.
    MakeFolderPath(JoinTempFolder(destination_));
    startJoinStage();
    return true;
}

void JoinerRun::startJoinStage() {
    if (choice_.setAsDefault) SetAsDefault(choice_.destinationName, host_);
    const bool bridging = stage_ == JoinStage::Bridging;
    if (!LoadScenarioForRun(bridging ? choice_.bridgePosition : choice_.destinationPosition, host_)) {
        failJoin(UnreadableScenarioText());
        return;
    }
    current_ = 1;
    session_.beginRun(bridging);
    session_.setTotal(session_.totalText(current_));
    ApplyScenario(host_.workingScenario(), control_);
    session_.setCurrentBar(0, PercentText(0));
    session_.setRunBar(0, PercentText(0), true);
    bridging ? bridgeNextItem() : convertJoinedFile();
}

void JoinerRun::bridgeNextItem() {
    const int count = itemCount();
    ItemListModel& items = host_.items();
    for (;;) {
        session_.setRunMaximum(count * 100);
        if (current_ > count || session_.aborted()) {
            endBridging();
            return;
        }
        const int row = current_ - 1;
        session_.setTotal(session_.totalText(current_));
        session_.setStatus(QStringLiteral("Preparing..."));
        session_.setCurrentBar(0, PercentText(0));

        const QString output = bridgingFiles_.value(row);
        if (RefuseOutputOverSource(session_, output, sources_)) {
            noteBridgeFailed();
            ++current_;
            continue;
        }
        // "No" keeps the bridging file that is there for the join.
        const OverwriteChoice choice = session_.askOverwrite(output);
        if (choice != OverwriteChoice::Write) {
            if (choice == OverwriteChoice::Cancel) session_.setAborted();
            ++current_;
            session_.finishJob(false);
            continue;
        }
        control_.SetOutputFileName(output);

        const QString source = items.cell(row, ItemColumn::Source);
        const QString sourceName = FileNameOfPath(source);
        session_.appendLog(QStringLiteral(" - Opening ") + sourceName);
        if (control_.OpenMedia(source) != 0) {
            const QString text = QStringLiteral("Error opening the source file.");
            host_.dialogs().message(text, MessageButtons::Ok, MessageIcon::Information);
            session_.appendLog(text);
            // The item fails on its own; the join then reports its missing bridging file.
            session_.noteFailure(text);
            noteBridgeFailed();
            ++current_;
            continue;
        }
        const int sourceLength = control_.SourceLengthSeconds();
        control_.SetInputFileName(source);
        session_.setStatus(QStringLiteral("Bridging - ") + ShortenedForStatus(sourceName));

        const int rangeLength =
            WriteItemRangeAndTags(items, row, current_, host_.workingScenario().formatCode(), control_);
        const int bridged = rangeLength > 0 ? qMin(sourceLength, rangeLength) : sourceLength;

        bridgedSeconds_ += bridged;
        session_.startJob(sourceLength, QStringLiteral(" - Start bridging..."));
        return;
    }
}

void JoinerRun::endBridging() {
    if (session_.aborted()) {
        session_.endRun();
        setStage(JoinStage::Idle);
        return;
    }
    if (choice_.stopOnBridgeFailure && !failedBridges_.isEmpty()) {
        failJoin(QStringLiteral("Bridging failed for ") + bridgeFailureNames() +
                 QStringLiteral("; nothing was joined."));
        return;
    }
    // Joining would cut into one of the run's own sources.
    if (RefuseOutputOverSource(session_, TempJoinedFilePath(destination_), sources_)) {
        endFailedJoin();
        return;
    }
    session_.endStage();
    setStage(JoinStage::Joining);
    join_ = std::make_unique<BackgroundJoin>();
    connect(join_.get(), &BackgroundJoin::ProgressFileJoin, this,
            [this](const QString& file, int number, int percent, qint64) { onJoinProgress(file, number, percent); });
    connect(join_.get(), &BackgroundJoin::Done, this, &JoinerRun::onJoinDone);
    connect(join_.get(), &BackgroundJoin::Error, this, &JoinerRun::onJoinError);
    cFileTools& tools = join_->tools();
    tools.Init();
    for (const QString& bridge : bridgingFiles_) tools.FilesAdd(bridge);
    session_.setRunMaximum(itemCount() * 100);
    tools.SetBufferSize(kJoinChunkBytes);
    tools.SetDestinationFile(TempJoinedFilePath(destination_));
    session_.setStatus(QStringLiteral("Joining..."));
    session_.appendLog(QStringLiteral(" - Start joining..."));
    join_->start();
}

void JoinerRun::onJoinProgress(const QString& file, int number, int percent) {
    if (percent == 0) return;
    session_.setCurrentBar(percent, PercentText(percent));
    const int value = RunBarValue(number, percent);
    session_.setRunBar(value, RunBarText(value, itemCount()));
    session_.setStatus(QStringLiteral("Joining - ") + FileNameOfPath(file));
    emit joinProgress(value, itemCount() * 100);
}

void JoinerRun::onJoinDone() {
    if (session_.aborted()) {
        session_.endRun();
        setStage(JoinStage::Idle);
        return;
    }
    setStage(JoinStage::Converting);
    startJoinStage();
}

void JoinerRun::onJoinError(int code, const QString& text) {
    if (code == -3) return;  // the chunk size was put right; the join goes on
    failJoin(text + QStringLiteral(" (") + QString::number(code) + QLatin1Char(')'));
}

void JoinerRun::failJoin(const QString& line) {
    session_.noteFailure(line);
    session_.appendLog(line);
    endFailedJoin();
    session_.setStatus(line);
}

void JoinerRun::endFailedJoin() {
    session_.endRun();
    setStage(JoinStage::Idle);
}

void JoinerRun::noteBridgeFailed() {
    const int row = current_ - 1;
    if (!failedBridges_.contains(row)) failedBridges_ << row;
}

QString JoinerRun::bridgeFailureNames() const {
    QStringList names;
    for (const int row : failedBridges_) names << host_.items().cell(row, ItemColumn::File);
    return names.join(QStringLiteral(", "));
}

void JoinerRun::convertJoinedFile() {
    session_.setRunMaximum(100);
    session_.setStatus(QStringLiteral("Preparing..."));
    session_.setCurrentBar(0, PercentText(0));
    const WorkingScenario& scenario = host_.workingScenario();
    const QString code = scenario.formatCode();
    joinedFile_ = destination_ + BuildJoinedName(choice_.joinedPattern, code);
    const QString source = TempJoinedFilePath(destination_);

    if (RefuseOutputOverSource(session_, joinedFile_, sources_)) {
        endConverting();
        return;
    }
    const OverwriteChoice choice = session_.askOverwrite(joinedFile_);
    if (choice != OverwriteChoice::Write) {
        if (choice == OverwriteChoice::Cancel) session_.setAborted();
        session_.finishJob(false);
        endConverting();
        return;
    }
    control_.SetOutputFileName(joinedFile_);
    session_.appendLog(QStringLiteral(" - Opening ") + source);
    if (control_.OpenMedia(source) != 0) {
        const QString text = QStringLiteral("Error opening the source file.");
        host_.dialogs().message(text, MessageButtons::Ok, MessageIcon::Information);
        session_.appendLog(text);
        // Nothing is left to convert: the run ends here rather than wait for a job.
        session_.noteFailure(text);
        endConverting();
        return;
    }
    const int sourceLength = qMax(control_.SourceLengthSeconds(), bridgedSeconds_);
    control_.SetInputFileName(source);
    session_.setStatus(QStringLiteral("Finishing - This may take some time, please wait... "));

    // The joined file carries the first item's tags.
    WriteItemTags(host_.items(), 0, 1, code, control_);
    joinedWritten_ = true;
    session_.startJob(sourceLength);
}

void JoinerRun::endConverting() {
    // The joined file is there only when the run finished.
    const bool complete = !session_.aborted() && !RunErrorFlag();
    if (joinedWritten_ && !complete) QFile::remove(joinedFile_);
    finishedConverting_ = !session_.aborted();
    // The window went on past items it could not bridge: the joined file is kept, but the user
    // learns what it lacks and the run counts as failed (no " - Done.", no turning off).
    if (complete && !failedBridges_.isEmpty()) {
        const QString text =
            QStringLiteral("The joined file lacks what could not be bridged: ") + bridgeFailureNames() + QLatin1Char('.');
        session_.noteFailure(text);
        session_.appendLog(text);
        host_.dialogs().message(text, MessageButtons::Ok, MessageIcon::Information);
    }
    session_.endRun();
    setStage(JoinStage::Idle);
}

void JoinerRun::abort() {
    session_.requestAbort();
    if (stage_ == JoinStage::Joining && session_.aborted() && join_) join_->abort();
}

int JoinerRun::finalStagePercent(double seconds, int percent) const {
    if (bridgedSeconds_ <= 0) return percent;
    return qBound(0, static_cast<int>(seconds * 100 / bridgedSeconds_), 100);
}

void JoinerRun::onJobProgress(int percent) {
    if (stage_ == JoinStage::Converting) {
        percent = finalStagePercent(session_.lastPosition(), percent);
        session_.setCurrentBar(percent, PercentText(percent));
        session_.setRunBar(percent, PercentText(percent));
        return;
    }
    session_.setCurrentBar(percent, PercentText(percent));
    const int value = RunBarValue(current_, percent);
    session_.setRunBar(value, RunBarText(value, itemCount()));
}

void JoinerRun::onJobDone() {
    if (stage_ == JoinStage::Bridging && control_.OutputFileName().isEmpty()) noteBridgeFailed();
    ++current_;
    session_.finishJob(true);
    if (stage_ == JoinStage::Converting && !session_.aborted() && !RunErrorFlag()) {
        session_.setCurrentBar(100, PercentText(100));
        session_.setRunBar(100, PercentText(100));
    }
    if (stage_ == JoinStage::Bridging) {
        bridgeNextItem();
    } else {
        endConverting();
    }
}

}  // namespace quorvex
