#pragma once
// The preview of the selected item: Play / Pause / Stop with the rules of both player modes,
// the position slider and its labels, and playing in the external player.
//
// Mode 1 keeps one player for the whole session and follows it with a 300 ms position timer.
// Mode 0 creates a player when playing starts and drops it at Stop; a 500 ms status timer
// follows it and a 1 ms service timer lets it work.

#include "platform/player/PreviewPlayer.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

namespace quorvex {

class PreviewController : public QObject {
    Q_OBJECT
public:
    using PlayerFactory = std::function<std::unique_ptr<IPreviewPlayer>(int mode)>;
    using ExternalFactory = std::function<std::unique_ptr<IExternalPlayer>()>;

    PreviewController(PlayerFactory players, ExternalFactory externals, QObject* parent = nullptr);
    ~PreviewController() override;

    // 1: Qt Multimedia player, 0: mpv player. Changing it stops the preview.
    void setMode(int mode);
    int mode() const { return mode_; }

    // `source` is the selected item's source file; a new file starts at `startSeconds` (the
    // item's range start), a paused one resumes where it is.
    void PlayStart(const QString& source, double startSeconds = 0);
    void PlayPause();
    void PlayStop();
    // The slider moved by the user: the label follows and the player seeks there.
    void sliderMovedByUser(int seconds);
    // Left / Right in the preview: a jump from the play position, kept within the file.
    void seekBy(int seconds);
    // Plays the file in a separate external player titled `title` (the item's name); the
    // preview is not affected.
    void playExternal(const QString& source, const QString& title = {});

    const QString& previewedFile() const { return previewedFile_; }
    bool hasPlayerObject() const { return player_ != nullptr; }
    IPreviewPlayer* player() const { return player_.get(); }

    bool positionTimerActive() const { return positionTimer_.isActive(); }
    bool statusTimerActive() const { return statusTimer_.isActive(); }
    bool serviceTimerActive() const { return serviceTimer_.isActive(); }

    // What the timers do, callable directly.
    void positionTick();
    void statusTick();

signals:
    // Mode 1 shows its player over the preview area, mode 0 the plain area it draws into.
    void movieControlShown(bool shown);
    void sliderMaximumChanged(int seconds);
    void sliderValueChanged(int seconds);
    void positionTextChanged(const QString& text);
    void totalTextChanged(const QString& text);

private:
    void setSlider(int seconds);
    void setTotal(double seconds);

    PlayerFactory players_;
    ExternalFactory externals_;
    int mode_ = 0;
    QString previewedFile_;
    std::unique_ptr<IPreviewPlayer> player_;
    int sliderMaximum_ = 0;
    QTimer positionTimer_;
    QTimer statusTimer_;
    QTimer serviceTimer_;
};

}  // namespace quorvex
