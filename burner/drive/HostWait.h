#pragma once
// The two ways drive code waits: sleeping between retries and letting the host's pending
// messages run while a burn waits on the drive. The host installs its message pump; tests
// replace the sleep so that retry rules are checked without real delays.
//
// A burn may run on a worker thread of the host while the host's own thread asks about drives.
// The pump therefore belongs to the thread that installs it: drive code running on any other
// thread (a second burner's worker, the helper that carries a long command) never calls it,
// so a host's window code only ever runs on the host's thread. The sleep function is one for
// the process and may be replaced while other threads sleep.

#include <functional>

namespace tavrin {

using SleepFunction = std::function<void(unsigned milliseconds)>;
using MessagePump = std::function<void()>;

// nullptr restores the real sleep / no pump. SetMessagePump applies to the calling thread.
void SetSleepFunction(SleepFunction sleep);
void SetMessagePump(MessagePump pump);

void SleepMilliseconds(unsigned milliseconds);
// Runs the calling thread's pump, if it has one.
void LetHostMessagesRun();
bool HasMessagePump();

}  // namespace tavrin
