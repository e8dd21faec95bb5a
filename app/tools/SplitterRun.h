#pragma once
// The splitter's run: one item cut into consecutive parts of equal length, each part one job of
// the converter control over the part's range, written as "1.AVI", "2.AVI", … into one folder.
// The shared parts (log, errors, clock, bars, buttons, end of the run) are its RunSession.

#include "app/tools/RunSession.h"
#include "app/tools/SplitPlan.h"

#include <QObject>
#include <QString>

namespace quorvex {

class IConversionControl;
class IToolHost;

// How a part ended: its job ran (and may have failed), it was left alone at the overwrite
// question, or it was refused because its name is the source's own file.
enum class PartEnd { JobRan, LeftAlone, Refused };

struct SplitRequest {
    int row = 0;  // the item, from 0
    SplitMode mode = SplitMode::ByParts;
    int number = 0;  // parts, or seconds per part
    QString scenarioName;
    int scenarioPosition = 0;
    // A window makes its scenario the default, as "Set as default" would; a script leaves the
    // user's default alone.
    bool rememberScenario = true;
};

class SplitterRun : public QObject {
    Q_OBJECT
public:
    SplitterRun(IToolHost& host, IConversionControl& control, QObject* parent = nullptr);

    RunSession& session() { return session_; }

    // What a window that has just loaded its lists shows: "Total (0/0)", "Ready." and the
    // list's item count in the log.
    void announce();

    // Start: checks the destination (a missing final "/" is added to `destination`, which the
    // window shows), makes the scenario the default, loads it, opens the item's source, works
    // out the parts and makes the first. False, with the reason told, when nothing started.
    bool start(QString& destination, const SplitRequest& request);
    // Abort, after asking.
    void abort() { session_.requestAbort(); }

    bool running() const { return session_.running(); }
    // The part being made, from 1.
    int partNumber() const { return part_; }
    // The output of part `part` in this run's destination.
    QString partPath(int part) const;

signals:
    // A part's job has ended, or the part was skipped; the control still holds the settings of
    // the last part whose job ran.
    void partEnded(int part, const QString& path, PartEnd end);

private:
    // Refuses a start with the message `text` and the log line `logText` (`text` when empty).
    bool refuse(const QString& text, const QString& logText = {});
    void splitNextPart();
    // The done handling of a part, made or skipped.
    void finishPart(PartEnd end);
    void onJobProgress(int percent);
    QString totalText(int part) const;

    IToolHost& host_;
    IConversionControl& control_;
    RunSession session_;
    QString destination_;
    QString source_;
    int sourceLength_ = 0;
    SplitPlan plan_;
    int part_ = 0;
    int start_ = 0;
};

}  // namespace quorvex
