#pragma once
// The two ways drive code waits: sleeping between retries and letting the host's pending
// messages run while a burn waits on the drive. The host installs its message pump; tests
// replace the sleep so that retry rules are checked without real delays.

#include <functional>

namespace tavrin {

using SleepFunction = std::function<void(unsigned milliseconds)>;
using MessagePump = std::function<void()>;

// nullptr restores the real sleep / no pump.
void SetSleepFunction(SleepFunction sleep);
void SetMessagePump(MessagePump pump);

void SleepMilliseconds(unsigned milliseconds);
void LetHostMessagesRun();

}  // namespace tavrin
