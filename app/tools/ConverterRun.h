#pragma once
// The converter's run over the current list: every item, in list order, with one scenario into
// one destination folder, one job at a time. The shared parts (log, errors, clock, bars,
// buttons) are its RunSession, which the window binds to.

#include "app/common/ClaimedNames.h"
#include "app/tools/RunSession.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace quorvex {

class IConversionControl;
class IToolHost;

class ConverterRun : public QObject {
    Q_OBJECT
public:
    ConverterRun(IToolHost& host, IConversionControl& control, QObject* parent = nullptr);

    RunSession& session() { return session_; }

    // What a window that has just loaded its lists shows: "Total (0/n)", "Ready." and the item
    // count in the log.
    void announce();

    // Start: checks the destination (a missing final "/" is added to `destination`, which the
    // window shows), makes the scenario at `scenarioPosition` of the tool's list the default,
    // loads it and converts the first item. False when nothing started.
    bool start(QString& destination, const QString& scenarioName, int scenarioPosition);
    // Abort, after asking.
    void abort() { session_.requestAbort(); }

    bool running() const { return session_.running(); }
    // Position of the item being converted, from 1.
    int currentItem() const { return current_; }
    int itemCount() const;

private:
    void convertNextItem();
    // The done handling of an item; `jobRan` is false for a skipped or unreadable item.
    void finishItem(bool jobRan);
    void onJobProgress(int percent);
    void onJobFailed(int code);
    void onJobDone();

    IToolHost& host_;
    IConversionControl& control_;
    RunSession session_;
    QString destination_;
    int current_ = 0;
    // The outputs named so far and the files read, so no output replaces another or a source.
    ClaimedNames claimed_;
    QStringList sources_;
};

}  // namespace quorvex
