#include "app/shell/ui/SplashWindow.h"

#include "app/common/AppConstants.h"
#include "app/common/ui/WindowHelpers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>

namespace quorvex {

SplashWindow::SplashWindow()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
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
    repaint();
}

void SplashWindow::fadeIn() {
    for (int opacity = 0; opacity < 256; opacity += 10) {
        SetLayeredOpacity(this, opacity);
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() <= 5) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        }
    }
    SetLayeredOpacity(this, 255);
}

void SplashWindow::mouseDoubleClickEvent(QMouseEvent*) { close(); }

}  // namespace quorvex
