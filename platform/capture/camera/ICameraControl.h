#pragma once
// The camera control as the camera window uses it: the device list, connecting, the device's
// settings dialogs, the capture file and the capture. The real one is CameraControl (a preview
// widget over CaptureEngine); tests pass a fake.

#include <QString>
#include <QStringList>

#include <functional>

namespace quorvex {

class ICameraControl {
public:
    // Delivered on the user-interface thread.
    struct Events {
        std::function<void(qint32 code, const QString& text)> CaptureError;
        // A capture started (true) or ended (false).
        std::function<void(bool capturing)> capturing;
    };

    virtual ~ICameraControl() = default;

    virtual void setEvents(Events events) = 0;

    // The names of the capture devices, in the order Connect numbers them.
    virtual QStringList GetDevices() = 0;
    // Connects the preview to a device (0-based); a failure is a CaptureError and false.
    virtual bool Connect(int index) = 0;
    virtual void Disconnect() = 0;

    virtual void ShowFormatDialog() = 0;
    virtual void ShowSourceDialog() = 0;
    virtual void ShowCompressionDialog() = 0;
    virtual void ShowAudioFormatDialog() = 0;

    // The file the next capture writes.
    virtual void SetCaptureFile(const QString& path) = 0;
    // Records until the preview is clicked. Of the values only `includeAudio` changes what is
    // recorded; `previewRate` is how often the preview is redrawn while recording (pictures
    // per second); the others are kept for callers that pass them and have no effect.
    virtual void StartCapture(int previewRate, bool limitTime, int timeLimit, bool includeAudio, bool askFirst,
                              bool stopOnClick, bool stopOnEscape, bool showPreview, int fileLimit) = 0;
};

}  // namespace quorvex
