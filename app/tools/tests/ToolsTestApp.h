#pragma once
// One Qt application for the run tests (events, timers), and a way to let them run.

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

namespace quorvex::testing {

inline void EnsureCoreApplication() {
    static int argc = 1;
    static char name[] = "quorvex_tools_tests";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) new QCoreApplication(argc, argv);
}

// Lets events run for `ms` milliseconds, or until `done` says so; returns done's last answer.
inline bool RunEventsFor(int ms, const std::function<bool()>& done = {}) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        if (done && done()) return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return done ? done() : true;
}

}  // namespace quorvex::testing
