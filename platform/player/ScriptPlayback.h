#pragma once
// Neither player can open an effects script (.avs): there is no frame server on this system
// that they could ask. The media module renders the script, as it does for a conversion, into a
// temporary video file that both players show with its sound and length; the players below
// hand them that file in place of the script.

#include "platform/player/PreviewPlayer.h"

#include <QString>

#include <functional>
#include <memory>

namespace quorvex {

// True for a path ending in ".avs" (any case).
bool IsEffectsScript(const QString& path);

struct ScriptRendering {
    QString file;     // the file to play; empty when the script could not be rendered
    QString problem;  // why not, for the user
};

// For a script: renders it (once for each version of the script: a changed script renders
// again) into "quorvex-preview-<n>.avi" in the system's temporary folder and names that file.
// Any other path is returned as it is. Blocks until the rendering has ended.
ScriptRendering PlayableFile(const QString& path);

// A preview player that plays scripts through PlayableFile; a script that cannot be rendered
// stays unplayed and `tell` gets the reason.
class ScriptRenderingPlayer : public IPreviewPlayer {
public:
    ScriptRenderingPlayer(std::unique_ptr<IPreviewPlayer> inner, std::function<void(const QString&)> tell)
        : inner_(std::move(inner)), tell_(std::move(tell)) {}

    void open(const QString& path) override;
    void play() override { inner_->play(); }
    void playFrom(double seconds) override { inner_->playFrom(seconds); }
    void pause() override { inner_->pause(); }
    void resume() override { inner_->resume(); }
    void stop() override { inner_->stop(); }
    void seek(double seconds) override { inner_->seek(seconds); }
    void close() override { inner_->close(); }
    State state() const override { return inner_->state(); }
    double position() const override { return inner_->position(); }
    double duration() const override { return inner_->duration(); }
    void service() override { inner_->service(); }

private:
    std::unique_ptr<IPreviewPlayer> inner_;
    std::function<void(const QString&)> tell_;
};

// The same for the external player window: its title names the script, its picture is the
// rendering.
class ScriptRenderingExternalPlayer : public IExternalPlayer {
public:
    ScriptRenderingExternalPlayer(std::unique_ptr<IExternalPlayer> inner, std::function<void(const QString&)> tell)
        : inner_(std::move(inner)), tell_(std::move(tell)) {}

    void playExternal(const QString& argument, const QString& title) override;

private:
    std::unique_ptr<IExternalPlayer> inner_;
    std::function<void(const QString&)> tell_;
};

}  // namespace quorvex
