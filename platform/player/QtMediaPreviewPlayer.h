#pragma once
// Player mode 1: Qt Multimedia's player (GStreamer) with its video widget over the preview area.

#include "platform/player/PreviewPlayer.h"

#include <memory>

class QAudioOutput;
class QMediaPlayer;
class QVideoWidget;
class QWidget;

namespace quorvex {

class QtMediaPreviewPlayer : public IPreviewPlayer {
public:
    // The video widget fills `area` (which must have a layout).
    explicit QtMediaPreviewPlayer(QWidget* area);
    ~QtMediaPreviewPlayer() override;

    void open(const QString& path) override;
    void play() override;
    void playFrom(double seconds) override;
    void pause() override;
    void resume() override;
    void stop() override;
    void seek(double seconds) override;
    void close() override;
    State state() const override;
    double position() const override;
    double duration() const override;

    QVideoWidget* videoWidget() const { return video_; }

private:
    void applyPendingStart();

    std::unique_ptr<QMediaPlayer> player_;
    std::unique_ptr<QAudioOutput> audio_;
    QVideoWidget* video_;
    double pendingStart_ = 0;  // where the file starts once it has loaded
};

}  // namespace quorvex
