#pragma once
// SIGTERM and SIGINT (a logout, a kill, Ctrl+C in the terminal that started the program) end the
// program the way closing it does, not mid-write: the handler only notes the signal, and the
// action runs on the event loop, where the runs can stop their jobs and remove what they made.

#include <functional>

namespace quorvex {

// Installs the handlers; `quit` runs on the calling thread's event loop at the first signal. A
// second signal while that is under way ends the program at once (the default action).
void QuitOnSignals(std::function<void()> quit);

}  // namespace quorvex
