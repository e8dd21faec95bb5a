#pragma once
// The camera control the camera window holds: the live preview area over a capture engine, the
// device list, the settings dialogs, and the capture, which a click on the preview stops.
// Errors and capture state reach the window as events on the user-interface thread.

#include "platform/capture/camera/ICameraControl.h"
#include "platform/capture/camera/ICaptureEngine.h"
#include "platform/media/MediaEngine.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace quorvex {

class CameraControl : public QWidget, public ICameraControl {
    Q_OBJECT
public:
    // `synthetic`: settings of a synthetic camera to offer after the real ones (see
    // camera::ParseSyntheticSource); by default taken from QUORVEX_SYNTHETIC_CAMERA.
    explicit CameraControl(QWidget* parent = nullptr, std::optional<QString> synthetic = std::nullopt);
    ~CameraControl() override;

    void setEvents(Events events) override { events_ = std::move(events); }
    QStringList GetDevices() override;
    bool Connect(int index) override;
    void Disconnect() override;
    void ShowFormatDialog() override;
    void ShowSourceDialog() override;
    void ShowCompressionDialog() override;
    void ShowAudioFormatDialog() override;
    void SetCaptureFile(const QString& path) override { captureFile_ = path; }
    void StartCapture(int previewRate, bool limitTime, int timeLimit, bool includeAudio, bool askFirst,
                      bool stopOnClick, bool stopOnEscape, bool showPreview, int fileLimit) override;

    bool connected() const { return engine_ && engine_->isOpen(); }
    bool capturing() const { return engine_ && engine_->recording(); }
    // The picture last shown (empty before the first).
    const QImage& previewImage() const { return picture_; }
    const camera::CaptureFormat& format() const { return format_; }
    void setFormat(const camera::CaptureFormat& format) { format_ = format; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void refreshPreview();
    // Opens the connected device again so a changed format takes effect.
    void reconnect();
    void report(int code, const std::string& text);
    // The capture, made by the media module on first use; null when the module cannot be loaded.
    camera::ICaptureEngine* engine();

    Events events_;
    std::string synthetic_;
    std::vector<camera::CameraDevice> devices_;
    int connectedIndex_ = -1;
    camera::CaptureFormat format_;
    QString captureFile_;
    std::unique_ptr<camera::ICaptureEngine> engine_;
    QTimer previewTimer_;
    QImage picture_;
};

}  // namespace quorvex
