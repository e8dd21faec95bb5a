/*
 * Drives a run's items on the session's control one at a time. It hands the whole run to
 * ParallelItemJobs instead when a control maker, a configure step, more than one item at once and
 * more than one item are all present. In the one-at-a-time path, next() passes over items whose
 * output would replace a source, whose overwrite is declined or whose source won't open, and
 * starts the first job it can. The session's jobDone then finishes that item and calls next()
 * again, until the items run out or the run is aborted and endRun is called.
 */
#include "app/tools/ItemJobLoop.h"

#include "app/common/AppOptions.h"
#include "app/common/ConvertAtOnce.h"
#include "app/tools/ConversionControl.h"
#include "app/tools/ItemJobSettings.h"
#include "app/tools/OutputGuard.h"
#include "app/tools/ParallelItemJobs.h"
#include "app/tools/RunTexts.h"

namespace quorvex {

ItemJobLoop::ItemJobLoop(RunSession& session, IConversionControl& control, QObject* parent)
    : QObject(parent), session_(session), control_(control) {
    connect(&session_, &RunSession::jobProgress, this, &ItemJobLoop::onJobProgress);
    connect(&session_, &RunSession::jobFailed, this, [this](int code, const QString&) { onJobFailed(code); });
    connect(&session_, &RunSession::jobDone, this, &ItemJobLoop::onJobDone);
}

ItemJobLoop::~ItemJobLoop() = default;

// In a parallel run, current and failed come from ParallelItemJobs; the loop's own fields keep
// what the last one-at-a-time run left.
int ItemJobLoop::current() const { return parallelRun_ ? parallel_->current() : current_; }

bool ItemJobLoop::failed(int index) const { return parallelRun_ ? parallel_->failed(index) : failed_.contains(index); }

void ItemJobLoop::start(Jobs jobs) {
    // A count set with setItemsAtOnce takes precedence; 0 reads the option again at each start.
    const int atOnce = itemsAtOnce_ > 0 ? itemsAtOnce_ : ItemsAtOnce(CurrentOptions().ConvertAtOnce);
    parallelRun_ = maker_ && jobs.configure && atOnce > 1 && session_.items().count() > 1;
    if (parallelRun_) {
        // ParallelItemJobs is made once and reused by later runs, so itemFailed is connected only
        // once.
        if (!parallel_) {
            parallel_ = std::make_unique<ParallelItemJobs>(session_, control_, maker_);
            connect(parallel_.get(), &ParallelItemJobs::itemFailed, this, &ItemJobLoop::itemFailed);
        }
        parallel_->start(std::move(jobs), atOnce);
        return;
    }
    jobs_ = std::move(jobs);
    failed_.clear();
    current_ = 1;
    session_.setTotal(session_.totalText(current_));
    session_.setCurrentBar(0, PercentText(0));
    session_.setRunBar(0, PercentText(0), true);
    next();
}

void ItemJobLoop::next() {
    const int count = session_.items().count();
    for (;;) {
        session_.setRunMaximum(count * 100);
        // This ends the run after the last item or after an abort, including a Cancel chosen at
        // the overwrite question below.
        if (current_ > count || session_.aborted()) {
            session_.endRun();
            return;
        }
        const int index = current_ - 1;
        const RunItem& item = session_.item(index);
        session_.prepareItem(index, session_.totalText(current_));

        const QString output = jobs_.output(item);
        // Such an item fails without a question or a job; current_ is advanced here because
        // finishItem is not used.
        if (RefuseOutputOverSource(session_, output, jobs_.sources)) {
            session_.markItem(index, QStringLiteral("Conversion Error"));
            fail(index);
            ++current_;
            continue;
        }
        if (jobs_.askOverwrite) {
            const OverwriteChoice choice = session_.askOverwrite(output);
            // Skip or Cancel: finishItem(false) marks the item, advances current_ and closes the
            // job without running one. Cancel also sets aborted, so the item reads "Aborted." and
            // the next pass ends the run.
            if (choice != OverwriteChoice::Write) {
                if (choice == OverwriteChoice::Cancel) session_.setAborted();
                finishItem(false);
                continue;
            }
        }
        control_.SetOutputFileName(output);

        const QString source = item.cell(ItemColumn::Source);
        QString sourceName;
        if (!session_.openItemSource(index, source, sourceName)) {
            fail(index);
            ++current_;
            continue;
        }
        const int sourceLength = control_.SourceLengthSeconds();
        control_.SetInputFileName(source);
        session_.setStatus(QStringLiteral("Converting - ") + ShortenedForStatus(sourceName));
        // For a 600 s source, a 90 s range makes the job 90 s long; a 900 s range is capped at
        // 600.
        const int rangeLength = WriteItemRangeAndTags(item, jobs_.formatCode, control_);
        // The control counts the seconds done of the job, which is the range when one trims the
        // source: the time left is measured against what is converted.
        session_.startJob(rangeLength > 0 ? qMin(sourceLength, rangeLength) : sourceLength);
        // One job is running now; onJobDone resumes the loop.
        return;
    }
}

void ItemJobLoop::fail(int index) {
    // Each item is reported through itemFailed at most once, even when several failures hit it,
    // such as a job error and then an empty output name.
    if (failed_.contains(index)) return;
    failed_.insert(index);
    emit itemFailed(index);
}

void ItemJobLoop::finishItem(bool jobRan) {
    const int index = current_ - 1;
    session_.markItem(index, session_.aborted() ? QStringLiteral("Aborted.") : jobs_.doneText);
    ++current_;
    // A skipped item produced nothing on purpose; only a job that ran can fail to.
    const bool madeNothing = jobRan && control_.OutputFileName().isEmpty();
    session_.finishJob(jobRan);
    if (madeNothing) fail(index);
}

void ItemJobLoop::onJobProgress(int percent) {
    session_.setCurrentBar(percent, PercentText(percent));
    session_.showItemPercent(current_ - 1, percent);
    const int value = RunBarValue(current_, percent);
    session_.setRunBar(value, RunBarText(value, session_.items().count()));
}

// This neither advances current_ nor calls next(); moving on waits for jobDone.
void ItemJobLoop::onJobFailed(int code) {
    fail(current_ - 1);
    session_.markItem(current_ - 1, QStringLiteral("Conversion Error (") + QString::number(code) + QLatin1Char(')'));
}

// A finished job closes its item and starts the next one.
void ItemJobLoop::onJobDone() {
    finishItem(true);
    next();
}

}  // namespace quorvex
