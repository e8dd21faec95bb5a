/*
 * Modal, always-on-top countdown window shown before the computer is shut down. A
 * ShutdownCountdown member drives it: its counterShown signal updates the large seconds label and
 * its shutdownDue signal closes the window and runs the shutdown. Shutdown Now goes straight to
 * the countdown, while Cancel, Escape and the close button all pass through reject, which stops
 * the countdown first. Counting starts only when StartShutDown is called.
 */
#include "app/settings/ui/TurnOffWindow.h"

#include "app/common/AppConstants.h"
#include "app/common/ui/WindowHelpers.h"
#include "app/settings/ShutdownSystem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvex {

TurnOffWindow::TurnOffWindow(IUserDialogs& dialogs, ISystemActions& system, std::function<void()> endProgram,
                             QWidget* parent, std::chrono::milliseconds tick)
    : QDialog(parent), dialogs_(dialogs), system_(system), endProgram_(std::move(endProgram)), countdown_(tick) {
    setObjectName(QStringLiteral("frmTurnOff"));
    setWindowTitle(QStringLiteral("Turn Off Computer"));
    setModal(true);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    ApplyBackColour(this);

    auto* intro = new QLabel(QStringLiteral("Computer will shutdown in"), this);
    intro->setAlignment(Qt::AlignCenter);
    seconds_ = new QLabel(this);
    seconds_->setObjectName(QStringLiteral("lblSeconds"));
    seconds_->setAlignment(Qt::AlignCenter);
    QFont big = seconds_->font();
    big.setBold(true);
    // The seconds figure is drawn bold at twice the window's font size.
    big.setPointSizeF(big.pointSizeF() * 2);
    seconds_->setFont(big);
    auto* unit = new QLabel(QStringLiteral("Seconds"), this);
    unit->setAlignment(Qt::AlignCenter);
    auto* product = new QLabel(AppTitle(), this);
    QFont small = product->font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    product->setFont(small);

    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cmdCancel"));
    now_ = new QPushButton(QStringLiteral("Shutdown Now"), this);
    now_->setObjectName(QStringLiteral("cmdShutdownNow"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(product);
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    buttons->addWidget(now_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(seconds_);
    layout->addWidget(unit);
    layout->addLayout(buttons);

    connect(&countdown_, &ShutdownCountdown::counterShown, this,
            [this](int seconds) { seconds_->setText(QString::number(seconds)); });
    connect(&countdown_, &ShutdownCountdown::shutdownDue, this, &TurnOffWindow::shutDown);
    connect(cancel_, &QPushButton::clicked, this, &TurnOffWindow::reject);
    // Shutdown Now goes through the countdown, not shutDown directly, so both ways of ending share
    // the shutdownDue path.
    connect(now_, &QPushButton::clicked, &countdown_, &ShutdownCountdown::shutdownNow);
}

// Forwards the seconds to the countdown, which then drives the label and the shutdown.
void TurnOffWindow::StartShutDown(int seconds) { countdown_.StartShutDown(seconds); }

// Returns the seconds exactly as the label shows them.
QString TurnOffWindow::secondsText() const { return seconds_->text(); }

void TurnOffWindow::reject() {
    // Escape and the title bar's close are "Cancel" too: the countdown must not outlive them.
    countdown_.cancel();
    QDialog::reject();
}

void TurnOffWindow::shutDown() {
    // The program ends whether or not the system accepted; this window goes first.
    accept();
    RunShutDown(system_, dialogs_, endProgram_);
}

}  // namespace quorvex
