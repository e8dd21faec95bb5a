#pragma once
// The converter's run over the marked items of the current list, in list order, with one
// scenario into one destination folder, one item at a time or several at once (the "Convert at once" option).
// It works on its own copy of the items
// and sends their results back by identity. The shared parts (log, errors, clock, bars,
// buttons) are its RunSession, which the window binds to; the item loop is ItemJobLoop.

#include "app/common/ClaimedNames.h"
#include "app/tools/ItemJobLoop.h"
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
    // loads it and converts the first marked item. False when nothing started.
    bool start(QString& destination, const QString& scenarioName, int scenarioPosition);
    // Abort, after asking.
    void abort() { session_.requestAbort(); }

    bool running() const { return session_.running(); }
    // Where the controls of items converting beside the first come from (see ItemJobLoop).
    ItemJobLoop& loop() { return loop_; }
    // Position of the item being converted among the run's items, from 1.
    int currentItem() const { return loop_.current(); }
    int itemCount() const { return session_.items().count(); }

private:
    IToolHost& host_;
    IConversionControl& control_;
    RunSession session_;
    // The outputs named so far, so no output of the run replaces another.
    ClaimedNames claimed_;
    ItemJobLoop loop_;
};

}  // namespace quorvex
