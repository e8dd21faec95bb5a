/*
 * Turns SIGTERM, SIGINT and SIGHUP into a call made in the Qt event loop, by way of a pipe. The
 * handler records the first signal in g_received and writes one byte to the pipe, and a
 * QSocketNotifier on the read end empties the pipe and runs the stop given to setOnStop. StopScope
 * sets a job's stop for as long as the scope lives, and runs it at once if a signal came first.
 * The pipe, the flag and the earlier actions in g_old are process-wide, so only one StopSignals
 * may exist at a time.
 */
#include "app/convert-cli/StopSignals.h"

#include <cerrno>
#include <csignal>
#include <iterator>

#include <fcntl.h>
#include <unistd.h>

namespace quorvex {
namespace {

constexpr int kCaught[] = {SIGTERM, SIGINT, SIGHUP};

volatile std::sig_atomic_t g_received = 0;
int g_pipe[2] = {-1, -1};
struct sigaction g_old[std::size(kCaught)];

// Only async-signal-safe calls: the flag, write(2), and errno kept for the code it interrupted.
extern "C" void OnStopSignal(int signal) {
    // Only the first signal is kept, so the exit status names the signal that started the stop.
    if (g_received == 0) g_received = signal;
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

}  // namespace

StopSignals::StopSignals() {
    g_received = 0;
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;  // then the signals keep their default
    notifier_ = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
        char bytes[16];
        // The read end is non-blocking, so the loop ends once the pipe is empty; several bytes
        // written before the loop wakes lead to a single call.
        while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {}
        if (onStop_) onStop_();
    });
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    // SA_RESETHAND puts each signal back to its default after its first delivery, and SA_RESTART
    // resumes system calls the handler interrupted.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kCaught); ++i) sigaction(kCaught[i], &action, &g_old[i]);
}

StopSignals::~StopSignals() {
    if (!notifier_) return;
    // The old actions come back before the pipe closes, so no handler can write to a closed
    // descriptor.
    for (std::size_t i = 0; i < std::size(kCaught); ++i) sigaction(kCaught[i], &g_old[i], nullptr);
    notifier_.reset();
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

int StopSignals::received() const { return g_received; }

const char* StopSignals::name(int signal) {
    switch (signal) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "a signal";
    }
}

StopScope::StopScope(StopSignals* stops, std::function<void()> onStop) : stops_(stops) {
    if (!stops_) return;
    stops_->setOnStop(onStop);
    // A signal that came before the scope had no stop to call, so the job is stopped at once.
    if (stops_->received()) onStop();
}

StopScope::~StopScope() {
    if (stops_) stops_->setOnStop({});
}

}  // namespace quorvex
