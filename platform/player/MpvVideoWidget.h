#pragma once
// A libmpv player drawing into a plain widget through mpv's software renderer, which works on
// every Qt platform (X11, Wayland, offscreen) without a GL context.

#include <QImage>
#include <QWidget>

struct mpv_handle;
struct mpv_render_context;

namespace quorvex {

class MpvVideoWidget : public QWidget {
    Q_OBJECT
public:
    // `silent` plays without sound output (tests, machines without sound).
    explicit MpvVideoWidget(QWidget* parent = nullptr, bool silent = false);
    ~MpvVideoWidget() override;

    bool isValid() const { return mpv_ != nullptr; }

    void loadFile(const QString& path, double startSeconds = 0);  // starts playing there
    void setPaused(bool paused);
    void stop();  // unloads the file
    void seek(double seconds);

    bool isIdle() const;  // no file loaded (never loaded, stopped, or played to the end)
    bool isPaused() const;
    double position() const;
    double duration() const;

signals:
    // The file ended or was stopped.
    void idle();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drainEvents();
    double doubleProperty(const char* name) const;
    bool flagProperty(const char* name) const;

    mpv_handle* mpv_ = nullptr;
    mpv_render_context* render_ = nullptr;
    QImage frame_;
};

// True when the mpv player was asked to play silently through QUORVEX_PLAYER_SILENT=1.
bool PlayerSilentByEnvironment();

}  // namespace quorvex
