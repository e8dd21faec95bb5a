/*
 * A Qt widget that shows and records a camera through a capture engine it makes on first use from
 * the media engine. Connect lists the devices if needed, opens the chosen one with format_ and
 * starts a timer that asks the engine for a preview fitted to the widget, which paintEvent draws
 * centred on black. The engine's error and recording callbacks are queued onto the widget's thread
 * before they reach events_. The dialogs edit format_ and reconnect when the open device needs it,
 * and a click while recording stops the recording.
 */
#include "platform/capture/camera/CameraControl.h"

#include "platform/capture/camera/CameraDialogs.h"

#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>

namespace quorvex {
namespace {

// The preview while nothing records, and its slowest rate while recording.
constexpr int kPreviewIntervalMs = 33;

}  // namespace

// An explicit synthetic name wins; without one, the environment variable named by
// kSyntheticCameraVariable is used, and the result goes to ListCameraDevices.
CameraControl::CameraControl(QWidget* parent, std::optional<QString> synthetic)
    : QWidget(parent),
      synthetic_(synthetic ? synthetic->toStdString()
                           : qEnvironmentVariable(camera::kSyntheticCameraVariable).toStdString()) {
    setObjectName(QStringLiteral("CameraControl"));
    setMinimumSize(160, 120);
    // paintEvent fills the whole rectangle itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    previewTimer_.setInterval(kPreviewIntervalMs);
    connect(&previewTimer_, &QTimer::timeout, this, &CameraControl::refreshPreview);
}

CameraControl::~CameraControl() {
    // The engine is closed explicitly because its callbacks capture this widget.
    if (engine_) engine_->close();
}

// The engine is made once and then kept. While MediaEngine gives nothing, null is returned and the
// next call tries again.
camera::ICaptureEngine* CameraControl::engine() {
    if (engine_) return engine_.get();
    IMediaEngine* media = MediaEngine();
    if (!media) return nullptr;
    engine_ = media->MakeCaptureEngine(camera::CaptureEvents{[this](int code, const std::string& text) {
                                                                 QMetaObject::invokeMethod(
                                                                     this, [this, code, text] { report(code, text); },
                                                                     Qt::QueuedConnection);
                                                             },
                                                             [this](bool recording) {
                                                                 QMetaObject::invokeMethod(
                                                                     this,
                                                                     [this, recording] {
                                                                         // Any start or stop of recording puts the preview
                                                                         // back at its normal rate, undoing a slower rate set
                                                                         // by StartCapture.
                                                                         previewTimer_.setInterval(kPreviewIntervalMs);
                                                                         if (events_.capturing)
                                                                             events_.capturing(recording);
                                                                     },
                                                                     Qt::QueuedConnection);
                                                             }});
    return engine_.get();
}

void CameraControl::report(int code, const std::string& text) {
    if (events_.CaptureError) events_.CaptureError(code, QString::fromStdString(text));
}

QStringList CameraControl::GetDevices() {
    devices_ = camera::ListCameraDevices(synthetic_);
    QStringList names;
    for (const camera::CameraDevice& device : devices_) names << QString::fromStdString(device.name);
    return names;
}

bool CameraControl::Connect(int index) {
    // The device list is read once and then reused until GetDevices runs again. The message
    // numbers devices from 1.
    if (devices_.empty()) GetDevices();
    if (index < 0 || index >= int(devices_.size())) {
        report(camera::kNoDevice, "There is no capture device number " + std::to_string(index + 1) + ".");
        return false;
    }
    // The previous device is closed before the new one opens, so if opening fails nothing stays
    // connected and connectedIndex_ stays -1.
    Disconnect();
    camera::ICaptureEngine* capture = engine();
    if (!capture) {
        report(camera::kDeviceNotOpened, "The capture device cannot be opened: " + MediaModuleProblem());
        return false;
    }
    if (!capture->open(devices_[size_t(index)], format_)) return false;
    connectedIndex_ = index;
    previewTimer_.start();
    return true;
}

void CameraControl::Disconnect() {
    previewTimer_.stop();
    if (engine_) engine_->close();
    connectedIndex_ = -1;
    picture_ = QImage();
    update();
}

void CameraControl::reconnect() {
    // Nothing is reopened while recording, and also when no device is connected.
    if (connectedIndex_ < 0 || capturing()) return;
    const int index = connectedIndex_;
    Connect(index);
}

void CameraControl::ShowFormatDialog() {
    // With no device connected, the dialog gets an empty list of frame sizes.
    const camera::CameraDevice* device = connectedIndex_ >= 0 ? &devices_[size_t(connectedIndex_)] : nullptr;
    CameraFormatDialog dialog(device ? camera::DeviceFrameSizes(*device) : std::vector<camera::FrameSize>{}, format_,
                              this);
    if (dialog.exec() != QDialog::Accepted) return;
    dialog.apply(format_);
    // Reopening makes the new format take effect on the open device.
    reconnect();
}

void CameraControl::ShowSourceDialog() {
    CameraSourceDialog dialog(connectedIndex_ >= 0 ? &devices_[size_t(connectedIndex_)] : nullptr, this);
    dialog.exec();
}

void CameraControl::ShowCompressionDialog() {
    CameraCompressionDialog dialog(format_, this);
    // Unlike the format and sound dialogs, this one does not reopen the device.
    if (dialog.exec() == QDialog::Accepted) dialog.apply(format_);
}

void CameraControl::ShowAudioFormatDialog() {
    CameraAudioFormatDialog dialog(format_, this);
    if (dialog.exec() != QDialog::Accepted) return;
    dialog.apply(format_);
    // The synthetic camera makes its sound itself, in the format it was opened with.
    if (connectedIndex_ >= 0 && devices_[size_t(connectedIndex_)].synthetic) reconnect();
}

// Only previewRate and includeAudio are used; the unnamed parameters are ignored.
void CameraControl::StartCapture(int previewRate, bool, int, bool includeAudio, bool, bool, bool, bool, int) {
    if (!connected()) {
        report(camera::kNoDevice, "No capture device is connected.");
        return;
    }
    // The preview slows to 1000 / previewRate ms but never runs faster than every 33 ms: a rate of
    // 10 gives 100 ms, and a rate of 60 gives 16, raised to 33.
    if (engine_->startRecording(captureFile_.toStdString(), includeAudio) && previewRate > 0)
        previewTimer_.setInterval(qMax(kPreviewIntervalMs, 1000 / previewRate));
}

void CameraControl::mousePressEvent(QMouseEvent* event) {
    // While recording, a click stops the recording and is consumed; otherwise it goes to the base
    // widget.
    if (capturing()) {
        engine_->stopRecording();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void CameraControl::refreshPreview() {
    if (!engine_) return;
    // The engine gives the fitted size through the callback. picture_ is reallocated only when
    // that size changes, and the engine draws into its RGB32 bits at the given row stride.
    const bool drawn = engine_->takePreviewPicture(width(), height(), [this](int fittedWidth, int fittedHeight) {
        if (picture_.size() != QSize(fittedWidth, fittedHeight))
            picture_ = QImage(fittedWidth, fittedHeight, QImage::Format_RGB32);
        return camera::PictureTarget{picture_.bits(), int(picture_.bytesPerLine())};
    });
    if (drawn) update();
}

void CameraControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (picture_.isNull()) return;
    // Centring example: a 320x180 picture in a 320x240 widget is drawn at (0, 30), with black bars
    // above and below.
    const QPoint corner((width() - picture_.width()) / 2, (height() - picture_.height()) / 2);
    painter.drawImage(corner, picture_);
}

}  // namespace quorvex
