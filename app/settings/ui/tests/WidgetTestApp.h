#pragma once
// The options' widget tests: their application object, and a way to answer the modal window a
// call is about to run.

#include "testing/QtApplication.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace quorvex::testing {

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
