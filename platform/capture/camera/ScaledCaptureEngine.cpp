/*
 * Fits the newest preview picture into the caller's box, keeping its shape, and converts it to
 * 32-bit BGRA with a cached swscale context. It draws straight into the memory that the caller's
 * target function gives for the fitted size. The destructor closes the engine first and then frees
 * the scaler.
 */
#include "platform/capture/camera/ScaledCaptureEngine.h"

#include <cstdint>

extern "C" {
#include <libswscale/swscale.h>
}

namespace quorvex::camera {

void FitPicture(int pictureWidth, int pictureHeight, int& width, int& height) {
    // A picture with no size fits nowhere, and zero makes takePreviewPicture return false.
    if (pictureWidth <= 0 || pictureHeight <= 0) {
        width = height = 0;
        return;
    }
    // This is the width at the full box height, computed in 64 bits so the product cannot
    // overflow. For example, 640x480 into 400x400 gives 400*640/480 = 533, which is more than 400,
    // so the width stays 400 and the height becomes 400*480/640 = 300.
    const std::int64_t byHeight = std::int64_t(height) * pictureWidth / pictureHeight;
    if (byHeight <= width) {
        width = int(byHeight);
    } else {
        height = int(std::int64_t(width) * pictureHeight / pictureWidth);
    }
}

ScaledCaptureEngine::~ScaledCaptureEngine() {
    engine_.close();
    sws_freeContext(scaler_);
}

bool ScaledCaptureEngine::takePreviewPicture(int width, int height,
                                             const std::function<PictureTarget(int width, int height)>& target) {
    ff::FramePtr frame = engine_.takePreviewFrame();
    if (!frame) return false;
    FitPicture(frame->width, frame->height, width, height);
    if (width <= 0 || height <= 0) return false;
    // The context is reused while the source size, pixel format and fitted size stay the same;
    // otherwise swscale replaces it.
    scaler_ = sws_getCachedContext(scaler_, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                   width, height, AV_PIX_FMT_BGRA, SWS_FAST_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler_) return false;
    // The target is asked for memory only after the size is known and a scaler exists, so an early
    // return never requests a buffer.
    const PictureTarget picture = target(width, height);
    uint8_t* planes[4] = {picture.bits, nullptr, nullptr, nullptr};
    int strides[4] = {picture.bytesPerLine, 0, 0, 0};
    sws_scale(scaler_, frame->data, frame->linesize, 0, frame->height, planes, strides);
    return true;
}

}  // namespace quorvex::camera
