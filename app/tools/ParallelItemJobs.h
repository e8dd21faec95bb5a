#pragma once
// The item loop of ItemJobLoop with several items converting at once, each on a control of its
// own (the session's control and further ones from a maker). Items start in list order as
// controls come free; everything the user sees stays as a one-at-a-time run shows it:
// - each item's progress cell shows its own percent; the run bar is the sum of the items'
//   shares (finished items 100 each), the item bar the oldest running item's;
// - the log reads as in a one-at-a-time run: an item's lines are written at once while it is the
//   oldest unfinished item, kept back otherwise and written after those of the items before it;
// - the overwrite question pauses starting further items, while the running ones go on;
// - Abort (or Cancel at the question) stops every running job, and the files the stopped jobs
//   wrote are removed;
// - an error fails its item (and the run) as it would alone; the other items go on.

#include "app/tools/ItemJobLoop.h"

#include <QMap>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <memory>
#include <vector>

namespace quorvex {

class ParallelItemJobs : public QObject {
    Q_OBJECT
public:
    ParallelItemJobs(RunSession& session, IConversionControl& control, ItemJobLoop::ControlMaker maker,
                     QObject* parent = nullptr);
    ~ParallelItemJobs() override;

    // Works through the session's items with up to `atOnce` jobs running; the run has begun.
    void start(ItemJobLoop::Jobs jobs, int atOnce);
    // Position of the newest started item, from 1.
    int current() const { return newest_ + 1; }
    bool failed(int index) const { return failed_.contains(index); }

signals:
    void itemFailed(int index);

private:
    struct Slot {
        IConversionControl* control = nullptr;
        std::unique_ptr<IConversionControl> owned;
        int item = -1;  // the run's item it converts; -1 when free
        int percent = 0;
        double fps = 0;
        bool stopped = false;  // stopped by Abort: what it wrote is removed
    };

    void addSlot(IConversionControl& control, std::unique_ptr<IConversionControl> owned);
    // Starts items on free slots while any are left; ends the run when nothing runs any more.
    void fill();
    // Everything of one item up to its job's start; false when the item ended without a job.
    bool startItem(int index, Slot& slot);
    void onProgress(Slot& slot, int percent, double fps);
    void onError(Slot& slot, int code, const QString& text);
    void onDone(Slot& slot);
    void onAbort();
    // Stops every running job; what they wrote is removed when they end.
    void stopRunning(bool sessionControlToo);
    void itemEnded(int index);
    void fail(int index);
    void showBars();
    bool routeLogLine(const QString& line);
    Slot* freeSlot();
    bool anyRunning() const;

    RunSession& session_;
    ItemJobLoop::ControlMaker maker_;
    ItemJobLoop::Jobs jobs_;
    std::vector<std::unique_ptr<Slot>> slots_;
    int atOnce_ = 1;
    int next_ = 0;    // the next item to start
    int newest_ = 0;  // the newest started item
    int finished_ = 0;
    bool running_ = false;
    bool filling_ = false;
    bool refill_ = false;
    QSet<int> failed_;
    QSet<int> ended_;
    // The log: the item whose lines are written at once, the item whose lines are being written
    // now (-1: none, a line of the run) and the lines kept back for later items.
    int logHead_ = 0;
    int logItem_ = -1;
    QMap<int, QStringList> keptLines_;
};

}  // namespace quorvex
