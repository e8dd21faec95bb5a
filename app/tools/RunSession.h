#pragma once
// What every tool run (converter, joiner, splitter, audio CD) shares around its own item loop:
// the binding to the converter control's events, the log, the error handling with its
// once-per-run message and last_error.txt, the abort flag and question, the one-second clock
// with the time left, the overwrite question, the bars and captions (published at most about
// ten times a second) and the state of the Start / Exit / Abort buttons. The window shows what
// the signals say; the item loop listens to jobProgress / jobFailed / jobDone.

#include "app/scenarios/OutputNames.h"
#include "app/tools/ProgressThrottle.h"
#include "app/tools/RunItems.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace quorvex {

class IConversionControl;
class IToolHost;
class IUserDialogs;

// The two progress bars and the frame rate label, as the window shows them.
struct RunBars {
    int current = 0;
    QString currentText = QStringLiteral("0 %");
    int run = 0;
    int runMaximum = 100;
    QString runText = QStringLiteral("0 %");
    QString fps = QStringLiteral("FPS:0");
};

struct RunButtons {
    bool start = true;
    bool exit = true;
    bool abort = false;
};

class RunSession : public QObject {
    Q_OBJECT
public:
    RunSession(IToolHost& host, IConversionControl& control, QObject* parent = nullptr);
    // A window closed after Abort, before the stopped job reported its end, still gives the
    // host back its Convert command and caption.
    ~RunSession() override;

    IToolHost& host() { return host_; }
    IConversionControl& control() { return control_; }
    // Where the run's questions and messages go: the host's, until the window gives its own.
    IUserDialogs& dialogs() { return *dialogs_; }
    void setDialogs(IUserDialogs& dialogs) { dialogs_ = &dialogs; }

    // The run's own copy of its items (taken at Start) and the list they came from.
    void setItems(RunItems items);
    const RunItems& items() const { return items_; }
    const RunItem& item(int index) const { return items_.at(index); }
    // Takes the items of the host's current list for a run (see RunItems). Items whose file was
    // missing at the list's last look are left out, each with a log line.
    RunItems takeItems(std::vector<RunItem> items);
    // The tool's name in the program's log ("Video Converter"); the window sets it.
    void setToolTitle(const QString& title) { toolTitle_ = title; }
    const QString& toolTitle() const { return toolTitle_; }
    // The run no longer reports to its items' list (the host may then write that list's file).
    // endRun does it, unless the run reports on after it (a burn after its conversions).
    void releaseItems();
    void setReleaseItemsAtEnd(bool release) { releaseItemsAtEnd_ = release; }
    // False, after saying so, for a run that would have no item (none of the list is marked).
    bool hasItemsToRun(const RunItems& items);

    // Clears the message-shown mark, the failure and the abort flag; disables Start, Exit and
    // the host's Convert command, enables Abort and hides the error link. A run of several
    // stages begins each later stage with newRun false: the error message stays shown once.
    void beginRun(bool newRun = true);
    // The end of a run: clock stopped, time left zero, " - Done." unless aborted or failed,
    // buttons and host back to idle, status "Ready" or "Aborted". Emits runEnded.
    void endRun();
    // The first part of endRun, for the end of a stage that another stage follows: clock
    // stopped, time left zero, the window restored, " - Done." unless aborted or failed.
    void endStage();
    bool running() const { return running_; }

    bool aborted() const { return aborted_; }
    void setAborted() { aborted_ = true; }
    // Asks "Abort operation?"; on yes stops the job, logs it and enables Exit. The job's done
    // event ends the run.
    void requestAbort();
    // The abort question alone, for a stage that stops its work another way (a burn).
    bool askAbort();

    // Prepares and starts the control's job with the clock running; logs `logText` first.
    void startJob(int sourceLengthSeconds, const QString& logText = QStringLiteral(" - Start convert..."));
    // As startJob, the job joining `sources` without re-encoding.
    void startStreamJoin(int lengthSeconds, const QStringList& sources, const QString& logText);
    bool jobRunning() const { return jobRunning_; }
    // After a job (or a skipped one): clock stopped, time left zero; with checkOutput an empty
    // OutputFileName counts as a failure; " - Success." unless aborted or failed.
    void finishJob(bool checkOutput);
    // The end of one job of `control` among several running at once: finishJob without the
    // clock, which measures the whole run.
    void endJobOf(IConversionControl& control, bool checkOutput);

    // For a loop that runs several jobs at once on controls of its own, whose events the session
    // does not see: one clock for the whole run, `length` and the positions in any one unit.
    void startRunClock(int length);
    void setRunPosition(double position, double framesPerSecond);
    // The shared handling of an error event of such a job (failure, log, last_error.txt, the
    // message once per run comes with showJobErrorMessage); false for an error the runs do not
    // count.
    bool reportJobError(int code, const QString& text);
    // The message of a run's first error; later errors are only logged.
    void showJobErrorMessage(int code, const QString& text);
    // Lines a loop keeps back to write later with appendLogLine (an item's lines after those of
    // the items before it): the router returns true for a line it took.
    void setLogRouter(std::function<bool(const QString& line)> router) { logRouter_ = std::move(router); }
    void appendLogLine(const QString& line) { emit logLine(line); }

    void appendLog(const QString& text);
    // Buttons of a stage that runs after the session's jobs (a burn).
    void setButtons(RunButtons buttons);
    void setStatus(const QString& text);
    // A job of the run failed: the run has failed, and the line is kept for its outcome.
    void noteFailure(const QString& line);
    // This run's own failure mark (a job failed): set by noteFailure, cleared by beginRun.
    // While it is set no success lines are logged and the end-of-job events keep the computer on.
    bool failed() const { return failed_; }
    // How the run ended, in a word or the last failure: "Done.", "Aborted" or the error line.
    QString outcome() const;
    void setTotal(const QString& text);
    // "Total (item/n)" for the run's n items.
    QString totalText(int item) const;
    // What a window that has just loaded its lists shows: "Total (0/n)", "Ready." and the count
    // of marked items in the log.
    void announce();
    // Marks the progress cell of the run's item `index` (from 0) with a text; a percent not yet
    // shown for that item is dropped.
    void markItem(int index, const QString& text);
    // An item's percent in its progress cell, published with the bars.
    void showItemPercent(int index, int percent);

    void setCurrentBar(int value, const QString& text, bool immediately = false);
    void setRunBar(int value, const QString& text, bool immediately = false);
    void setRunMaximum(int maximum);
    const RunBars& bars() const { return bars_; }
    // "(" run bar text ") " and the application title.
    QString caption() const;

    // The start of the run's item `index` (from 0): the total text, "Preparing..." in the status
    // and the item's cell, the item bar at 0.
    void prepareItem(int index, const QString& totalText);
    // Logs " - Opening " and the source's file name and opens it in the control. When it cannot
    // be read: the log line naming the file, the run's failure and the item's cell "Conversion
    // Error"; false. The batch goes on: the message naming every such file comes once, when
    // the run ends. The file name goes to `sourceName`.
    bool openItemSource(int index, const QString& source, QString& sourceName);
    // The same with another control than the session's (a job running beside others).
    bool openItemSource(int index, const QString& source, QString& sourceName, IConversionControl& control);

    // The overwrite question before writing `path`.
    OverwriteChoice askOverwrite(const QString& path);

    // The path of last_error.txt in the application folder.
    QString lastErrorPath() const;

    qint64 elapsedSeconds() const { return elapsed_; }
    double lastPosition() const { return lastPosition_; }

signals:
    void logLine(const QString& line);
    void statusChanged(const QString& text);
    void totalChanged(const QString& text);
    void barsChanged(const RunBars& bars);
    void captionChanged(const QString& caption);
    void timeLeftChanged(const QString& text);
    void errorLinkVisible(bool visible);
    void buttonsChanged(const RunButtons& buttons);
    void restoreWindow();
    void runEnded(bool aborted);
    // The user confirmed Abort; the session's own job is already told to stop.
    void abortRequested();

    // For the item loop: a job's percent (never 0), its failure (after the shared handling) and
    // its end.
    void jobProgress(int percent);
    void jobFailed(int code, const QString& text);
    void jobDone();

private:
    // The clock, the log line and the job mark of a job about to start.
    void beginJob(int sourceLengthSeconds, const QString& logText);
    void onProgress(int percent, double seconds, double framesPerSecond);
    void onError(int code, const QString& text);
    void onDone();
    void tick();
    void stopClock();
    void publishProgress();
    void tellUnopenedSources();
    QString lastFailure_;
    QString toolTitle_ = QStringLiteral("Run");

    IToolHost& host_;
    IConversionControl& control_;
    IUserDialogs* dialogs_;
    RunItems items_;
    QStringList unopened_;
    bool failed_ = false;
    bool jobFileSystemError_ = false;  // the current job could not read or write a file
    bool releaseItemsAtEnd_ = true;
    ProgressThrottle throttle_;
    QTimer clock_;
    RunBars bars_;
    // Percents not yet shown, by item: several items may run at once.
    QMap<int, int> pendingPercents_;
    std::function<bool(const QString&)> logRouter_;
    bool running_ = false;
    bool jobRunning_ = false;
    bool aborted_ = false;
    bool messageShown_ = false;
    int sourceLength_ = 0;
    double lastPosition_ = 0;
    qint64 elapsed_ = 0;
};

}  // namespace quorvex
