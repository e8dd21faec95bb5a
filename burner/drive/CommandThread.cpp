#include "burner/drive/CommandThread.h"

#include <chrono>
#include <exception>

namespace tavrin {

CommandThread::CommandThread() : thread_([this] { Loop(); }) {}

CommandThread::~CommandThread() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

bool CommandThread::Run(const std::function<void()>& work, const std::function<void()>& whileWaiting,
                        unsigned pollMilliseconds) {
    if (busy_) return false;
    busy_ = true;
    std::unique_lock lock(mutex_);
    job_ = &work;
    done_ = false;
    changed_.notify_all();
    // The command uses the caller's buffers: whatever the waiting does, the caller stays until
    // the drive has answered, and only then hears of a failure in the waiting.
    std::exception_ptr failure;
    while (!changed_.wait_for(lock, std::chrono::milliseconds(pollMilliseconds), [this] { return done_; })) {
        lock.unlock();
        try {
            if (!failure) whileWaiting();
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
    }
    busy_ = false;
    if (failure) std::rethrow_exception(failure);
    return true;
}

void CommandThread::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stop_ || job_ != nullptr; });
        if (stop_) return;
        const std::function<void()>* job = job_;
        lock.unlock();
        (*job)();
        lock.lock();
        job_ = nullptr;
        done_ = true;
        changed_.notify_all();
    }
}

}  // namespace tavrin
