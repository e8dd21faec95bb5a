#pragma once
// Counts how often a camera control's preview shows a different picture. Each one after the
// first is a picture the camera delivered since: during a capture, one the capture wrote. A
// test waits for a number of them rather than for a time, so a busy machine only makes it
// wait longer.

#include "platform/capture/camera/CameraControl.h"

#include <QHash>

namespace quorvex::testing {

class PreviewChanges {
public:
    explicit PreviewChanges(const CameraControl& control) : control_(control), last_(fingerprint()) {}

    // The changes seen so far; call it often (it looks at the picture shown now).
    int count() {
        const size_t now = fingerprint();
        if (now != last_) {
            last_ = now;
            ++count_;
        }
        return count_;
    }

private:
    size_t fingerprint() const {
        const QImage& picture = control_.previewImage();
        return picture.isNull() ? 0 : qHashBits(picture.constBits(), static_cast<size_t>(picture.sizeInBytes()));
    }

    const CameraControl& control_;
    size_t last_ = 0;
    int count_ = 0;
};

}  // namespace quorvex::testing
