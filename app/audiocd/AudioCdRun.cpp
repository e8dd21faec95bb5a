#include "app/audiocd/AudioCdRun.h"

#include "app/audiocd/AudioCdDiscText.h"
#include "app/audiocd/AudioCdTexts.h"
#include "app/common/TimeText.h"
#include "app/scenarios/ScenarioLoudness.h"
#include "app/tools/ConversionControl.h"
#include "app/tools/RunFolder.h"
#include "app/tools/RunTexts.h"
#include "app/tools/ToolHost.h"
#include "burner/control/cAudioBurner.h"
#include "platform/dialogs/UserDialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace quorvex {

namespace {

// Bytes of a disc's capacity per second of CD audio: 75 sectors of 2048 bytes.
constexpr double kCapacityBytesPerSecond = 75.0 * 2048.0;

}  // namespace

qint64 AudioCdItemSeconds(const ItemRow& item) {
    const qint64 whole = TimeStringToSeconds(item.cell(ItemColumn::Time));
    if (item.cell(ItemColumn::RangeAll) != QLatin1String("0") || item.cell(ItemColumn::RangeStartTime).isEmpty())
        return whole;
    const qint64 start = item.cell(ItemColumn::RangeStartTime).toLongLong();
    const qint64 length = item.cell(ItemColumn::RangeLengthTime).toLongLong();
    const qint64 left = whole > 0 ? qMax<qint64>(0, whole - start) : length;
    return length > 0 ? qMin(length, left) : left;
}

// The burner's events arrive on the burn's thread; each is handed to the run's thread in the
// order it came. Progress is folded: only the newest value waits to be shown.
class AudioCdRun::BurnerEvents final : public tavrin::cAudioBurnerEvents {
public:
    explicit BurnerEvents(AudioCdRun& run) : run_(run) {}
    void BurnProgress(std::int16_t percent, std::int16_t track) override {
        percent_ = percent;
        track_ = track;
        if (progressWaiting_.exchange(true)) return;
        post([this] {
            progressWaiting_ = false;
            run_.burnProgress(percent_, track_);
        });
    }
    void StartCaching() override { stage(QStringLiteral("Caching track...")); }
    void StartWriting() override { stage(QStringLiteral("Writing track...")); }
    void ClosingTrack(std::int16_t) override { stage(QStringLiteral("Closing track...")); }
    void ClosingSession() override { stage(QStringLiteral("Closing session...")); }
    void Finished() override {
        post([this] { run_.burnFinished(); });
    }
    // A track under the disc's four-second minimum is padded with silence; a track read with a
    // repair (an unfinished WAV) says so. Both go to the run's log as the burner words them.
    void TrackPadded(std::int16_t track, std::int32_t milliseconds) override {
        log(QString::fromStdString(tavrin::cAudioBurner::TrackPaddedText(track, milliseconds)));
    }
    void TrackWarning(std::int16_t, const std::string& text) override { log(QString::fromStdString(text)); }
    void Error(std::int32_t number, const std::string& description) override {
        post([this, number, text = QString::fromStdString(description)] { run_.burnError(number, text); });
    }
    void StartVerifying() override { stage(QStringLiteral("Verifying the disc...")); }
    void VerifyProgress(std::int16_t percent, std::int16_t track) override {
        verifyPercent_ = percent;
        verifyTrack_ = track;
        if (verifyWaiting_.exchange(true)) return;
        post([this] {
            verifyWaiting_ = false;
            run_.verifyProgress(verifyPercent_, verifyTrack_);
        });
    }
    void Verified(const std::string& text) override {
        post([this, text = QString::fromStdString(text)] { run_.burnVerified(text); });
    }
    void Simulated(const std::string& text) override {
        post([this, text = QString::fromStdString(text)] { run_.burnSimulated(text); });
    }

private:
    void stage(const QString& text) {
        post([this, text] { run_.burnStage(text); });
    }
    void log(const QString& text) {
        post([this, text] { run_.session_.appendLog(text); });
    }
    template <typename F>
    void post(F f) {
        QMetaObject::invokeMethod(&run_, std::move(f), Qt::QueuedConnection);
    }

    AudioCdRun& run_;
    std::atomic<int> percent_{0};
    std::atomic<int> track_{0};
    std::atomic<bool> progressWaiting_{false};
    std::atomic<int> verifyPercent_{0};
    std::atomic<int> verifyTrack_{0};
    std::atomic<bool> verifyWaiting_{false};
};

AudioCdRun::AudioCdRun(IToolHost& host, IConversionControl& control, tavrin::cAudioBurner& burner,
                       AudioCdDrives& drives, QString workParent, QObject* parent)
    : QObject(parent),
      host_(host),
      control_(control),
      burner_(burner),
      drives_(drives),
      workParent_(std::move(workParent)),
      session_(host, control),
      loop_(session_, control),
      events_(std::make_unique<BurnerEvents>(*this)) {
    burner_.SetListener(events_.get());
    // The burn runs on a thread of its own: nothing may run the window's events from it.
    burner_.SetMessagePump(nullptr);
    connect(&session_, &RunSession::runEnded, this, &AudioCdRun::onConversionEnded);
    // The burn's results go to the items after the conversions' end.
    session_.setReleaseItemsAtEnd(false);
}

AudioCdRun::~AudioCdRun() {
    if (burnThread_.joinable()) {
        burner_.Cancel();
        burnThread_.join();
        // The program is closing mid-burn: an image cut short is not a disc anyone asked for.
        if (!finished_ && burnTarget_.drive.imageFile) discardWrittenImage();
    }
    burner_.SetListener(nullptr);
}

void AudioCdRun::discardWrittenImage() {
    const QString written = QString::fromStdString(burner_.WrittenImage(burnLetter_.toStdString()));
    if (written.isEmpty()) return;
    QFile::remove(written);
    QFile::remove(written.left(written.size() - 4) + QStringLiteral(".bin"));
}

QString AudioCdRun::workFolder() const { return folder_ ? folder_->path() : QString(); }

QString AudioCdRun::wavPath(const RunItem& item) const {
    // The item's position keeps two items of one name apart in the run's folder.
    return WavPathOf(workFolder() + QString::number(item.position) + QLatin1Char('-'), item.cell(ItemColumn::File));
}

void AudioCdRun::announce() { session_.announce(); }

QString AudioCdRun::preflight(const BurnTarget& target, const RunItems& items) {
    if (target.drive.imageFile) drives_.renewImageDisc();
    const QString letter = drives_.letterOf(target.drive);
    const DiscFacts disc = drives_.disc(letter);
    if (!disc.ready) return disc.state;
    qint64 seconds = 0;
    for (const RunItem& item : items.items) seconds += AudioCdItemSeconds(item.row);
    if (disc.capacityBytes > 0 && seconds > disc.capacityBytes / kCapacityBytesPerSecond)
        return QStringLiteral("Data is to big (more then 80 min). Please remove some tracks.");
    return {};
}

bool AudioCdRun::start() {
    if (busy()) return false;
    RunItems items = session_.takeItems(MarkedItems(host_.items()));
    if (!session_.hasItemsToRun(items)) return false;
    burnTarget_ = target_ ? target_() : BurnTarget{};
    listName_ = host_.listName();
    // Nothing is converted for a disc that cannot take it.
    const QString refusal = preflight(burnTarget_, items);
    if (!refusal.isEmpty()) {
        session_.appendLog(refusal);
        session_.setStatus(refusal);
        session_.dialogs().message(refusal, MessageButtons::Ok, MessageIcon::Information);
        return false;
    }
    folder_ = RunFolder::Create(workParent_);
    if (!folder_) {
        const QString text = QStringLiteral("Cannot create a working folder in ") + workParent_;
        session_.appendLog(text);
        session_.dialogs().message(text, MessageButtons::Ok, MessageIcon::Information);
        return false;
    }
    session_.setItems(std::move(items));
    session_.beginRun();
    writeCdAudioSettings(control_);
    ItemJobLoop::Jobs jobs;
    jobs.formatCode = QStringLiteral("wav");
    jobs.configure = [this](IConversionControl& control) { writeCdAudioSettings(control); };
    jobs.output = [this](const RunItem& item) { return wavPath(item); };
    // The WAV files are the run's own, in a folder nobody else writes to.
    jobs.askOverwrite = false;
    // The item is done only when it is on the disc.
    jobs.doneText = QStringLiteral("Converted.");
    loop_.start(std::move(jobs));
    return true;
}

void AudioCdRun::writeCdAudioSettings(IConversionControl& control) const {
    // CD audio: a WAV file with no picture, 44 100 Hz, stereo.
    control.SetOutputFormatIndex(13);
    control.SetVideoCodecIndex(2);
    control.SetVideoResolutionIndex(1);
    control.SetVideoRateIndex(1);
    control.SetVideoAspectIndex(1);
    control.SetVideoFpsIndex(1);
    control.SetAudioCodecIndex(1);
    control.SetAudioRateIndex(1);
    control.SetAudioSampleRateValue(44100);
    control.SetAudioChannelCount(2);
    control.SetLoudness(sameLoudness_, kMusicLoudnessTarget);
}

void AudioCdRun::abort() {
    if (converting()) {
        session_.requestAbort();
        return;
    }
    if (!burning_ || session_.aborted() || !session_.askAbort()) return;
    // The burn may have ended while the question was open.
    if (!burning_) return;
    session_.setAborted();
    session_.appendLog(QStringLiteral("Aborted"));
    burner_.Cancel();
}

void AudioCdRun::onConversionEnded(bool aborted) {
    session_.setStatus(aborted ? QStringLiteral("Aborted") : QStringLiteral("Ready."));
    if (aborted) {
        folder_.reset();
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
    trackItems_.clear();
    const RunItems& items = session_.items();
    for (int index = 0; index < items.count(); ++index) {
        const RunItem& item = items.at(index);
        const QString path = wavPath(item);
        if (loop_.failed(index) || !QFileInfo::exists(path)) {
            session_.appendLog(QStringLiteral("Left out of the disc: ") + item.cell(ItemColumn::File) +
                               QStringLiteral(" (no sound converted)"));
            session_.markItem(index, QStringLiteral("Not burned."));
            continue;
        }
        if (!burner_.AddFile(path.toStdString())) {
            session_.appendLog(QStringLiteral("Cannot add ") + path);
            continue;
        }
        trackItems_.push_back(index);
    }
    return burner_.TrackCount();
}

void AudioCdRun::setDiscLayout() {
    burner_.DiscAtOnce(true, pauseSeconds_ * 1000);
    QList<AudioCdTrackTags> tags;
    for (int index : trackItems_) {
        const RunItem& item = session_.items().at(index);
        tags.push_back({item.cell(ItemColumn::TagTitle), item.cell(ItemColumn::TagAuth)});
    }
    const AudioCdDiscText text = DiscTextOf(listName_, tags);
    burner_.ClearCdText();
    burner_.SetCdText(text.title.toStdString(), text.performer.toStdString());
    for (int t = 0; t < text.trackTitles.size() && t < 99; ++t)
        burner_.SetTrackCdText(static_cast<std::int16_t>(t + 1), text.trackTitles.at(t).toStdString(),
                               text.trackPerformers.at(t).toStdString());
}

void AudioCdRun::burn() {
    burnPending_ = false;
    trackCount_ = addTracks();
    setDiscLayout();
    if (trackCount_ <= 0) {
        const QString text = QStringLiteral("Nothing to burn.");
        session_.appendLog(text);
        session_.setButtons({true, true, false});
        folder_.reset();
        session_.dialogs().message(text, MessageButtons::Ok, MessageIcon::Information);
        finish({false, false, true, text, {}, false});
        return;
    }
    if (burnTarget_.drive.imageFile) drives_.renewImageDisc();
    burnLetter_ = drives_.letterOf(burnTarget_.drive);
    finished_ = false;
    burnError_.clear();
    lastTrack_ = 0;
    session_.setRunMaximum(trackCount_ * 100);
    session_.setRunBar(0, PercentText(0));
    session_.setCurrentBar(0, PercentText(0), true);
    burner_.Decode(true);
    burner_.Simulate(simulate_);
    burner_.Verify(verify_);
    simulatedText_.clear();
    verifiedText_.clear();
    burning_ = true;
    emit burnRunning(true);
    // Abort stays on during the burn: a burn that goes wrong can still be stopped.
    session_.setButtons({false, false, true});
    session_.setTotal(QStringLiteral("Burning... please wait."));
    session_.appendLog((simulate_ ? QStringLiteral("Simulating a burn (a test write: nothing is burned) to ")
                                  : QStringLiteral("Burning to ")) +
                       (burnTarget_.drive.imageFile ? drives_.imagePath() : burnTarget_.drive.text) +
                       QStringLiteral("..."));
    burnClock_.start();
    // The writer must be fed without pause: the burn never waits for this thread, whatever
    // question or window is open here. Its end is handed back after its last event.
    burnThread_ = std::thread([this, letter = burnLetter_.toStdString(), speed = burnTarget_.speed] {
        burner_.Burn(letter, speed);
        QMetaObject::invokeMethod(
            this, [this] { endBurn(); }, Qt::QueuedConnection);
    });
}

void AudioCdRun::burnStage(const QString& text) {
    session_.appendLog(text);
    session_.setStatus(text);
}

void AudioCdRun::burnProgress(int percent, int track) {
    if (!burning_) return;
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

void AudioCdRun::verifyProgress(int percent, int track) {
    if (!burning_) return;
    session_.setCurrentBar(percent, PercentText(percent));
    session_.setStatus(QStringLiteral("Verifying track ") + QString::number(track) + QLatin1Char('/') +
                       QString::number(trackCount_));
}

void AudioCdRun::burnSimulated(const QString& text) { simulatedText_ = text; }
void AudioCdRun::burnVerified(const QString& text) { verifiedText_ = text; }

void AudioCdRun::burnError(int number, const QString& description) {
    const QString text =
        QStringLiteral("Error:") + description + QLatin1Char('(') + QString::number(number) + QLatin1Char(')');
    session_.appendLog(text);
    session_.setStatus(text);
    burnError_ = text;
}

void AudioCdRun::markBurnedItems(const QString& text) {
    for (const int index : trackItems_) session_.markItem(index, text);
}

void AudioCdRun::endBurn() {
    if (burnThread_.joinable()) burnThread_.join();
    burning_ = false;
    emit timeLeftChanged(TimeLeftText(0));
    const bool aborted = session_.aborted();
    const bool image = burnTarget_.drive.imageFile;
    AudioCdRunEnd end{aborted, false, false, {}, burnLetter_, image};
    const bool simulated = !simulatedText_.isEmpty();
    end.simulated = simulated;
    if (finished_ && !aborted) {
        // A test write makes no image: the one the drive names is an earlier burn's.
        const QString written =
            image && !simulated ? QString::fromStdString(burner_.WrittenImage(burnLetter_.toStdString())) : QString();
        if (image && !simulated && written.isEmpty()) {
            // The writer said finished but no image is there: never report it as made.
            burnError(2, QStringLiteral("The disc image was not written."));
            end.failed = true;
            end.outcome = burnError_;
        } else {
            session_.setRunBar(trackCount_ * 100, PercentText(100));
            session_.setCurrentBar(100, PercentText(100), true);
            burnStage(simulated                 ? simulatedText_
                      : verifiedText_.isEmpty() ? QStringLiteral("Finished.")
                                                : QStringLiteral("Finished. ") + verifiedText_);
            if (!written.isEmpty()) session_.appendLog(QStringLiteral("Disc image written: ") + written);
            end.burned = true;
            end.outcome = simulated ? QStringLiteral("Simulated: nothing was burned.") : QStringLiteral("Done.");
        }
    } else if (aborted) {
        // A cancelled burn leaves a disc of the tracks written so far; as an image it is not what
        // was asked for and goes. The bars stay where the burn stopped.
        if (image) discardWrittenImage();
        session_.setStatus(QStringLiteral("Aborted"));
        end.outcome = QStringLiteral("Aborted");
    } else {
        end.failed = true;
        if (burnError_.isEmpty()) burnError(-1, QStringLiteral("The burn ended without a result."));
        end.outcome = burnError_;
    }
    if (end.burned || (finished_ && !aborted)) {
        if (image) {
            drives_.renewImageDisc();
        } else if (!simulated) {
            // The blank disc of a test write stays in for the real burn.
            burner_.OpenDrive(burnLetter_.toStdString());
        }
    } else if (image) {
        drives_.renewImageDisc();
    }
    markBurnedItems(end.burned ? (simulated ? QStringLiteral("Simulated.") : QStringLiteral("Done."))
                    : aborted  ? QStringLiteral("Aborted.")
                               : QStringLiteral("Not burned."));
    // The WAV files have served: the run's folder goes, whatever the burn's end.
    folder_.reset();
    session_.setButtons({true, true, false});
    emit burnRunning(false);
    session_.setTotal(QStringLiteral("Ready."));
    finish(end);
}

void AudioCdRun::finish(AudioCdRunEnd end) {
    if (end.failed) session_.noteFailure(end.outcome);
    session_.releaseItems();
    emit runFinished(end);
}

}  // namespace quorvex
