#pragma once
// The turn-off countdown: shows n, n-1, … 0 one tick apart and then asks for the shut-down.
// The tick interval is a parameter so that tests run it in milliseconds, or call tick().

#include <QObject>
#include <QTimer>

#include <chrono>

namespace quorvex {

class ShutdownCountdown : public QObject {
    Q_OBJECT
public:
    explicit ShutdownCountdown(std::chrono::milliseconds interval = std::chrono::seconds(1), QObject* parent = nullptr);

    // Sets the counter to `seconds`, runs one tick at once and starts the timer.
    void StartShutDown(int seconds);
    // Shows the counter; above 0 it counts down, at 0 the timer stops and the shut-down is due.
    void tick();
    // "Shutdown Now": stops, shows 0 and asks for the shut-down at once.
    void shutdownNow();
    // "Cancel": stops; nothing else happens.
    void cancel();

    int counter() const { return counter_; }
    bool running() const { return timer_.isActive(); }

signals:
    void counterShown(int seconds);
    void shutdownDue();

private:
    void finish();

    QTimer timer_;
    int counter_ = 0;
    bool finished_ = false;
};

}  // namespace quorvex
