#pragma once
// One QApplication for the widget tests of the options (offscreen under CTest), and a way to
// answer the modal window a call is about to run.

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace quorvex::testing {

inline void EnsureApplication() {
    static int argc = 1;
    static char name[] = "quorvex_settings_ui_tests";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr) new QApplication(argc, argv);
}

// Runs `act` on the modal window once it is up (polling, so it also finds a window that
// opens after a few event-loop turns). The poll deletes itself once it has acted; a test that
// expects no window deletes it.
inline QPointer<QTimer> WhenModalShows(std::function<void(QWidget*)> act) {
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            poll->stop();
            poll->deleteLater();
            act(modal);
        }
    });
    poll->start();
    return poll;
}

}  // namespace quorvex::testing
