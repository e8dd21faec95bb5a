#pragma once
// SIGTERM (a logout, a service manager), SIGINT (Ctrl-C) and SIGHUP (a closed terminal) stop the
// running job the way Abort does, so that its temporaries go and no half-written file takes a
// final name. The handler only notes the signal and writes a byte to a pipe; the event loop that
// runs the job reads the pipe and stops the job. The handler is gone after the first signal: a
// second one ends the program at once.

#include <QSocketNotifier>

#include <functional>
#include <memory>

namespace quorvex {

class StopSignals {
public:
    StopSignals();   // catches the signals; one at a time in a process
    ~StopSignals();  // gives them back their earlier handling
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal that asked to stop, 0 while none did.
    int received() const;
    // What stops the current job; runs in the event loop that notices the signal. Empty: none.
    void setOnStop(std::function<void()> onStop) { onStop_ = std::move(onStop); }

    // "SIGTERM", "SIGINT", "SIGHUP".
    static const char* name(int signal);

private:
    std::unique_ptr<QSocketNotifier> notifier_;
    std::function<void()> onStop_;
};

// Sets the job's stop for as long as it runs, and stops it at once when the signal came before.
class StopScope {
public:
    StopScope(StopSignals* stops, std::function<void()> onStop);
    ~StopScope();
    StopScope(const StopScope&) = delete;
    StopScope& operator=(const StopScope&) = delete;

private:
    StopSignals* stops_;
};

}  // namespace quorvex
