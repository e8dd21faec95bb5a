#pragma once
// The item loop that the converter and the audio CD tool share: for each of the run's items in
// turn, "Preparing...", the overwrite question, the source opened, its range and tags written
// and one job started; the job's progress on the bars and the item's cell; its end moving on to
// the next item; the end of the run after the last one (RunSession::endRun). The runs differ
// only in what each item's job writes (Jobs).
//
// With a source of further controls and more than one item at once (the "Convert at once"
// option), ParallelItemJobs runs up to that many items side by side instead; with one the loop
// below runs exactly as it always did.

#include "app/tools/RunSession.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace quorvex {

class IConversionControl;
class ParallelItemJobs;

class ItemJobLoop : public QObject {
    Q_OBJECT
public:
    struct Jobs {
        // The file the job of an item writes.
        std::function<QString(const RunItem&)> output;
        // The files the run reads: an output that would replace one fails instead.
        QStringList sources;
        // "[convert_extension]" in the tags.
        QString formatCode;
        // Whether an existing output is asked about; a run's own working files never are.
        bool askOverwrite = true;
        // The item's cell after its job ended well.
        QString doneText = QStringLiteral("Done.");
        // The run's own settings (everything but the item's) into a further control; without it
        // the run converts one item at a time.
        std::function<void(IConversionControl&)> configure;
    };
    using ControlMaker = std::function<std::unique_ptr<IConversionControl>()>;

    ItemJobLoop(RunSession& session, IConversionControl& control, QObject* parent = nullptr);
    ~ItemJobLoop() override;

    // Where further controls come from, for items running beside the session's own.
    void setControlMaker(ControlMaker maker) { maker_ = std::move(maker); }
    // Items at once; 0 (the default) takes the "Convert at once" option at each start.
    void setItemsAtOnce(int count) { itemsAtOnce_ = count; }

    // Works through the session's items from the first; the session's run has begun.
    void start(Jobs jobs);
    // Position of the item being converted among the run's items, from 1 (the newest started
    // when several run at once).
    int current() const;
    // The item's job failed, its source could not be opened or it made no output.
    bool failed(int index) const;

signals:
    // An item that will not have its output (for a run that keeps a list of what it made).
    void itemFailed(int index);

private:
    void next();
    // The done handling of an item; `jobRan` is false for a skipped or unreadable item.
    void finishItem(bool jobRan);
    void fail(int index);
    void onJobProgress(int percent);
    void onJobFailed(int code);
    void onJobDone();

    RunSession& session_;
    IConversionControl& control_;
    ControlMaker maker_;
    int itemsAtOnce_ = 0;
    std::unique_ptr<ParallelItemJobs> parallel_;
    bool parallelRun_ = false;
    Jobs jobs_;
    int current_ = 0;
    QSet<int> failed_;
};

}  // namespace quorvex
