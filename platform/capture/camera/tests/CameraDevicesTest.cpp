/*
 * Checks how the synthetic camera's settings text is read and where that camera appears in the
 * device list. A table pairs each settings string with whether parsing succeeds and the values it
 * must leave. For refused strings, only the false result is checked.
 */
#include "platform/capture/camera/CameraDevices.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quorvex::camera {
namespace {

TEST(SyntheticSourceTest, ReadsItsSettingsAndRefusesWhatItCannotRead) {
    struct Case {
        const char* text;
        bool ok;
        int width, height, rate;
        double duration;
        bool realtime;
        // Only the sound=input case expects false here; every other case expects the camera's own
        // sound.
        bool ownSound = true;
    };
    // The defaults are 640x480 at 30, no duration and realtime on. "1" yields exactly these, while
    // an empty string is refused.
    const Case cases[] = {
        {"1", true, 640, 480, 30, 0, true},
        {"size=320x240,rate=15", true, 320, 240, 15, 0, true},
        {"duration=2.5,realtime=0", true, 640, 480, 30, 2.5, false},
        {"", false, 640, 480, 30, 0, true},
        {"size=320", false, 640, 480, 30, 0, true},
        {"size=320x240x2", false, 640, 480, 30, 0, true},
        {"rate=0", false, 640, 480, 30, 0, true},
        {"rate=30fps", false, 640, 480, 30, 0, true},
        {"duration=-1", false, 640, 480, 30, 0, true},
        {"colour=red", false, 640, 480, 30, 0, true},
        {"realtime=yes", false, 640, 480, 30, 0, true},
        {"sound=input", true, 640, 480, 30, 0, true, false},
        {"sound=none", false, 640, 480, 30, 0, true},
    };
    for (const Case& c : cases) {
        SyntheticSource source;
        EXPECT_EQ(ParseSyntheticSource(c.text, source), c.ok) << c.text;
        // After a refusal the fields are not compared, since nothing is expected of them.
        if (!c.ok) continue;
        EXPECT_EQ(source.width, c.width) << c.text;
        EXPECT_EQ(source.height, c.height) << c.text;
        EXPECT_EQ(source.rate, c.rate) << c.text;
        EXPECT_DOUBLE_EQ(source.duration, c.duration) << c.text;
        EXPECT_EQ(source.realtime, c.realtime) << c.text;
        EXPECT_EQ(source.ownSound, c.ownSound) << c.text;
    }
}

TEST(CameraDevicesTest, SyntheticCameraComesLastAndOnlyWhenAskedFor) {
    // An empty settings text lists only real devices.
    const auto real = ListCameraDevices("");
    EXPECT_TRUE(std::none_of(real.begin(), real.end(), [](const CameraDevice& d) { return d.synthetic; }));
    // rfind with position 0 equals 0 only when the path begins with /dev/video.
    for (const CameraDevice& device : real) EXPECT_EQ(device.path.rfind("/dev/video", 0), 0u) << device.path;

    // A settings text adds exactly one device, at the end, built from that text.
    const auto withSynthetic = ListCameraDevices("size=320x240");
    ASSERT_EQ(withSynthetic.size(), real.size() + 1);
    EXPECT_TRUE(withSynthetic.back().synthetic);
    EXPECT_EQ(withSynthetic.back().source.width, 320);
    // The synthetic camera offers formats to choose from and no device settings.
    EXPECT_FALSE(DeviceFrameSizes(withSynthetic.back()).empty());
    EXPECT_TRUE(DeviceSettings(withSynthetic.back()).empty());
}

}  // namespace
}  // namespace quorvex::camera
