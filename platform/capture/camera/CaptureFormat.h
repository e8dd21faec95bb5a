#pragma once
// What a capture records: the picture size and rate asked of the device, the video compression
// and the sound format, plus the error numbers the capture reports. No Qt.

#include <cstdint>

namespace quorvex::camera {

enum class VideoCodec { Mjpeg, Mpeg4 };

struct CaptureFormat {
    // 0: what the device gives by default.
    int width = 0;
    int height = 0;
    int rate = 0;
    VideoCodec codec = VideoCodec::Mjpeg;
    int quality = 85;  // 1 (smallest file) to 100 (best picture)
    int audioRate = 44100;
    int audioChannels = 2;
};

// The pictures a connected device delivers, as the capture file stores them.
struct VideoInput {
    int width = 0;
    int height = 0;
    int rate = 30;  // frames per second of the file
};

// The code part of a capture error; the text says the rest.
enum CaptureErrorCode : std::int32_t {
    kNoDevice = 1,         // nothing is connected
    kDeviceNotOpened = 2,  // the device could not be opened
    kDeviceStopped = 3,    // the device stopped delivering pictures (unplugged, source ended)
    kFileNotCreated = 4,   // the capture file could not be created
    kWriteFailed = 5,      // writing the capture file failed (disc full, ...)
    kEncoderFailed = 6,    // the video compression could not start or failed
    kNoSoundInput = 7,     // sound was asked for and no sound input opened
};

// The quantiser that the encoders get for a quality of 1..100 (2 is the finest they take).
inline int QuantiserForQuality(int quality) {
    const int q = quality < 1 ? 1 : quality > 100 ? 100 : quality;
    return 2 + (100 - q) * 29 / 99;
}

}  // namespace quorvex::camera
