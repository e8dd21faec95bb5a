#pragma once
// A CaptureEngine behind ICaptureEngine: the preview picture leaves already scaled and converted
// for the screen, so the program's side needs nothing of FFmpeg. No Qt.

#include "platform/capture/camera/CaptureEngine.h"
#include "platform/capture/camera/ICaptureEngine.h"

struct SwsContext;

namespace quorvex::camera {

// The size that fits a `pictureWidth` x `pictureHeight` picture into `width` x `height` keeping
// its shape (as QSize::scale with Qt::KeepAspectRatio).
void FitPicture(int pictureWidth, int pictureHeight, int& width, int& height);

class ScaledCaptureEngine : public ICaptureEngine {
public:
    explicit ScaledCaptureEngine(CaptureEvents events) : engine_(std::move(events)) {}
    ~ScaledCaptureEngine() override;

    bool open(const CameraDevice& device, const CaptureFormat& format) override { return engine_.open(device, format); }
    void close() override { engine_.close(); }
    bool isOpen() const override { return engine_.isOpen(); }
    bool startRecording(const std::string& path, bool withSound) override {
        return engine_.startRecording(path, withSound);
    }
    void stopRecording() override { engine_.stopRecording(); }
    bool recording() const override { return engine_.recording(); }
    bool takePreviewPicture(int width, int height,
                            const std::function<PictureTarget(int width, int height)>& target) override;

private:
    CaptureEngine engine_;
    SwsContext* scaler_ = nullptr;
};

}  // namespace quorvex::camera
