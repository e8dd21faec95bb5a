#pragma once
// "Turn Off Computer": the countdown before the computer is powered off, with "Cancel" and
// "Shutdown Now". Modal and above all other windows.

#include "app/settings/ShutdownCountdown.h"

#include <QDialog>

#include <chrono>
#include <functional>

class QLabel;
class QPushButton;

namespace quorvex {

class ISystemActions;
class IUserDialogs;

class TurnOffWindow : public QDialog {
public:
    // `endProgram` runs after the shut-down request, accepted or not. `tick` is one second;
    // tests make it shorter or drive countdown() themselves.
    TurnOffWindow(IUserDialogs& dialogs, ISystemActions& system, std::function<void()> endProgram, QWidget* parent,
                  std::chrono::milliseconds tick = std::chrono::seconds(1));

    void StartShutDown(int seconds);

    ShutdownCountdown& countdown() { return countdown_; }
    QString secondsText() const;

    void reject() override;

private:
    void shutDown();

    IUserDialogs& dialogs_;
    ISystemActions& system_;
    std::function<void()> endProgram_;
    ShutdownCountdown countdown_;
    QLabel* seconds_;
    QPushButton* cancel_;
    QPushButton* now_;
};

}  // namespace quorvex
