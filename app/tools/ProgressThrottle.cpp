/*
 * Publishes the latest state through a callback at most once per interval: changed() publishes at
 * once or arms a single-shot timer for the rest, and each publication stops that timer and
 * restarts the interval clock.
 */
#include "app/tools/ProgressThrottle.h"

namespace quorvex {

ProgressThrottle::ProgressThrottle(std::function<void()> publish, int intervalMs, QObject* parent)
    : QObject(parent), publish_(std::move(publish)), intervalMs_(intervalMs) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { flush(); });
}

void ProgressThrottle::changed() {
    pending_ = true;
    if (!sinceLast_.isValid() || sinceLast_.elapsed() >= intervalMs_) {
        publish();
    } else if (!timer_.isActive()) {
        // With a 100 ms interval and the last publication 30 ms ago, the timer fires in 70 ms; an
        // already running timer is left as it is.
        timer_.start(int(intervalMs_ - sinceLast_.elapsed()));
    }
}

void ProgressThrottle::flush() {
    if (pending_) publish();
}

void ProgressThrottle::publishNow() {
    pending_ = true;
    publish();
}

void ProgressThrottle::publish() {
    timer_.stop();
    pending_ = false;
    sinceLast_.start();
    publish_();
}

}  // namespace quorvex
