#pragma once
// The run tests' application object, and a way to let their events run.

#include "testing/QtApplication.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

namespace quorvex::testing {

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
