#include "burner/drive/HostWait.h"

#include <chrono>
#include <thread>

namespace tavrin {

namespace {
SleepFunction& CurrentSleep() {
    static SleepFunction sleep;
    return sleep;
}
MessagePump& CurrentPump() {
    static MessagePump pump;
    return pump;
}
}  // namespace

void SetSleepFunction(SleepFunction sleep) { CurrentSleep() = std::move(sleep); }
void SetMessagePump(MessagePump pump) { CurrentPump() = std::move(pump); }

void SleepMilliseconds(unsigned milliseconds) {
    if (CurrentSleep()) {
        CurrentSleep()(milliseconds);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void LetHostMessagesRun() {
    if (CurrentPump()) CurrentPump()();
}

}  // namespace tavrin
