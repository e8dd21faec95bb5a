/*
 * Adapts MpvVideoWidget to IPreviewPlayer. open only remembers the path, and playFrom hands it to
 * the widget together with the start, so nothing loads until play. The widget is held through a
 * QPointer, so every call does nothing once the area has deleted it.
 */
#include "platform/player/MpvPreviewPlayer.h"

#include "platform/player/MpvVideoWidget.h"

#include <QLayout>

namespace quorvex {

MpvPreviewPlayer::MpvPreviewPlayer(QWidget* area, bool silent) : widget_(new MpvVideoWidget(area, silent)) {
    if (area && area->layout()) area->layout()->addWidget(widget_);
    widget_->show();
}

// When the area has already deleted the widget, the QPointer is null and this delete does nothing.
MpvPreviewPlayer::~MpvPreviewPlayer() { delete widget_.data(); }

void MpvPreviewPlayer::open(const QString& path) { path_ = path; }

void MpvPreviewPlayer::play() { playFrom(0); }
void MpvPreviewPlayer::playFrom(double seconds) {
    if (widget_ && !path_.isEmpty()) widget_->loadFile(path_, seconds);
}
void MpvPreviewPlayer::pause() {
    if (widget_) widget_->setPaused(true);
}
void MpvPreviewPlayer::resume() {
    if (widget_) widget_->setPaused(false);
}
void MpvPreviewPlayer::stop() {
    if (widget_) widget_->stop();
}
void MpvPreviewPlayer::seek(double seconds) {
    if (widget_) widget_->seek(seconds);
}
void MpvPreviewPlayer::close() {
    stop();
    path_.clear();
}

IPreviewPlayer::State MpvPreviewPlayer::state() const {
    // A missing widget reads as Idle, like a stopped or finished file.
    if (!widget_ || widget_->isIdle()) return State::Idle;
    return widget_->isPaused() ? State::Paused : State::Playing;
}
double MpvPreviewPlayer::position() const { return widget_ ? widget_->position() : 0; }
double MpvPreviewPlayer::duration() const { return widget_ ? widget_->duration() : 0; }

}  // namespace quorvex
