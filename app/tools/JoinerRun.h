#pragma once
// The joiner's run: every item of the list is converted with the bridging scenario into an MPEG
// file in the temporary folder (Bridging), the bridging files are put together byte for byte
// into one MPEG (Joining, on a worker thread), and that file is converted with the destination
// scenario into the joined file (Converting). When asked, and the files allow it, the streams of
// the files are instead copied one after another into the joined file (one job, in Joining):
// no loss and far faster. The shared parts are its RunSession.

#include "app/tools/RunSession.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace quorvex {

class BackgroundJoin;
class IConversionControl;
class IToolHost;
class RunFolder;

enum class JoinStage { Idle, Bridging, Joining, Converting };

// The folder under a destination folder (which ends in "/") where each join makes a working
// folder of its own (RunFolder), and what the run keeps in its working folder (ending in "/").
QString JoinTempFolder(const QString& destination);
QString BridgingFilePath(const QString& workFolder, const QString& fileCell);
// The bridging files of a run's items, in list order: two items of the same File cell (from two
// folders) get two files ("clip.mp4.mpeg", "clip.mp4-2.mpeg"), never one for both.
QStringList BridgingFilePaths(const QString& workFolder, const QStringList& fileCells);
QString TempJoinedFilePath(const QString& workFolder);

// The entry a scenario list selects for `text`: from the second entry on, the first whose name
// holds the text; the second entry when none does (-1 for an empty list, 0 for a list of one).
int SelectCbo(const QStringList& entries, const QString& text);
inline constexpr char kBridgeScenarioText[] = "Joining Bridge";

// The two scenarios of a join (positions in the tools' scenario lists) and the joined file's
// name pattern.
struct JoinChoice {
    QString bridgeName;
    int bridgePosition = 0;
    QString destinationName;
    int destinationPosition = 0;
    QString joinedPattern;
    QString listName;  // for "Nothing to join."
    // The windows make the destination scenario the default; a script leaves the user's alone.
    bool setAsDefault = true;
    // A script stops a join at the end of bridging when any item could not be bridged; a window
    // goes on and says at the end which items the joined file lacks. Either way the run fails.
    bool stopOnBridgeFailure = false;
    // Join by copying the streams when every item is a whole file and the files hold the same
    // kinds of picture and sound that the destination's container can hold; the destination
    // scenario then gives only the container. Otherwise the files are bridged and converted.
    bool copyWhenPossible = false;
};

class JoinerRun : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kJoinChunkBytes = qint64{8} << 20;

    JoinerRun(IToolHost& host, IConversionControl& control, QObject* parent = nullptr);
    ~JoinerRun() override;

    RunSession& session() { return session_; }

    // "Total (0/n)", "Ready." and the item count in the log.
    void announce();
    // Join of the marked items: a missing final "/" is added to `destination`. False when
    // nothing started (fewer than two items, no working folder, or a run going).
    bool start(QString& destination, const JoinChoice& choice);
    // Abort, after asking; in Joining the copy stops after its current chunk.
    void abort();

    bool running() const { return session_.running(); }
    JoinStage stage() const { return stage_; }
    int currentItem() const { return current_; }
    int itemCount() const { return session_.items().count(); }
    // The running join's working folder (bridging files, the joined MPEG); empty between runs.
    QString workFolder() const;
    // The joined file of the last run that reached Converting.
    QString joinedFile() const { return joinedFile_; }
    // How far the final stage is at `seconds` into the joined file, in percent of the bridged
    // sources' length: the converter's own `percent` measures against the joined MPEG's header,
    // which gives only the first bridge's length. `percent` itself when nothing was bridged.
    int finalStagePercent(double seconds, int percent) const;
    // The run's last stage was Converting and it was not aborted: the end-of-job events are due.
    bool finishedConverting() const { return finishedConverting_; }

signals:
    void stageChanged(JoinStage stage);
    // The join's progress as the window shows it (about ten times a second at most): the run
    // bar's value of `maximum`.
    void joinProgress(int value, int maximum);
    // A join that was asked to copy streams does (`copying`), or re-encodes for `reason`.
    void wayChosen(bool copying, const QString& reason);

private:
    void setStage(JoinStage stage);
    void startJoinStage();
    void bridgeNextItem();
    void endBridging();
    // Decides before anything runs whether the files are copied or re-encoded (and logs why),
    // and whether the bridges keep the sources' picture. False when the destination scenario
    // cannot be read (then nothing starts).
    bool chooseJoinWay();
    void convertJoinedFile();
    void endConverting();
    void onJobProgress(int percent);
    void onJobDone();
    void onJoinProgress(const QString& file, int number, int percent);
    void onJoinDone();
    void onJoinError(int code, const QString& text);
    // The current item's bridging file is missing or incomplete.
    void noteBridgeFailed();
    QString bridgeFailureNames() const;
    // Ends the run as failed, with `line` in the log and the status.
    void failJoin(const QString& line);
    void endFailedJoin();

    IToolHost& host_;
    IConversionControl& control_;
    RunSession session_;
    std::unique_ptr<BackgroundJoin> join_;
    std::unique_ptr<RunFolder> folder_;
    JoinStage stage_ = JoinStage::Idle;
    JoinChoice choice_;
    QString destination_;
    QString joinedFile_;
    bool joinedWritten_ = false;
    bool finishedConverting_ = false;
    int current_ = 0;
    QStringList sources_;
    QStringList bridgingFiles_;
    QList<int> failedBridges_;  // positions among the run's items
    QString firstBridgeError_;  // why the first failed bridge failed, when it said so
    // The bridged sources' seconds: the joined MPEG's own length cannot be read from its
    // header (its clock restarts at every seam), so the final stage measures against this.
    int bridgedSeconds_ = 0;
    // This run copies the files' streams into the joined file (one job, stage Joining).
    bool copying_ = false;
    // Every source shows one picture size and aspect: the bridges keep it.
    bool samePicture_ = false;
    int copiedSeconds_ = 0;
};

}  // namespace quorvex
