/*
 * Writes lists to disk on one worker thread, which the constructor starts and the destructor
 * joins. save() queues a job, merging it into the last queued job when the path matches, so only
 * the newest items are written. waitForPending() blocks until the queue is empty and no write is
 * running. Failures are collected under the mutex and emitted as saveFailed on the object's own
 * thread.
 */
#include "app/lists/ListSaver.h"

#include <QMetaObject>

namespace quorvex {

ListSaver::ListSaver(QObject* parent) : QObject(parent), worker_([this] { work(); }) {}

ListSaver::~ListSaver() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void ListSaver::save(const QString& path, std::vector<ItemRow> items, qint64 maxBytes) {
    {
        std::lock_guard lock(mutex_);
        // Only the last queued job is merged: queuing A, B, A keeps three jobs.
        if (!queue_.empty() && queue_.back().path == path) {
            queue_.back().items = std::move(items);
            queue_.back().maxBytes = maxBytes;
        } else {
            queue_.push_back({path, std::move(items), maxBytes});
        }
    }
    wake_.notify_one();
}

void ListSaver::waitForPending() {
    {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
    }
    reportFailures();
}

void ListSaver::reportFailures() {
    QStringList failures;
    {
        std::lock_guard lock(mutex_);
        failures.swap(failures_);
    }
    for (const QString& reason : failures) emit saveFailed(reason);
}

void ListSaver::work() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // Stopping takes effect only once the queue is empty, so the destructor waits for every
        // queued save.
        if (queue_.empty()) return;  // stopping, with nothing left to write
        Job job = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        // The lock is released while writing, so save() can queue more jobs in the meantime.
        lock.unlock();
        const QString failure = SaveItemsToFile(job.items, job.path, job.maxBytes);
        // The copy of the items goes here, not on the thread that waits for the save.
        job.items = {};
        lock.lock();
        busy_ = false;
        if (!failure.isEmpty()) {
            failures_ << failure;
            QMetaObject::invokeMethod(this, &ListSaver::reportFailures, Qt::QueuedConnection);
        }
        if (queue_.empty()) idle_.notify_all();
    }
}

}  // namespace quorvex
