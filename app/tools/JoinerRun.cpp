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
#include "app/tools/RunFolder.h"
#include "app/tools/RunTexts.h"
#include "app/tools/ScenarioDefault.h"
#include "app/tools/ToolHost.h"
#include "platform/converter/ConverterValueLists.h"
#include "platform/dialogs/UserDialogs.h"

#include <QFile>

#include <algorithm>

namespace quorvex {

QString JoinTempFolder(const QString& destination) { return destination + QStringLiteral("tmp/"); }

QString BridgingFilePath(const QString& workFolder, const QString& fileCell) {
    // A File cell read from a list file may hold anything; the bridge stays in the folder.
    return workFolder + WorkingFileName(SafeEntryName(fileCell + QStringLiteral(".mpeg")));
}

QStringList BridgingFilePaths(const QString& workFolder, const QStringList& fileCells) {
    ClaimedNames claimed;
    QStringList paths;
    for (const QString& cell : fileCells) paths << claimed.claimFile(BridgingFilePath(workFolder, cell));
    return paths;
}

QString TempJoinedFilePath(const QString& workFolder) { return workFolder + QStringLiteral("TempJoinedFile.mpeg"); }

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
    connect(&session_, &RunSession::jobFailed, this, [this](int code, const QString& text) {
        if (stage_ != JoinStage::Bridging) return;
        if (firstBridgeError_.isEmpty())
            firstBridgeError_ = ErrorShortText(text) + QStringLiteral(" (") + QString::number(code) + QLatin1Char(')');
        noteBridgeFailed();
    });
    // However the run ends (done, aborted, failed) its working files go with its folder.
    connect(&session_, &RunSession::runEnded, this, [this] { folder_.reset(); });
}

JoinerRun::~JoinerRun() = default;

QString JoinerRun::workFolder() const { return folder_ ? folder_->path() : QString(); }

void JoinerRun::announce() { session_.announce(); }

void JoinerRun::setStage(JoinStage stage) {
    if (stage_ == stage) return;
    stage_ = stage;
    emit stageChanged(stage);
}

bool JoinerRun::start(QString& destination, const JoinChoice& choice) {
    if (running() || stage_ != JoinStage::Idle) return false;
    if (!destination.endsWith(QLatin1Char('/'))) destination += QLatin1Char('/');
    RunItems items = session_.takeItems(MarkedItems(host_.items()));
    if (items.count() < 2) {
        session_.dialogs().message(QStringLiteral("Nothing to join.\n\nAdd more then one file to the '") +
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
    // A folder of this join's own: another join into the same destination, or the user's files
    // in it, are never touched.
    folder_ = RunFolder::Create(JoinTempFolder(destination));
    if (!folder_) {
        const QString text = QStringLiteral("Cannot create a working folder in ") + JoinTempFolder(destination);
        session_.dialogs().message(text, MessageButtons::Ok, MessageIcon::Information);
        session_.appendLog(text);
        return false;
    }
    session_.setItems(std::move(items));
    choice_ = choice;
    destination_ = destination;
    sources_ = ItemSources(session_.items());
    QStringList fileCells;
    for (const RunItem& item : session_.items().items) fileCells << item.cell(ItemColumn::File);
    bridgingFiles_ = BridgingFilePaths(workFolder(), fileCells);
    failedBridges_.clear();
    firstBridgeError_.clear();
    joinedFile_.clear();
    joinedWritten_ = false;
    finishedConverting_ = false;
    bridgedSeconds_ = 0;
    if (!chooseJoinWay()) {
        folder_.reset();
        return false;
    }
    setStage(copying_ ? JoinStage::Joining : JoinStage::Bridging);
    startJoinStage();
    return true;
}

bool JoinerRun::chooseJoinWay() {
    copying_ = false;
    copiedSeconds_ = 0;
    // The check reads the output format from the control: the destination scenario's.
    if (choice_.copyWhenPossible) {
        if (!LoadScenarioForRun(choice_.destinationPosition, host_)) {
            session_.appendLog(UnreadableScenarioText());
            return false;
        }
        ApplyScenario(host_.workingScenario(), control_);
    }
    const StreamJoinAnswer answer = control_.CheckStreamJoin(sources_);
    samePicture_ = answer.samePicture;
    if (!choice_.copyWhenPossible) return true;
    // Copying cuts only at key frames: a part of a file would gain or lose pictures, so only
    // whole files are copied.
    const bool whole = std::all_of(session_.items().items.cbegin(), session_.items().items.cend(),
                                   [](const RunItem& item) { return ItemIsWholeFile(item); });
    const QString refusal = whole ? answer.refusal : QStringLiteral("an item is only a part of its file");
    if (!refusal.isEmpty()) {
        session_.appendLog(QStringLiteral(" - The files are re-encoded: ") + refusal + QLatin1Char('.'));
        emit wayChosen(false, refusal);
        return true;
    }
    session_.appendLog(QStringLiteral(" - The files allow joining without re-encoding."));
    emit wayChosen(true, {});
    copying_ = true;
    copiedSeconds_ = answer.lengthSeconds;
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
    session_.beginRun(stage_ != JoinStage::Converting);
    session_.setTotal(session_.totalText(current_));
    ApplyScenario(host_.workingScenario(), control_);
    control_.SetSilenceForSilentSource(bridging);
    // The bridging scenario's fixed frame (352x288, 4:3) would squeeze a wide picture; when the
    // sources agree, their own size and aspect go through the bridges to the joined file.
    if (bridging && samePicture_) {
        control_.SetVideoResolutionIndex(ListPosition(VideoResolutionList(), "Same Video Resolution"));
        control_.SetVideoAspectIndex(ListPosition(VideoAspectList(), "As Default"));
    }
    session_.setCurrentBar(0, PercentText(0));
    session_.setRunBar(0, PercentText(0), true);
    bridging ? bridgeNextItem() : convertJoinedFile();
}

void JoinerRun::bridgeNextItem() {
    const int count = itemCount();
    for (;;) {
        session_.setRunMaximum(count * 100);
        if (current_ > count || session_.aborted()) {
            endBridging();
            return;
        }
        const int index = current_ - 1;
        const RunItem& item = session_.item(index);
        session_.setTotal(session_.totalText(current_));
        session_.setStatus(QStringLiteral("Preparing..."));
        session_.setCurrentBar(0, PercentText(0));

        // The bridging files are the run's own, in its fresh folder: never asked about.
        const QString output = bridgingFiles_.value(index);
        if (RefuseOutputOverSource(session_, output, sources_)) {
            noteBridgeFailed();
            ++current_;
            continue;
        }
        control_.SetOutputFileName(output);

        const QString source = item.cell(ItemColumn::Source);
        QString sourceName;
        // The item fails on its own; the join then reports its missing bridging file.
        if (!session_.openItemSource(index, source, sourceName)) {
            noteBridgeFailed();
            ++current_;
            continue;
        }
        const int sourceLength = control_.SourceLengthSeconds();
        control_.SetInputFileName(source);
        session_.setStatus(QStringLiteral("Bridging - ") + ShortenedForStatus(sourceName));

        const int rangeLength = WriteItemRangeAndTags(item, host_.workingScenario().formatCode(), control_);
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
        // The reason (a full disk, a source cut short) is told with the run's end, not only in the
        // log lines above it.
        failJoin(QStringLiteral("Bridging failed for ") + bridgeFailureNames() +
                 QStringLiteral("; nothing was joined.") +
                 (firstBridgeError_.isEmpty() ? QString() : QLatin1Char(' ') + firstBridgeError_));
        return;
    }
    // Joining would cut into one of the run's own sources.
    if (RefuseOutputOverSource(session_, TempJoinedFilePath(workFolder()), sources_)) {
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
    tools.SetDestinationFile(TempJoinedFilePath(workFolder()));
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
    const int index = current_ - 1;
    if (!failedBridges_.contains(index)) failedBridges_ << index;
}

QString JoinerRun::bridgeFailureNames() const {
    QStringList names;
    for (const int index : failedBridges_) names << session_.item(index).cell(ItemColumn::File);
    return names.join(QStringLiteral(", "));
}

void JoinerRun::convertJoinedFile() {
    session_.setRunMaximum(100);
    session_.setStatus(QStringLiteral("Preparing..."));
    session_.setCurrentBar(0, PercentText(0));
    const WorkingScenario& scenario = host_.workingScenario();
    const QString code = scenario.formatCode();
    joinedFile_ = destination_ + BuildJoinedName(choice_.joinedPattern, code);
    const QString source = TempJoinedFilePath(workFolder());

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
    if (copying_) {
        WriteItemTags(session_.item(0), code, control_);
        joinedWritten_ = true;
        session_.setStatus(QStringLiteral("Joining without re-encoding..."));
        session_.startStreamJoin(copiedSeconds_, sources_, QStringLiteral(" - Start joining without re-encoding..."));
        return;
    }
    session_.appendLog(QStringLiteral(" - Opening ") + source);
    if (control_.OpenMedia(source) != 0) {
        const QString text = QStringLiteral("Error opening the source file.");
        session_.dialogs().message(text, MessageButtons::Ok, MessageIcon::Information);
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
    WriteItemTags(session_.item(0), code, control_);
    joinedWritten_ = true;
    session_.startJob(sourceLength);
}

void JoinerRun::endConverting() {
    // The joined file is there only when the run finished. A job that failed or was stopped
    // published nothing, and what was at that name before stays; one that published a file and
    // then reported a failure (a source cut short) made a file that is not the join asked for.
    const bool complete = !session_.aborted() && !session_.failed();
    if (joinedWritten_ && !complete && control_.OutputFileName() == joinedFile_) QFile::remove(joinedFile_);
    finishedConverting_ = !session_.aborted();
    if (copying_ && complete) session_.appendLog(QStringLiteral(" - The files were joined without re-encoding."));
    // The window went on past items it could not bridge: the joined file is kept, but the user
    // learns what it lacks and the run counts as failed (no " - Done.", no turning off).
    if (complete && !failedBridges_.isEmpty()) {
        const QString text = QStringLiteral("The joined file lacks what could not be bridged: ") +
                             bridgeFailureNames() + QLatin1Char('.');
        session_.noteFailure(text);
        session_.appendLog(text);
        session_.dialogs().message(text, MessageButtons::Ok, MessageIcon::Information);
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
    if (stage_ == JoinStage::Converting || copying_) {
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
    if (stage_ == JoinStage::Converting && !session_.aborted() && !session_.failed()) {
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
