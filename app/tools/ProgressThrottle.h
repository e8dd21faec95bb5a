#pragma once
// Keeps a run's progress display from flooding the event loop: a converter reports many times a
// second, and a list of tiny files many more. Changes are published at once when the last
// publication is older than the interval, otherwise once when the interval is over; the latest
// state is what gets published, so the last value always arrives. flush() publishes a pending
// change now: call it before a change that must not be overtaken by an older one.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

namespace quorvex {

class ProgressThrottle : public QObject {
public:
    static constexpr int kDefaultIntervalMs = 100;

    explicit ProgressThrottle(std::function<void()> publish, int intervalMs = kDefaultIntervalMs,
                              QObject* parent = nullptr);

    // The state changed; publish it now or when the interval is over.
    void changed();
    // Publish a pending change at once.
    void flush();
    // Publish now whether or not a change is pending.
    void publishNow();
    bool pending() const { return pending_; }

private:
    void publish();

    std::function<void()> publish_;
    int intervalMs_;
    bool pending_ = false;
    QElapsedTimer sinceLast_;
    QTimer timer_;
};

}  // namespace quorvex
