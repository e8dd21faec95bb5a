/*
 * Wraps QMediaPlayer, with its own audio output, and a QVideoWidget placed in the preview area. A
 * start position waits in pendingStart_ and applyPendingStart applies it either at once, when the
 * source is already seekable, or from the seekableChanged handler; it is cleared after use, so it
 * applies once. Seconds from the interface become milliseconds for QMediaPlayer and back.
 */
#include "platform/player/QtMediaPreviewPlayer.h"

#include <QAudioOutput>
#include <QLayout>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoWidget>

namespace quorvex {

QtMediaPreviewPlayer::QtMediaPreviewPlayer(QWidget* area)
    : player_(std::make_unique<QMediaPlayer>()),
      audio_(std::make_unique<QAudioOutput>()),
      video_(new QVideoWidget(area)) {
    player_->setAudioOutput(audio_.get());
    player_->setVideoOutput(video_);
    if (area && area->layout()) area->layout()->addWidget(video_);
    // A position set before the file can seek is lost, so the start waits until it can.
    QObject::connect(player_.get(), &QMediaPlayer::seekableChanged, player_.get(), [this](bool seekable) {
        if (seekable) applyPendingStart();
    });
}

QtMediaPreviewPlayer::~QtMediaPreviewPlayer() {
    player_->stop();
    // The output is detached before its widget is deleted, so the player no longer refers to it.
    player_->setVideoOutput(nullptr);
    delete video_;
}

void QtMediaPreviewPlayer::open(const QString& path) { player_->setSource(QUrl::fromLocalFile(path)); }
void QtMediaPreviewPlayer::play() { playFrom(0); }
void QtMediaPreviewPlayer::playFrom(double seconds) {
    pendingStart_ = seconds;
    player_->play();
    if (player_->isSeekable()) applyPendingStart();
}

void QtMediaPreviewPlayer::applyPendingStart() {
    // For example 20 s becomes setPosition(20000); a start of 0 means no seek at all.
    if (pendingStart_ > 0) player_->setPosition(qint64(pendingStart_ * 1000));
    pendingStart_ = 0;
}
void QtMediaPreviewPlayer::pause() { player_->pause(); }
void QtMediaPreviewPlayer::resume() { player_->play(); }
void QtMediaPreviewPlayer::stop() { player_->stop(); }
void QtMediaPreviewPlayer::seek(double seconds) { player_->setPosition(qint64(seconds * 1000)); }
void QtMediaPreviewPlayer::close() {
    player_->stop();
    // An empty QUrl releases the file and leaves the player with no source.
    player_->setSource(QUrl());
}

IPreviewPlayer::State QtMediaPreviewPlayer::state() const {
    switch (player_->playbackState()) {
        case QMediaPlayer::PlayingState:
            return State::Playing;
        case QMediaPlayer::PausedState:
            return State::Paused;
        // StoppedState and any other state read as Idle.
        default:
            return State::Idle;
    }
}
double QtMediaPreviewPlayer::position() const { return player_->position() / 1000.0; }
double QtMediaPreviewPlayer::duration() const { return player_->duration() / 1000.0; }

}  // namespace quorvex
