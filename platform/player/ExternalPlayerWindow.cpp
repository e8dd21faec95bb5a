/*
 * Plays one file in an MpvVideoWidget, with play/pause, stop, a seek slider and a time label, in a
 * window that deletes itself when closed. The constructor builds the controls, loads the file and
 * starts a half-second timer. On each tick, refresh polls the widget for its idle and paused
 * state, duration and position, and redraws the controls from them. Each button also calls refresh
 * itself, so its icon changes at once rather than at the next tick.
 */
#include "platform/player/ExternalPlayerWindow.h"

#include "platform/player/MpvVideoWidget.h"
#include "platform/screen/ScreenPlacement.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace quorvex {

namespace {

QString Clock(double seconds) {
    // Negative times show as 0:00:00, fractions are dropped, and hours are not wrapped: 3725.9
    // seconds gives "1:02:05".
    const qint64 s = qMax<qint64>(0, qint64(seconds));
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600)
        .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

ExternalPlayerWindow::ExternalPlayerWindow(const QString& path, bool silent, const QString& title)
    : path_(path), video_(new MpvVideoWidget(this, silent)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle((title.isEmpty() ? QFileInfo(path).fileName() : title) + QStringLiteral(" - External Player"));
    resize(640, 420);
    PlaceFullyOnScreen(this);

    playPause_ = new QToolButton(this);
    playPause_->setIcon(style()->standardIcon(QStyle::SP_MediaPause));
    playPause_->setToolTip(QStringLiteral("Play / Pause"));
    auto* stop = new QToolButton(this);
    stop->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
    stop->setToolTip(QStringLiteral("Stop"));
    slider_ = new QSlider(Qt::Horizontal, this);
    time_ = new QLabel(QStringLiteral("0:00:00 / 0:00:00"), this);

    auto* controls = new QHBoxLayout;
    controls->setContentsMargins(6, 4, 6, 6);
    controls->addWidget(playPause_);
    controls->addWidget(stop);
    controls->addWidget(slider_, 1);
    controls->addWidget(time_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(video_, 1);
    layout->addLayout(controls);

    connect(playPause_, &QToolButton::clicked, this, [this] {
        // After Stop the widget is idle, so Play loads the file again instead of unpausing.
        if (video_->isIdle())
            video_->loadFile(path_);
        else
            video_->setPaused(!video_->isPaused());
        refresh();
    });
    connect(stop, &QToolButton::clicked, this, [this] {
        video_->stop();
        refresh();
    });
    // The slider's maximum is the duration rounded to whole seconds, so each value it sends is a
    // position in seconds.
    connect(slider_, &QSlider::sliderMoved, this, [this](int s) { video_->seek(s); });
    connect(&timer_, &QTimer::timeout, this, &ExternalPlayerWindow::refresh);
    timer_.start(500);
    video_->loadFile(path_);
}

void ExternalPlayerWindow::refresh() {
    const bool playing = !video_->isIdle() && !video_->isPaused();
    playPause_->setIcon(style()->standardIcon(playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
    const double duration = video_->isIdle() ? 0 : video_->duration();
    const double position = video_->isIdle() ? 0 : video_->position();
    slider_->setMaximum(int(std::lround(duration)));
    // Leaving the handle alone while the user holds it keeps the timer from snapping it back
    // mid-drag.
    if (!slider_->isSliderDown()) slider_->setValue(int(position));
    time_->setText(Clock(position) + QStringLiteral(" / ") + Clock(duration));
}

}  // namespace quorvex
