#include "burner/drive/HostWait.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace tavrin {

namespace {
struct SharedSleep {
    std::mutex mutex;
    SleepFunction sleep;
};
SharedSleep& CurrentSleep() {
    static SharedSleep shared;
    return shared;
}
MessagePump& CurrentPump() {
    thread_local MessagePump pump;
    return pump;
}
}  // namespace

void SetSleepFunction(SleepFunction sleep) {
    SharedSleep& s = CurrentSleep();
    std::lock_guard lock(s.mutex);
    s.sleep = std::move(sleep);
}

void SetMessagePump(MessagePump pump) { CurrentPump() = std::move(pump); }

void SleepMilliseconds(unsigned milliseconds) {
    SleepFunction sleep;
    {
        // A copy: the call itself must not hold the lock, or a second sleeper would wait for it.
        SharedSleep& s = CurrentSleep();
        std::lock_guard lock(s.mutex);
        sleep = s.sleep;
    }
    if (sleep) {
        sleep(milliseconds);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void LetHostMessagesRun() {
    // A copy, so that a pump that removes itself (a host ending its burn) is not destroyed
    // while it runs.
    const MessagePump pump = CurrentPump();
    if (pump) pump();
}

bool HasMessagePump() { return static_cast<bool>(CurrentPump()); }

}  // namespace tavrin
