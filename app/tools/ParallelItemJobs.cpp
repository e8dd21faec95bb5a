/*
 * Converts a run's items several at once, each conversion control held in a Slot that records
 * which item it is converting. start resets the slots and routes the session's log through
 * routeLogLine. fill then gives items in list order to free slots, and each control's progress,
 * error and done signals come back to its own Slot. Lines of items ahead of the oldest unfinished
 * one are held back and written as earlier items end. The run ends once no slot is busy and no
 * item is left to start, or an abort came.
 */
#include "app/tools/ParallelItemJobs.h"

#include "app/tools/ConversionControl.h"
#include "app/tools/ItemJobSettings.h"
#include "app/tools/OutputGuard.h"
#include "app/tools/RunTexts.h"

#include <QFile>

#include <utility>

namespace quorvex {

namespace {

// Lines written while it lives belong to one item (or, with -1, to the run); a question's
// nested event loop may handle other items meanwhile, so the earlier owner comes back after.
class LogOwner {
public:
    // The previous owner is saved and restored by the destructor, so nested owners unwind in
    // order.
    LogOwner(int& owner, int item) : owner_(owner), saved_(owner) { owner_ = item; }
    ~LogOwner() { owner_ = saved_; }
    LogOwner(const LogOwner&) = delete;
    LogOwner& operator=(const LogOwner&) = delete;

private:
    int& owner_;
    int saved_;
};

}  // namespace

ParallelItemJobs::ParallelItemJobs(RunSession& session, IConversionControl& control, ItemJobLoop::ControlMaker maker,
                                   QObject* parent)
    : QObject(parent), session_(session), maker_(std::move(maker)) {
    // Slot 0 uses the session's control without owning it; slots added later own the controls the
    // maker gives.
    addSlot(control, nullptr);
    connect(&session_, &RunSession::abortRequested, this, &ParallelItemJobs::onAbort);
}

ParallelItemJobs::~ParallelItemJobs() {
    if (running_) session_.setLogRouter({});
}

void ParallelItemJobs::addSlot(IConversionControl& control, std::unique_ptr<IConversionControl> owned) {
    auto slot = std::make_unique<Slot>();
    slot->control = &control;
    slot->owned = std::move(owned);
    Slot* s = slot.get();
    // The session's own control reports to the session too, which ignores it: no job of the
    // session's is running.
    connect(&control, &IConversionControl::ConvertProgress, this,
            [this, s](int percent, double, double fps) { onProgress(*s, percent, fps); });
    connect(&control, &IConversionControl::ConvertError, this,
            [this, s](int code, const QString& text) { onError(*s, code, text); });
    connect(&control, &IConversionControl::ConvertDone, this, [this, s] { onDone(*s); });
    slots_.push_back(std::move(slot));
}

void ParallelItemJobs::start(ItemJobLoop::Jobs jobs, int atOnce) {
    jobs_ = std::move(jobs);
    // At least one job runs, even for an atOnce of 0 or below.
    atOnce_ = qMax(1, atOnce);
    // Slots are only ever added: a later run asking for fewer keeps the extra controls, and
    // freeSlot looks only at the first atOnce_.
    while (static_cast<int>(slots_.size()) < atOnce_) {
        std::unique_ptr<IConversionControl> control = maker_();
        IConversionControl& c = *control;
        addSlot(c, std::move(control));
    }
    // The session's control has the run's settings already; the others get them for each run.
    for (std::size_t i = 1; i < slots_.size(); ++i) jobs_.configure(*slots_[i]->control);
    for (auto& slot : slots_) {
        slot->item = -1;
        slot->percent = 0;
        slot->fps = 0;
        slot->stopped = false;
    }
    failed_.clear();
    ended_.clear();
    keptLines_.clear();
    // logHead_ is the item whose lines go straight to the log; a logItem_ of -1 marks lines as the
    // run's, which are never held back.
    next_ = newest_ = finished_ = logHead_ = 0;
    logItem_ = -1;
    running_ = true;
    session_.setLogRouter([this](const QString& line) { return routeLogLine(line); });

    const int count = session_.items().count();
    session_.setTotal(session_.totalText(1));
    session_.setCurrentBar(0, PercentText(0));
    session_.setRunBar(0, PercentText(0), true);
    session_.setRunMaximum(count * 100);
    // Each item counts 100 on the run bar: 3 items give a maximum of 300.
    session_.startRunClock(count * 100);
    fill();
}

void ParallelItemJobs::fill() {
    // A question's nested event loop may end jobs while an item is being started: those ends
    // only ask for another round, started here once the question is answered.
    if (filling_) {
        refill_ = true;
        return;
    }
    filling_ = true;
    const int count = session_.items().count();
    // The loop repeats while a question's nested event loop asked for another round, so slots
    // freed meanwhile are filled before leaving.
    do {
        refill_ = false;
        while (running_ && !session_.aborted() && next_ < count) {
            Slot* slot = freeSlot();
            // Every usable slot is busy; the next onDone calls fill again.
            if (slot == nullptr) break;
            startItem(next_++, *slot);
        }
    } while (refill_);
    filling_ = false;
    // The run stays open while a job runs, or while items remain and no abort came.
    if (!running_ || anyRunning() || (!session_.aborted() && next_ < count)) return;

    running_ = false;
    session_.setLogRouter({});
    // Lines still held back, for instance of items passed over after an abort, are written out
    // before the run ends, so none is lost.
    for (const QStringList& lines : std::as_const(keptLines_))
        for (const QString& line : lines) session_.appendLogLine(line);
    keptLines_.clear();
    session_.endRun();
}

bool ParallelItemJobs::startItem(int index, Slot& slot) {
    // Lines logged while this item starts, a question's included, belong to it.
    LogOwner owner(logItem_, index);
    newest_ = index;
    const RunItem& item = session_.item(index);
    session_.setTotal(session_.totalText(index + 1));
    session_.setStatus(QStringLiteral("Preparing..."));
    session_.markItem(index, QStringLiteral("Preparing..."));

    const QString output = jobs_.output(item);
    // A refused output ends the item as failed; the slot stays free and the same fill round can
    // give it the next item.
    if (RefuseOutputOverSource(session_, output, jobs_.sources)) {
        session_.markItem(index, QStringLiteral("Conversion Error"));
        fail(index);
        itemEnded(index);
        return false;
    }
    if (jobs_.askOverwrite) {
        // Modal: the running jobs go on meanwhile, but no further item starts (see fill).
        const OverwriteChoice choice = session_.askOverwrite(output);
        if (choice != OverwriteChoice::Write) {
            if (choice == OverwriteChoice::Cancel) {
                // Cancel ends the run as Abort does: the items running beside stop too.
                session_.setAborted();
                stopRunning(true);
            }
            // Skipping one item without Cancel marks it with the run's done text.
            session_.markItem(index, session_.aborted() ? QStringLiteral("Aborted.") : jobs_.doneText);
            session_.endJobOf(*slot.control, false);
            itemEnded(index);
            return false;
        }
    }
    IConversionControl& control = *slot.control;
    control.SetOutputFileName(output);

    const QString source = item.cell(ItemColumn::Source);
    QString sourceName;
    if (!session_.openItemSource(index, source, sourceName, control)) {
        fail(index);
        itemEnded(index);
        return false;
    }
    control.SetInputFileName(source);
    session_.setStatus(QStringLiteral("Converting - ") + ShortenedForStatus(sourceName));
    WriteItemRangeAndTags(item, jobs_.formatCode, control);
    // The slot is taken only after every check passed, so a failed start leaves it free.
    slot.item = index;
    slot.percent = 0;
    slot.fps = 0;
    slot.stopped = false;
    control.PrepareConversion();
    session_.appendLog(QStringLiteral(" - Start convert..."));
    control.StartConversion();
    return true;
}

void ParallelItemJobs::onProgress(Slot& slot, int percent, double fps) {
    // Reports from a slot with no item are dropped, as are 0 percent reports.
    if (slot.item < 0 || percent == 0) return;
    slot.percent = percent;
    slot.fps = fps;
    session_.showItemPercent(slot.item, percent);
    showBars();
}

void ParallelItemJobs::onError(Slot& slot, int code, const QString& text) {
    if (slot.item < 0) return;
    const int index = slot.item;
    LogOwner owner(logItem_, index);
    // The session decides whether the error counts; when it does not, the item is neither failed
    // nor marked.
    if (!session_.reportJobError(code, text)) return;
    fail(index);
    session_.markItem(index, QStringLiteral("Conversion Error (") + QString::number(code) + QLatin1Char(')'));
    session_.showJobErrorMessage(code, text);
}

void ParallelItemJobs::onDone(Slot& slot) {
    if (slot.item < 0) return;
    const int index = slot.item;
    // The slot is freed first, so the fill below can give it a new item.
    slot.item = -1;
    {
        LogOwner owner(logItem_, index);
        session_.markItem(index, session_.aborted() ? QStringLiteral("Aborted.") : jobs_.doneText);
        const QString output = slot.control->OutputFileName();
        session_.endJobOf(*slot.control, true);
        // An output name that was empty when the job reported done counts as a failed item.
        if (output.isEmpty()) fail(index);
        // A stopped job ends its file cleanly, but a part of an item is no result of the run.
        if (slot.stopped && !output.isEmpty()) QFile::remove(output);
        itemEnded(index);
    }
    fill();
}

void ParallelItemJobs::onAbort() {
    // The session has told its own control already.
    if (running_) stopRunning(false);
}

void ParallelItemJobs::stopRunning(bool sessionControlToo) {
    for (auto& slot : slots_) {
        if (slot->item < 0) continue;
        slot->stopped = true;
        // Slot 0's control is the session's: on Abort the session stopped it already, while on
        // Cancel it is stopped here.
        if (sessionControlToo || slot->control != &session_.control()) slot->control->StopConversion();
    }
}

void ParallelItemJobs::itemEnded(int index) {
    ++finished_;
    ended_.insert(index);
    // The next unfinished item's lines may now be written, those kept back first.
    while (ended_.contains(logHead_)) {
        ++logHead_;
        for (const QString& line : keptLines_.take(logHead_)) session_.appendLogLine(line);
    }
    showBars();
}

void ParallelItemJobs::fail(int index) {
    if (failed_.contains(index)) return;
    failed_.insert(index);
    emit itemFailed(index);
}

void ParallelItemJobs::showBars() {
    // Each ended item counts 100 and each busy one its percent: 2 ended and jobs at 40 and 70 give
    // 310. The slots' frame rates are summed.
    int value = finished_ * 100;
    int oldest = -1;
    int oldestPercent = 0;
    double fps = 0;
    for (const auto& slot : slots_) {
        if (slot->item < 0) continue;
        value += slot->percent;
        fps += slot->fps;
        // The current bar follows the busy item with the lowest index.
        if (oldest < 0 || slot->item < oldest) {
            oldest = slot->item;
            oldestPercent = slot->percent;
        }
    }
    if (oldest >= 0) session_.setCurrentBar(oldestPercent, PercentText(oldestPercent));
    session_.setRunBar(value, RunBarText(value, session_.items().count()));
    session_.setRunPosition(value, fps);
}

bool ParallelItemJobs::routeLogLine(const QString& line) {
    // The run's lines and those of the log head's item go straight through (false); any other
    // item's lines are kept under its index.
    if (logItem_ < 0 || logItem_ == logHead_) return false;
    keptLines_[logItem_] << line;
    return true;
}

ParallelItemJobs::Slot* ParallelItemJobs::freeSlot() {
    // Only the first atOnce_ slots are handed out.
    for (int i = 0; i < atOnce_; ++i) {
        if (slots_[i]->item < 0) return slots_[i].get();
    }
    return nullptr;
}

bool ParallelItemJobs::anyRunning() const {
    for (const auto& slot : slots_) {
        if (slot->item >= 0) return true;
    }
    return false;
}

}  // namespace quorvex
