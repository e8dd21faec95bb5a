#include "app/tools/JoinerRun.h"

#include "app/common/PathNames.h"
#include "app/common/TextFiles.h"
#include "app/lists/ItemListModel.h"
#include "app/scenarios/OutputNames.h"
#include "app/scenarios/WorkingScenario.h"
#include "app/tools/ApplyScenario.h"
#include "app/tools/BackgroundJoin.h"
#include "app/tools/ConversionControl.h"
#include "app/tools/ItemJobSettings.h"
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
    return JoinTempFolder(destination) + fileCell + QStringLiteral(".mpeg");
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
    choice_ = choice;
    destination_ = destination;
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
    LoadScenarioForRun(bridging ? choice_.bridgePosition : choice_.destinationPosition, host_);
    current_ = 1;
    session_.beginRun(bridging);
    session_.setTotal(session_.totalText(current_));
    ApplyScenario(host_.workingScenario(), control_);
    control_.SetSilenceForSilentSource(bridging);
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

        const QString fileCell = items.cell(row, ItemColumn::File);
        const QString output = BridgingFilePath(destination_, fileCell);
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
    session_.endStage();
    setStage(JoinStage::Joining);
    join_ = std::make_unique<BackgroundJoin>();
    connect(join_.get(), &BackgroundJoin::ProgressFileJoin, this,
            [this](const QString& file, int number, int percent, qint64) { onJoinProgress(file, number, percent); });
    connect(join_.get(), &BackgroundJoin::Done, this, &JoinerRun::onJoinDone);
    connect(join_.get(), &BackgroundJoin::Error, this, &JoinerRun::onJoinError);
    cFileTools& tools = join_->tools();
    tools.Init();
    for (int row = 0; row < itemCount(); ++row)
        tools.FilesAdd(BridgingFilePath(destination_, host_.items().cell(row, ItemColumn::File)));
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
    const QString line = text + QStringLiteral(" (") + QString::number(code) + QLatin1Char(')');
    session_.noteFailure(line);
    session_.appendLog(line);
    session_.endRun();
    session_.setStatus(line);
    setStage(JoinStage::Idle);
}

void JoinerRun::convertJoinedFile() {
    session_.setRunMaximum(100);
    session_.setStatus(QStringLiteral("Preparing..."));
    session_.setCurrentBar(0, PercentText(0));
    const WorkingScenario& scenario = host_.workingScenario();
    const QString code = scenario.formatCode();
    joinedFile_ = destination_ + BuildJoinedName(choice_.joinedPattern, code);
    const QString source = TempJoinedFilePath(destination_);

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
    session_.endRun();
    setStage(JoinStage::Idle);
}

void JoinerRun::abort() {
    session_.requestAbort();
    if (stage_ == JoinStage::Joining && session_.aborted() && join_) join_->abort();
}

void JoinerRun::onJobProgress(int percent) {
    if (stage_ == JoinStage::Converting) {
        if (bridgedSeconds_ > 0) {
            percent = qBound(0, static_cast<int>(session_.lastPosition() * 100 / bridgedSeconds_), 100);
        }
        session_.setCurrentBar(percent, PercentText(percent));
        session_.setRunBar(percent, PercentText(percent));
        return;
    }
    session_.setCurrentBar(percent, PercentText(percent));
    const int value = RunBarValue(current_, percent);
    session_.setRunBar(value, RunBarText(value, itemCount()));
}

void JoinerRun::onJobDone() {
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
