#pragma once
// Player mode 0: libmpv drawing into the preview area.

#include "platform/player/PreviewPlayer.h"

#include <QPointer>

#include "platform/player/MpvVideoWidget.h"

class QWidget;

namespace quorvex {

class MpvVideoWidget;

class MpvPreviewPlayer : public IPreviewPlayer {
public:
    // The picture fills `area` (which must have a layout) while the player exists.
    explicit MpvPreviewPlayer(QWidget* area, bool silent = false);
    ~MpvPreviewPlayer() override;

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

    MpvVideoWidget* widget() const { return widget_; }

private:
    QPointer<MpvVideoWidget> widget_;
    QString path_;
};

}  // namespace quorvex
