#pragma once
// The audio CD tool's run: first the sound of every item into a WAV file (44 100 Hz, stereo) in
// the temporary folder, one conversion job at a time over a RunSession; then one burn of those
// files, one track per item in list order, reported by the burner's events. An item whose
// conversion failed is left out of the disc with a log line rather than burned as a hole.

#include "app/audiocd/AudioCdDrives.h"
#include "app/tools/RunSession.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

namespace tavrin {
class cAudioBurner;
}

namespace quorvex {

class IConversionControl;
class IToolHost;

// Where the burn goes, read from the drive panel when the burn begins.
struct BurnTarget {
    DriveChoice drive;
    int speed = 0;  // kilobytes per second; 65535 the drive's fastest
};

// How a whole run (both stages) ended.
struct AudioCdRunEnd {
    bool aborted = false;
    bool burned = false;  // Finished and not aborted: the end-of-job events are due
    bool failed = false;
    QString outcome;      // "Done.", "Aborted", "Nothing to burn." or the error line
    QString letter;       // the drive burned, for "Open the CD door"
    bool imageFile = false;
};

class AudioCdRun : public QObject {
    Q_OBJECT
public:
    AudioCdRun(IToolHost& host, IConversionControl& control, tavrin::cAudioBurner& burner,
               AudioCdDrives& drives, QString temporaryFolder, QObject* parent = nullptr);
    ~AudioCdRun() override;

    RunSession& session() { return session_; }
    const QString& temporaryFolder() const { return temporaryFolder_; }

    // The drive and speed chosen when the burn begins.
    void setTargetSource(std::function<BurnTarget()> source) { target_ = std::move(source); }

    // "Total (0/n)", "Ready." and the item count in the log.
    void announce();
    // "Same loudness for every track": every track is brought to one loudness (music's target)
    // with its own gain, true peaks at most -1 dBTP, so the disc plays at one level. Read at Start.
    void setSameLoudness(bool on) { sameLoudness_ = on; }

    // Start: converts the first item; the burn follows the last. False when a stage runs.
    bool start();
    // Abort, after asking: stops the conversion, or cancels the burn (which ends with the
    // burner's own event).
    void abort();

    bool converting() const { return session_.running(); }
    bool burning() const { return burning_; }
    bool busy() const { return converting() || burning_ || burnPending_; }
    // Position of the item being converted, from 1.
    int currentItem() const { return current_; }

    // Removes every file of the temporary folder (the WAV files).
    void clearTemporaryFolder() const;

signals:
    // The drive controls are off while a burn runs.
    void burnRunning(bool running);
    void timeLeftChanged(const QString& text);
    void runFinished(const AudioCdRunEnd& end);

private:
    class BurnerEvents;

    int itemCount() const;
    QString wavPath(int row) const;
    void convertNextItem();
    void finishItem(bool jobRan);
    void onJobProgress(int percent);
    void onJobFailed(int code);
    void onJobDone();
    void onConversionEnded(bool aborted);
    void itemFailed(int row);

    void burn();
    int addTracks();
    void endBurn();
    void finish(AudioCdRunEnd end);

    // burner events
    void burnStage(const QString& text);
    void burnProgress(int percent, int track);
    void burnFinished();
    void burnError(int number, const QString& description);

    IToolHost& host_;
    IConversionControl& control_;
    tavrin::cAudioBurner& burner_;
    AudioCdDrives& drives_;
    QString temporaryFolder_;
    RunSession session_;
    std::unique_ptr<BurnerEvents> events_;
    std::function<BurnTarget()> target_;

    int current_ = 0;
    QSet<int> failedRows_;

    bool burnPending_ = false;
    bool sameLoudness_ = false;
    bool burning_ = false;
    BurnTarget burnTarget_;
    QString burnLetter_;
    int trackCount_ = 0;
    int lastTrack_ = 0;
    bool finished_ = false;
    QString burnError_;
    QElapsedTimer burnClock_;
};

}  // namespace quorvex
