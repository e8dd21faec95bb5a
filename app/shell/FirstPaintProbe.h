#pragma once
// Start-up measurements: with QUORVEX_REPORT_FIRST_PAINT set, a program prints the wall-clock
// time (nanoseconds since the epoch) at which its window finished its first paint and ends.
// The start-up benchmark starts both quorvex and a bare Qt program this way.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>

namespace quorvex {

inline void ReportFirstPaintWhenAsked(QWidget* window) {
    if (qEnvironmentVariableIsEmpty("QUORVEX_REPORT_FIRST_PAINT")) return;
    class Probe : public QObject {
    public:
        using QObject::QObject;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() != QEvent::Paint || seen_) return false;
            seen_ = true;
            // Queued, so the paint this event starts is done when the time is taken.
            QTimer::singleShot(0, qApp, [] {
                const auto now = std::chrono::system_clock::now().time_since_epoch();
                std::printf("first-paint-ns %lld\n",
                            static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
            return false;
        }

    private:
        bool seen_ = false;
    };
    window->installEventFilter(new Probe(window));
}

}  // namespace quorvex
