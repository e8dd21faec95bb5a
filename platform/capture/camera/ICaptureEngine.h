#pragma once
// What the camera control needs of a connected camera, without FFmpeg: the media module makes
// one over a CaptureEngine (platform/media/MediaEngine.h), and hands the preview over already
// scaled to the control's picture.

#include "platform/capture/camera/CameraDevices.h"
#include "platform/capture/camera/CaptureFormat.h"

#include <cstdint>
#include <functional>
#include <string>

namespace quorvex::camera {

struct CaptureEvents {
    // A failure: the device or the file; the capture (if any) has already stopped.
    std::function<void(int code, const std::string& text)> error;
    // A capture started (true) or ended (false), by request or by a failure.
    std::function<void(bool recording)> recording;
};

// Where a preview picture is drawn: 32-bit pixels, blue green red and an unused byte in memory
// order (QImage::Format_RGB32 on this machine), `bytesPerLine` apart.
struct PictureTarget {
    std::uint8_t* bits = nullptr;
    int bytesPerLine = 0;
};

class ICaptureEngine {
public:
    virtual ~ICaptureEngine() = default;

    // As CaptureEngine.
    virtual bool open(const CameraDevice& device, const CaptureFormat& format) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual bool startRecording(const std::string& path, bool withSound) = 0;
    virtual void stopRecording() = 0;
    virtual bool recording() const = 0;

    // Takes the newest picture not yet taken and draws it fitted into `width` x `height`,
    // keeping its shape, into what `target` gives for the fitted size. False when there was no
    // new picture or it does not fit at all.
    virtual bool takePreviewPicture(int width, int height,
                                    const std::function<PictureTarget(int width, int height)>& target) = 0;
};

}  // namespace quorvex::camera
