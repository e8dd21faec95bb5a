#pragma once
// The audio CD tool's run: first the sound of every marked item into a WAV file (44 100 Hz,
// stereo) in a working folder of the run's own, over the shared item loop (one item at a time
// or several at once); then one burn of those files, one track per item in list order, on a thread of its
// own, its events handed to this thread. An item whose conversion failed is left out of the
// disc with a log line rather than burned as a hole. Start refuses at once, converting
// nothing, when the chosen drive's disc cannot take the burn.

#include "app/audiocd/AudioCdDrives.h"
#include "app/tools/ItemJobLoop.h"
#include "app/tools/RunSession.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace tavrin {
class cAudioBurner;
}

namespace quorvex {

class IConversionControl;
class IToolHost;
class RunFolder;

// Where the burn goes, read from the drive panel at Start.
struct BurnTarget {
    DriveChoice drive;
    int speed = 0;  // kilobytes per second; 65535 the drive's fastest
};

// How a whole run (both stages) ended.
struct AudioCdRunEnd {
    bool aborted = false;
    bool burned = false;  // Finished and not aborted: the end-of-job events are due
    bool failed = false;
    QString outcome;  // "Done.", "Aborted", "Nothing to burn." or the error line
    QString letter;   // the drive burned, for "Open the CD door"
    bool imageFile = false;
    // The burn was a test write: it went through, and nothing is on the disc.
    bool simulated = false;
};

// The seconds of CD audio an item gives: its range's length when a range trims it, else its
// time.
qint64 AudioCdItemSeconds(const ItemRow& item);

class AudioCdRun : public QObject {
    Q_OBJECT
public:
    AudioCdRun(IToolHost& host, IConversionControl& control, tavrin::cAudioBurner& burner, AudioCdDrives& drives,
               QString workParent, QObject* parent = nullptr);
    // A burn still going is cancelled and waited for: its thread never outlives the run.
    ~AudioCdRun() override;

    RunSession& session() { return session_; }
    // The folder under which each run makes its own working folder ("tmpcd/").
    const QString& workParent() const { return workParent_; }
    // The running run's working folder (the WAV files); empty between runs.
    QString workFolder() const;

    // The drive and speed chosen, read at Start.
    void setTargetSource(std::function<BurnTarget()> source) { target_ = std::move(source); }

    // "Total (0/n)", "Ready." and the item count in the log.
    void announce();
    // "Same loudness for every track": every track is brought to one loudness (music's target)
    // with its own gain, true peaks at most -1 dBTP, so the disc plays at one level. Read at Start.
    void setSameLoudness(bool on) { sameLoudness_ = on; }
    // "Simulate": the burn is a test write, the disc stays blank. "Verify after burning": every
    // track is read back and compared once the disc is burned. Read at Start.
    void setSimulate(bool on) { simulate_ = on; }
    void setVerify(bool on) { verify_ = on; }
    // "Pause between tracks", 0 to 2 seconds: the disc is written at once with that pause when
    // the drive offers it (track at once with two seconds otherwise, which the log says), with
    // CD-TEXT from the list's name and the items' tags (AudioCdDiscText.h). Read at Start.
    void setPauseSeconds(int seconds) { pauseSeconds_ = qBound(0, seconds, 2); }

    // Start: refuses (with the drive panel's message) a disc that cannot take the burn, then
    // converts the first item; the burn follows the last. False when nothing started.
    bool start();
    // Abort, after asking: stops the conversion, or cancels the burn (which ends with the
    // burner's own event).
    void abort();

    bool converting() const { return session_.running(); }
    bool burning() const { return burning_; }
    bool busy() const { return converting() || burning_ || burnPending_; }
    // Position of the item being converted, from 1.
    int currentItem() const { return loop_.current(); }
    // Where the controls of items converting beside the first come from (see ItemJobLoop).
    ItemJobLoop& loop() { return loop_; }

signals:
    // The drive controls are off while a burn runs.
    void burnRunning(bool running);
    void timeLeftChanged(const QString& text);
    void runFinished(const AudioCdRunEnd& end);

private:
    class BurnerEvents;

    QString wavPath(const RunItem& item) const;
    // The run's settings of every item's job: CD audio in a WAV file.
    void writeCdAudioSettings(IConversionControl& control) const;
    // Why the target cannot take the items; empty when it can.
    QString preflight(const BurnTarget& target, const RunItems& items);
    void onConversionEnded(bool aborted);
    // The items' cells once the burn is over: what was burned says so, nothing else does.
    void markBurnedItems(const QString& text);

    void burn();
    int addTracks();
    // Disc at once with the chosen pause, and the CD-TEXT of the tracks added.
    void setDiscLayout();
    // Removes the image file (CUE and BIN) the last burn wrote, if any.
    void discardWrittenImage();
    void endBurn();
    void finish(AudioCdRunEnd end);

    // burner events, on this thread
    void burnStage(const QString& text);
    void burnProgress(int percent, int track);
    void burnFinished();
    void burnError(int number, const QString& description);
    void verifyProgress(int percent, int track);
    void burnSimulated(const QString& text);
    void burnVerified(const QString& text);

    IToolHost& host_;
    IConversionControl& control_;
    tavrin::cAudioBurner& burner_;
    AudioCdDrives& drives_;
    QString workParent_;
    RunSession session_;
    ItemJobLoop loop_;
    std::unique_ptr<BurnerEvents> events_;
    std::function<BurnTarget()> target_;
    std::unique_ptr<RunFolder> folder_;

    bool burnPending_ = false;
    bool sameLoudness_ = false;
    bool simulate_ = false;
    bool verify_ = false;
    // What the burner said of the burn's end, in its words: a test write, a disc read back whole.
    QString simulatedText_;
    QString verifiedText_;
    int pauseSeconds_ = 2;
    QString listName_;  // at Start: the album's title
    bool burning_ = false;
    std::thread burnThread_;
    BurnTarget burnTarget_;
    QString burnLetter_;
    // The run's item of each track, in track order.
    std::vector<int> trackItems_;
    int trackCount_ = 0;
    int lastTrack_ = 0;
    bool finished_ = false;
    QString burnError_;
    QElapsedTimer burnClock_;
};

}  // namespace quorvex
