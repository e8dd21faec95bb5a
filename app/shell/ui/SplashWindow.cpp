/*
 * Builds a fixed-size borderless splash centred on the primary screen, with a title, a version
 * line and a status label. The fade-in is driven by elapsed time, not by counting ticks:
 * advanceFade works out the opacity from the clock each time the timer fires or a status line is
 * set. A busy start-up that skips ticks therefore still ends the fade on time.
 */
#include "app/shell/ui/SplashWindow.h"

#include "app/common/AppConstants.h"
#include "app/common/ui/WindowHelpers.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>

namespace quorvex {

SplashWindow::SplashWindow() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    // Closing the splash must never end a program whose main window starts hidden.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(AppTitle());
    SetWindowIconByName(this, QStringLiteral("AAA"));
    ApplyBackColour(this);

    auto* title = new QLabel(AppTitle(), this);
    QFont big = title->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    title->setFont(big);
    auto* version = new QLabel(QStringLiteral("Version ") + QString::fromLatin1(FullVersion), this);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("splashStatus"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->addWidget(title);
    layout->addWidget(version);
    layout->addStretch(1);
    layout->addWidget(status_);
    setFixedSize(440, 220);

    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void SplashWindow::setStatus(const QString& text) {
    statusHistory_ << text;
    status_->setText(text);
    // Moving the fade on and repainting here keep the splash current while start-up blocks the
    // event loop.
    advanceFade();
    repaint();
}

namespace {
constexpr int kFadeStep = 10;
constexpr int kFadeStepMs = 6;
}  // namespace

void SplashWindow::startFadeIn() {
    SetLayeredOpacity(this, 0);
    fadeClock_.start();
    connect(&fadeTimer_, &QTimer::timeout, this, &SplashWindow::advanceFade, Qt::UniqueConnection);
    fadeTimer_.start(kFadeStepMs);
}

void SplashWindow::advanceFade() {
    // Once the fade has ended, later status lines leave the opacity alone.
    if (!fadeTimer_.isActive()) return;
    const qint64 steps = fadeClock_.elapsed() / kFadeStepMs;
    // Example: after 60 ms steps is 10, giving opacity 100; after 156 ms steps is 26, and 260
    // reaches 256, so the fade stops fully opaque.
    if (steps * kFadeStep >= 256) {
        fadeTimer_.stop();
        SetLayeredOpacity(this, 255);
        return;
    }
    SetLayeredOpacity(this, static_cast<int>(steps * kFadeStep));
}

void SplashWindow::fadeIn() {
    startFadeIn();
    while (fading()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, kFadeStepMs);
        QThread::msleep(1);
    }
}

void SplashWindow::mouseDoubleClickEvent(QMouseEvent*) { close(); }

}  // namespace quorvex
