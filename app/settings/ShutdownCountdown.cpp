/*
 * Counts down from a start value, emitting the shown number on each tick and asking once for the
 * shut-down at zero. `finished_` blocks later ticks and shutdownNow, so shutdownDue fires at most
 * once per StartShutDown.
 */
#include "app/settings/ShutdownCountdown.h"

namespace quorvex {

ShutdownCountdown::ShutdownCountdown(std::chrono::milliseconds interval, QObject* parent) : QObject(parent) {
    timer_.setInterval(interval);
    connect(&timer_, &QTimer::timeout, this, &ShutdownCountdown::tick);
}

void ShutdownCountdown::StartShutDown(int seconds) {
    // Negative counts become 0, so the first tick shows 0 and finishes at once.
    counter_ = qMax(0, seconds);
    finished_ = false;
    timer_.start();
    // The first number appears immediately rather than one interval later. Example:
    // StartShutDown(30) shows 30 now, then 29 down to 0 on the next 30 ticks.
    tick();
}

void ShutdownCountdown::tick() {
    if (finished_) return;
    emit counterShown(counter_);
    if (counter_ > 0) {
        --counter_;
        // Decrements only after showing, so each tick displays the value it started with.
        return;
    }
    finish();
}

void ShutdownCountdown::shutdownNow() {
    if (finished_) return;
    counter_ = 0;
    emit counterShown(0);
    finish();
}

void ShutdownCountdown::cancel() {
    timer_.stop();
    // Unlike finish, this emits nothing, so a cancelled countdown never asks for the shut-down.
    finished_ = true;
}

void ShutdownCountdown::finish() {
    timer_.stop();
    finished_ = true;
    emit shutdownDue();
}

}  // namespace quorvex
