/*
 * Runs cFileTools::JoinFiles on a std::thread and passes its events to the thread that owns this
 * object. The worker's signals are connected directly, so their handlers run on the worker. Each
 * handler first flushes any unsent progress, then posts its event with a queued invokeMethod, so
 * the last progress always arrives before Done, Aborted or Error. Progress is kept under a mutex
 * and sent at most once per kProgressIntervalMs, and the newest value wins. Set up tools() before
 * start(); the destructor aborts and joins.
 */
#include "app/tools/BackgroundJoin.h"

#include <QMetaObject>

namespace quorvex {

BackgroundJoin::BackgroundJoin(QObject* parent) : QObject(parent) {
    // The worker's events are handled where they are raised and passed on queued.
    connect(&tools_, &cFileTools::ProgressFileJoin, this, &BackgroundJoin::onWorkerProgress, Qt::DirectConnection);
    // The pending progress is posted first, so it reaches the owner before the end event posted
    // next.
    auto queued = [this](auto emitter) {
        forwardProgress();
        QMetaObject::invokeMethod(this, emitter, Qt::QueuedConnection);
    };
    connect(
        &tools_, &cFileTools::Aborted, this, [this, queued] { queued([this] { emit Aborted(); }); },
        Qt::DirectConnection);
    connect(
        &tools_, &cFileTools::Done, this,
        [this, queued] {
            queued([this] {
                // running_ is cleared on the owner's thread, just before Done is emitted.
                running_ = false;
                emit Done();
            });
        },
        Qt::DirectConnection);
    connect(
        &tools_, &cFileTools::Error, this,
        [this, queued](int code, const QString& text) {
            // -3 is a notice (the chunk size was put right); the join goes on.
            queued([this, code, text] {
                if (code != -3) running_ = false;
                emit Error(code, text);
            });
        },
        Qt::DirectConnection);
}

BackgroundJoin::~BackgroundJoin() {
    // Abort comes before the join; otherwise the join would wait for the whole copy to finish.
    tools_.Abort();
    abortWanted_ = true;
    if (worker_.joinable()) worker_.join();
}

void BackgroundJoin::start() {
    // A finished earlier thread is joined before the std::thread is assigned again, because
    // assigning over a joinable thread ends the program.
    if (worker_.joinable()) worker_.join();
    abortWanted_ = false;
    unsent_ = false;
    running_ = true;
    // The timer is invalidated so that the first progress of the new run is sent at once.
    sinceSent_.invalidate();
    worker_ = std::thread([this] { tools_.JoinFiles(); });
}

void BackgroundJoin::abort() {
    abortWanted_ = true;
    tools_.Abort();
}

void BackgroundJoin::onWorkerProgress(const QString& file, int number, int percent, qint64 position) {
    // JoinFiles clears the flag as it starts; an Abort that came before it is not lost.
    if (abortWanted_) tools_.Abort();
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Only the newest progress is kept; reports that come between two sends are overwritten.
        latest_ = {file, number, percent, position};
        unsent_ = true;
    }
    // With a 100 ms interval, of ten reports within 100 ms only the first is sent. The last is
    // sent by a later report, or by the flush before the end event.
    if (!sinceSent_.isValid() || sinceSent_.elapsed() >= kProgressIntervalMs) forwardProgress();
}

void BackgroundJoin::forwardProgress() {
    Progress p;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // With nothing new since the last send, nothing is posted, so two flushes in a row post
        // one event.
        if (!unsent_) return;
        unsent_ = false;
        p = latest_;
    }
    sinceSent_.start();
    QMetaObject::invokeMethod(
        this, [this, p] { emit ProgressFileJoin(p.file, p.number, p.percent, p.position); }, Qt::QueuedConnection);
}

}  // namespace quorvex
