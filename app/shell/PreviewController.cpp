/*
 * Drives one preview player through IPreviewPlayer, made by the injected factory for the current
 * mode, and turns its position and duration into slider and label signals. PlayStart, PlayPause
 * and PlayStop branch on mode_. Mode 1 reopens its kept player on each fresh start. Mode 0 opens a
 * newly made player and destroys it at Stop. sliderMaximum_ holds the last total sent, so the
 * ticks notice when the duration changes.
 */
#include "app/shell/PreviewController.h"

#include "app/common/TimeText.h"

#include <algorithm>
#include <cmath>

namespace quorvex {

using State = IPreviewPlayer::State;

PreviewController::PreviewController(PlayerFactory players, ExternalFactory externals, QObject* parent)
    : QObject(parent), players_(std::move(players)), externals_(std::move(externals)) {
    positionTimer_.setInterval(300);
    statusTimer_.setInterval(500);
    serviceTimer_.setInterval(1);
    connect(&positionTimer_, &QTimer::timeout, this, &PreviewController::positionTick);
    connect(&statusTimer_, &QTimer::timeout, this, &PreviewController::statusTick);
    connect(&serviceTimer_, &QTimer::timeout, this, [this] {
        if (player_) player_->service();
    });
}

PreviewController::~PreviewController() {
    if (player_) player_->close();
}

void PreviewController::setMode(int mode) {
    // Choosing the current mode again keeps the player and the preview as they are.
    if (mode == mode_) return;
    PlayStop();
    if (player_) player_->close();
    player_.reset();
    mode_ = mode;
}

void PreviewController::PlayStart(const QString& source, double startSeconds) {
    // A different file stops the current preview first, so a paused old file is not resumed.
    if (source != previewedFile_) {
        PlayStop();
        previewedFile_ = source;
    }
    if (mode_ == 1) {
        emit movieControlShown(true);
        if (!player_) player_ = players_(mode_);
        // The factory may give no player. The controls signal above has still been sent.
        if (!player_) return;
        if (player_->state() == State::Playing) return;
        if (player_->state() == State::Paused) {
            player_->resume();
            return;
        }
        // Closed before opening, so a stopped player starts the file afresh.
        player_->close();
        player_->open(previewedFile_);
        // The duration may still be 0 here. positionTick corrects the total once it is known.
        setTotal(player_->duration());
        player_->playFrom(startSeconds);
        positionTimer_.start();
        return;
    }
    emit movieControlShown(false);
    if (!player_) player_ = players_(mode_);
    if (!player_) return;
    if (player_->state() == State::Paused) {
        player_->resume();
        return;
    }
    if (player_->state() == State::Playing) return;
    player_->open(previewedFile_);
    player_->playFrom(startSeconds);
    serviceTimer_.start();
    statusTimer_.start();
}

void PreviewController::PlayPause() {
    if (!player_) return;
    if (mode_ == 1) {
        if (player_->state() == State::Paused)
            player_->resume();
        else
            player_->pause();
        return;
    }
    // In mode 0, Pause only pauses, and PlayStart resumes.
    if (player_->state() == State::Playing) player_->pause();
}

void PreviewController::PlayStop() {
    if (mode_ == 1) {
        if (player_) {
            // Mode 1 rewinds and keeps its player, while mode 0 below closes and drops it.
            player_->seek(0);
            player_->stop();
        }
        positionTimer_.stop();
        setSlider(0);
        return;
    }
    if (!player_) return;
    serviceTimer_.stop();
    statusTimer_.stop();
    player_->stop();
    setSlider(0);
    player_->close();
    player_.reset();
}

void PreviewController::sliderMovedByUser(int seconds) {
    emit positionTextChanged(SecondsAsTimeString(seconds));
    // Both players go where the user puts the slider (a click on the bar jumps there).
    if (player_) player_->seek(seconds);
}

void PreviewController::seekBy(int seconds) {
    if (!player_ || player_->state() == IPreviewPlayer::State::Idle) return;
    // Example: at 5 s, seekBy(-10) goes to 0; with a 60 s duration at 55 s, seekBy(10) stops at
    // 60. A duration of 0 means no upper limit.
    double target = std::max(0.0, player_->position() + seconds);
    if (player_->duration() > 0) target = std::min(target, player_->duration());
    player_->seek(target);
    setSlider(int(std::lround(target)));
}

void PreviewController::playExternal(const QString& source, const QString& title) {
    // A player of its own for this one use, so the preview keeps playing.
    std::unique_ptr<IExternalPlayer> external = externals_ ? externals_() : nullptr;
    if (external) external->playExternal(QLatin1Char('"') + source + QLatin1Char('"'), title);
}

void PreviewController::positionTick() {
    if (!player_) return;
    // Qt Multimedia learns the duration only after opening; the total follows when it does.
    if (int(std::lround(player_->duration())) != sliderMaximum_) setTotal(player_->duration());
    // int() truncates, so 12.9 s shows as 12.
    setSlider(int(player_->position()));
}

void PreviewController::statusTick() {
    // Nothing is updated while paused, so the slider stays where playing stopped.
    if (!player_ || player_->state() != State::Playing) return;
    if (int(std::lround(player_->duration())) != sliderMaximum_) setTotal(player_->duration());
    setSlider(int(player_->position()));
}

void PreviewController::setSlider(int seconds) {
    emit sliderValueChanged(seconds);
    emit positionTextChanged(SecondsAsTimeString(seconds));
}

void PreviewController::setTotal(double seconds) {
    // Rounded: 59.6 s gives a maximum of 60.
    sliderMaximum_ = int(std::lround(seconds));
    emit sliderMaximumChanged(sliderMaximum_);
    emit totalTextChanged(SecondsAsTimeString(sliderMaximum_));
}

}  // namespace quorvex
