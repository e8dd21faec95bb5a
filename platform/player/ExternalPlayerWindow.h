#pragma once
// The external player: a window of its own that plays one file with libmpv, with Play/Pause,
// Stop, a position slider and the times. It closes itself and lives independently of the
// window that opened it.

#include "platform/player/PreviewPlayer.h"

#include <QTimer>
#include <QWidget>

class QLabel;
class QSlider;
class QToolButton;

namespace quorvex {

class MpvVideoWidget;

class ExternalPlayerWindow : public QWidget {
    Q_OBJECT
public:
    // `title` names the window; empty, the file's name does.
    explicit ExternalPlayerWindow(const QString& path, bool silent = false, const QString& title = {});

    MpvVideoWidget* video() const { return video_; }
    const QString& path() const { return path_; }

private:
    void refresh();

    QString path_;
    MpvVideoWidget* video_;
    QToolButton* playPause_;
    QSlider* slider_;
    QLabel* time_;
    QTimer timer_;
};

}  // namespace quorvex
