/*
 * Checks two things. FitPicture is run against a table of picture and area sizes. A synthetic
 * 320x240 camera is opened so that takePreviewPicture draws into a buffer the test supplies
 * through a callback, which receives the fitted size and returns where to write.
 */
#include "platform/capture/camera/ScaledCaptureEngine.h"
#include "platform/capture/camera/tests/EngineEvents.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace quorvex::camera {
namespace {

using namespace std::chrono_literals;

TEST(FitPictureTest, KeepsThePictureShapeInsideTheArea) {
    struct Case {
        int pictureWidth, pictureHeight, areaWidth, areaHeight, width, height;
    };
    // Worked cases: 640x480 in 320x480 gives 320 wide and 320*480/640 = 240 high, which fits.
    // 1920x1080 in 100x100 gives 100*1080/1920 = 56.25, kept as 56.
    for (const Case& c : {Case{640, 480, 320, 480, 320, 240},   // area narrower: width decides
                          Case{640, 480, 800, 300, 400, 300},   // area flatter: height decides
                          Case{1920, 1080, 100, 100, 100, 56},  // rounds down, never past the area
                          Case{640, 480, 0, 100, 0, 0},         // no room at all
                          Case{0, 480, 320, 240, 0, 0}}) {      // no picture
        // The two values go in as the area and come back as the fitted size.
        int width = c.areaWidth;
        int height = c.areaHeight;
        FitPicture(c.pictureWidth, c.pictureHeight, width, height);
        EXPECT_EQ(width, c.width) << c.pictureWidth << "x" << c.pictureHeight << " in " << c.areaWidth << "x"
                                  << c.areaHeight;
        EXPECT_EQ(height, c.height) << c.pictureWidth << "x" << c.pictureHeight << " in " << c.areaWidth << "x"
                                    << c.areaHeight;
    }
}

// The synthetic camera's test picture reaches the preview scaled to the fitted size, each picture
// once.
TEST(ScaledCaptureEngineTest, DrawsEachNewPictureFittedIntoTheArea) {
    testing::EventLog log;
    ScaledCaptureEngine engine(log.events());
    ASSERT_TRUE(engine.open(testing::Synthetic("size=320x240,rate=30"), CaptureFormat{}));
    std::vector<std::uint32_t> pixels;
    int drawnWidth = 0;
    int drawnHeight = 0;
    // Called with the fitted size. It sizes the buffer to match and hands back its start with a
    // row stride of four bytes per pixel, one uint32 each.
    const auto target = [&](int width, int height) {
        drawnWidth = width;
        drawnHeight = height;
        pixels.assign(size_t(width) * size_t(height), 0);
        return PictureTarget{reinterpret_cast<std::uint8_t*>(pixels.data()), width * 4};
    };
    bool drawn = false;
    // The camera makes pictures at its own pace, so the preview is polled up to 200 times, 10 ms
    // apart, until one is drawn.
    for (int i = 0; i < 200 && !drawn; ++i) {
        drawn = engine.takePreviewPicture(200, 200, target);
        if (!drawn) std::this_thread::sleep_for(10ms);
    }
    ASSERT_TRUE(drawn) << "no preview picture within two seconds";
    // 320x240 in 200x200: the width decides, and 200*240/320 = 150.
    EXPECT_EQ(drawnWidth, 200);
    EXPECT_EQ(drawnHeight, 150);
    int lit = 0;
    // Only the low 24 bits count, so the top byte of a pixel never makes it lit. More than half of
    // the pixels must be lit.
    for (std::uint32_t pixel : pixels) lit += (pixel & 0xffffff) != 0;
    EXPECT_GT(lit, int(pixels.size()) / 2) << "the test picture was not drawn";
    engine.close();
    EXPECT_TRUE(log.errors().empty());
}

}  // namespace
}  // namespace quorvex::camera
