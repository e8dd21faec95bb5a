#include "app/audiocd/AudioCdRun.h"

#include "app/scenarios/ScenarioLoudness.h"

#include "app/audiocd/AudioCdTexts.h"
#include "app/lists/ItemListModel.h"
#include "app/scenarios/OutputNames.h"
#include "app/tools/ConversionControl.h"
#include "app/tools/ItemJobSettings.h"
#include "app/tools/RunErrorFlag.h"
#include "app/tools/RunTexts.h"
#include "app/tools/ToolHost.h"
#include "burner/control/cAudioBurner.h"
#include "platform/dialogs/UserDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace quorvex {

// The burner's events, on this thread, during Burn.
class AudioCdRun::BurnerEvents final : public tavrin::cAudioBurnerEvents {
public:
    explicit BurnerEvents(AudioCdRun& run) : run_(run) {}
    void BurnProgress(std::int16_t percent, std::int16_t track) override { run_.burnProgress(percent, track); }
    void StartCaching() override { run_.burnStage(QStringLiteral("Caching track...")); }
    void StartWriting() override { run_.burnStage(QStringLiteral("Writing track...")); }
    void ClosingTrack(std::int16_t) override { run_.burnStage(QStringLiteral("Closing track...")); }
    void ClosingSession() override { run_.burnStage(QStringLiteral("Closing session...")); }
    void Finished() override { run_.burnFinished(); }
    void Error(std::int32_t number, const std::string& description) override {
        run_.burnError(number, QString::fromStdString(description));
    }

private:
    AudioCdRun& run_;
};

AudioCdRun::AudioCdRun(IToolHost& host, IConversionControl& control, tavrin::cAudioBurner& burner,
                       AudioCdDrives& drives, QString temporaryFolder, QObject* parent)
    : QObject(parent),
      host_(host),
      control_(control),
      burner_(burner),
      drives_(drives),
      temporaryFolder_(std::move(temporaryFolder)),
      session_(host, control),
      events_(std::make_unique<BurnerEvents>(*this)) {
    burner_.SetListener(events_.get());
    // The window stays alive during a burn: the burner lets pending events run at every
    // progress event and while it waits for the drive, so Abort works.
    burner_.SetMessagePump([] { QCoreApplication::processEvents(QEventLoop::AllEvents); });
    connect(&session_, &RunSession::jobProgress, this, &AudioCdRun::onJobProgress);
    connect(&session_, &RunSession::jobFailed, this, [this](int code, const QString&) { onJobFailed(code); });
    connect(&session_, &RunSession::jobDone, this, &AudioCdRun::onJobDone);
    connect(&session_, &RunSession::runEnded, this, &AudioCdRun::onConversionEnded);
}

AudioCdRun::~AudioCdRun() {
    burner_.SetListener(nullptr);
    burner_.SetMessagePump(nullptr);
}

int AudioCdRun::itemCount() const { return host_.items().itemCount(); }

QString AudioCdRun::wavPath(int row) const {
    return WavPathOf(temporaryFolder_, host_.items().cell(row, ItemColumn::File));
}

void AudioCdRun::announce() { session_.announce(); }

bool AudioCdRun::start() {
    if (busy()) return false;
    QDir().mkpath(temporaryFolder_);
    failedRows_.clear();
    current_ = 1;
    session_.beginRun();
    session_.setTotal(session_.totalText(current_));
    // CD audio: a WAV file with no picture, 44 100 Hz, stereo.
    control_.SetOutputFormatIndex(13);
    control_.SetVideoCodecIndex(2);
    control_.SetVideoResolutionIndex(1);
    control_.SetVideoRateIndex(1);
    control_.SetVideoAspectIndex(1);
    control_.SetVideoFpsIndex(1);
    control_.SetAudioCodecIndex(1);
    control_.SetAudioRateIndex(1);
    control_.SetAudioSampleRateValue(44100);
    control_.SetAudioChannelCount(2);
    control_.SetLoudness(sameLoudness_, kMusicLoudnessTarget);
    session_.setCurrentBar(0, PercentText(0));
    session_.setRunBar(0, PercentText(0), true);
    convertNextItem();
    return true;
}

void AudioCdRun::abort() {
    if (converting()) {
        session_.requestAbort();
        return;
    }
    if (!burning_ || session_.aborted() || !session_.askAbort()) return;
    session_.setAborted();
    session_.appendLog(QStringLiteral("Aborted"));
    burner_.Cancel();
}

void AudioCdRun::convertNextItem() {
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

        const QString output = wavPath(row);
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
            // The item stays off the disc.
            itemFailed(row);
            ++current_;
            continue;
        }
        const int sourceLength = control_.SourceLengthSeconds();
        control_.SetInputFileName(source);
        session_.setStatus(QStringLiteral("Converting - ") + ShortenedForStatus(sourceName));
        WriteItemRangeAndTags(items, row, current_, QStringLiteral("wav"), control_);
        session_.startJob(sourceLength);
        return;
    }
}

void AudioCdRun::itemFailed(int row) {
    failedRows_.insert(row);
    // A half-written file must not be offered for reuse nor burned.
    QFile::remove(wavPath(row));
}

void AudioCdRun::finishItem(bool jobRan) {
    const int row = current_ - 1;
    session_.markItem(row, session_.aborted() ? QStringLiteral("Aborted.") : QStringLiteral("Done."));
    ++current_;
    if (jobRan && !session_.aborted() && control_.OutputFileName().isEmpty()) failedRows_.insert(row);
    session_.finishJob(jobRan);
}

void AudioCdRun::onJobProgress(int percent) {
    session_.setCurrentBar(percent, PercentText(percent));
    session_.showItemPercent(current_ - 1, percent);
    const int value = RunBarValue(current_, percent);
    session_.setRunBar(value, RunBarText(value, itemCount()));
}

void AudioCdRun::onJobFailed(int code) {
    failedRows_.insert(current_ - 1);
    session_.markItem(current_ - 1, QStringLiteral("Conversion Error (") + QString::number(code) + QLatin1Char(')'));
}

void AudioCdRun::onJobDone() {
    const int row = current_ - 1;
    finishItem(true);
    if (failedRows_.contains(row)) itemFailed(row);
    convertNextItem();
}

void AudioCdRun::onConversionEnded(bool aborted) {
    session_.setStatus(aborted ? QStringLiteral("Aborted") : QStringLiteral("Ready."));
    if (aborted) {
        clearTemporaryFolder();
        finish({true, false, false, QStringLiteral("Aborted"), {}, false});
        return;
    }
    // The burn starts once the converter's last event has been handled; until then the window
    // stays as busy as it is during the burn.
    session_.setButtons({false, false, false});
    burnPending_ = true;
    QTimer::singleShot(0, this, &AudioCdRun::burn);
}

int AudioCdRun::addTracks() {
    burner_.ClearTracks();
    for (int row = 0; row < itemCount(); ++row) {
        const QString path = wavPath(row);
        if (failedRows_.contains(row) || !QFileInfo::exists(path)) {
            session_.appendLog(QStringLiteral("Left out of the disc: ") + host_.items().cell(row, ItemColumn::File) +
                               QStringLiteral(" (no sound converted)"));
            continue;
        }
        if (!burner_.AddFile(path.toStdString())) session_.appendLog(QStringLiteral("Cannot add ") + path);
    }
    return burner_.TrackCount();
}

void AudioCdRun::burn() {
    burnPending_ = false;
    trackCount_ = addTracks();
    if (trackCount_ <= 0) {
        const QString text = QStringLiteral("Nothing to burn.");
        session_.appendLog(text);
        session_.setButtons({true, true, false});
        host_.dialogs().message(text, MessageButtons::Ok, MessageIcon::Information);
        finish({false, false, true, text, {}, false});
        return;
    }
    burnTarget_ = target_ ? target_() : BurnTarget{};
    if (burnTarget_.drive.imageFile) drives_.renewImageDisc();
    burnLetter_ = drives_.letterOf(burnTarget_.drive);
    finished_ = false;
    burnError_.clear();
    lastTrack_ = 0;
    session_.setRunMaximum(trackCount_ * 100);
    session_.setRunBar(0, PercentText(0));
    session_.setCurrentBar(0, PercentText(0), true);
    burner_.Decode(true);
    burning_ = true;
    emit burnRunning(true);
    // Abort stays on during the burn: a burn that goes wrong can still be stopped.
    session_.setButtons({false, false, true});
    session_.setTotal(QStringLiteral("Burning... please wait."));
    session_.appendLog(QStringLiteral("Burning to ") +
                       (burnTarget_.drive.imageFile ? drives_.imagePath() : burnTarget_.drive.text) +
                       QStringLiteral("..."));
    burnClock_.start();
    burner_.Burn(burnLetter_.toStdString(), burnTarget_.speed);
    endBurn();
}

void AudioCdRun::burnStage(const QString& text) {
    session_.appendLog(text);
    session_.setStatus(text);
}

void AudioCdRun::burnProgress(int percent, int track) {
    session_.setCurrentBar(percent, PercentText(percent));
    if (track != lastTrack_) {
        session_.setStatus(QStringLiteral("Files: ") + QString::number(lastTrack_ + 1) + QLatin1Char('/') +
                           QString::number(trackCount_));
        lastTrack_ = track;
    }
    const int value = qBound(0, (track - 1) * 100 + percent, trackCount_ * 100);
    session_.setRunBar(value, RunBarText(value, trackCount_));
    emit timeLeftChanged(TimeLeftText(TimeLeftSeconds(burnClock_.elapsed() / 1000, value, trackCount_ * 100.0)));
}

void AudioCdRun::burnFinished() { finished_ = true; }

void AudioCdRun::burnError(int number, const QString& description) {
    const QString text = QStringLiteral("Error:") + description + QLatin1Char('(') + QString::number(number) +
                         QLatin1Char(')');
    session_.appendLog(text);
    session_.setStatus(text);
    burnError_ = text;
}

void AudioCdRun::endBurn() {
    burning_ = false;
    emit timeLeftChanged(TimeLeftText(0));
    const bool aborted = session_.aborted();
    const bool image = burnTarget_.drive.imageFile;
    AudioCdRunEnd end{aborted, false, false, {}, burnLetter_, image};
    if (finished_) {
        session_.setRunBar(trackCount_ * 100, PercentText(100));
        session_.setCurrentBar(100, PercentText(100), true);
        const QString written = image ? QString::fromStdString(burner_.WrittenImage(burnLetter_.toStdString())) : QString();
        if (aborted) {
            // A cancelled burn leaves a disc of the tracks written so far; as an image it is
            // not what was asked for and goes.
            if (!written.isEmpty()) {
                QFile::remove(written);
                QFile::remove(written.left(written.size() - 4) + QStringLiteral(".bin"));
            }
            session_.setStatus(QStringLiteral("Aborted"));
            end.outcome = QStringLiteral("Aborted");
        } else if (image && written.isEmpty()) {
            // The writer said finished but no image is there: never report it as made.
            burnError(2, QStringLiteral("The disc image was not written."));
            end.failed = true;
            end.outcome = burnError_;
        } else {
            burnStage(QStringLiteral("Finished."));
            if (image) session_.appendLog(QStringLiteral("Disc image written: ") + written);
            end.burned = true;
            end.outcome = QStringLiteral("Done.");
        }
        if (image) {
            drives_.renewImageDisc();
        } else {
            burner_.OpenDrive(burnLetter_.toStdString());
        }
    } else {
        end.failed = true;
        end.outcome = burnError_.isEmpty() ? QStringLiteral("Error:The burn ended without a result.") : burnError_;
        if (burnError_.isEmpty()) burnError(-1, QStringLiteral("The burn ended without a result."));
    }
    session_.setButtons({true, true, false});
    emit burnRunning(false);
    session_.setTotal(QStringLiteral("Ready."));
    finish(end);
}

void AudioCdRun::finish(AudioCdRunEnd end) {
    if (end.failed) RunErrorFlag() = true;
    emit runFinished(end);
}

void AudioCdRun::clearTemporaryFolder() const {
    QDir folder(temporaryFolder_);
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) folder.remove(name);
}

}  // namespace quorvex
