/*
 * Drives CaptureEngine against the synthetic camera, then reads each file back to check its
 * streams, picture and sound counts and the events reported. Each test works in its own temporary
 * folder, named after the process id and test name, which is removed afterwards. The cases cover
 * both compressions with sound, a capture without sound together with the take-once preview, a
 * device that ends by itself, and files that cannot be created or written.
 */
#include "platform/capture/camera/CaptureEngine.h"
#include "platform/capture/camera/tests/CapturedFile.h"
#include "platform/capture/camera/tests/EngineEvents.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

namespace quorvex::camera {
namespace {

using namespace std::chrono_literals;
using testing::EventLog;
using testing::ReadCapturedFile;
using testing::SecondsSince;
using testing::Synthetic;
using testing::WaitForPicture;

class CaptureEngineTest : public ::testing::Test {
protected:
    std::string path(const char* name) { return (folder_ / name).string(); }
    void SetUp() override {
        // Using the process id and test name keeps parallel runs and separate tests from sharing
        // files.
        folder_ =
            std::filesystem::temp_directory_path() / ("camera-engine-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path folder_;
};

TEST_F(CaptureEngineTest, RecordsPicturesAndSoundAsTheyComeInBothCompressions) {
    struct Case {
        VideoCodec codec;
        AVCodecID expected;
        const char* file;
    };
    for (const Case& c : {Case{VideoCodec::Mjpeg, AV_CODEC_ID_MJPEG, "mjpeg.avi"},
                          Case{VideoCodec::Mpeg4, AV_CODEC_ID_MPEG4, "mpeg4.avi"}}) {
        EventLog log;
        CaptureEngine engine(log.events());
        CaptureFormat format;
        format.codec = c.codec;
        // The time is taken before open, so the elapsed time bounds how many paced pictures the
        // camera can have delivered.
        const auto opened = std::chrono::steady_clock::now();
        ASSERT_TRUE(engine.open(Synthetic("1"), format));
        ASSERT_TRUE(engine.startRecording(path(c.file), true));
        // Two seconds of the camera's pictures after the start, however long they take to come.
        engine.takePreviewFrame();  // may be from before the start
        const std::int64_t first = WaitForPicture(engine);
        ASSERT_GE(first, 0);
        // Waiting until the value reaches first + 60 is two seconds at 30 pictures per second.
        ASSERT_GE(WaitForPicture(engine, first + 60), first + 60);
        engine.stopRecording();
        const double seconds = SecondsSince(opened);
        engine.close();
        // front() is evaluated only when the expectation fails, which means the list is not empty.
        EXPECT_TRUE(log.errors().empty()) << log.errors().front().second;
        // There must be exactly one start event and one end event, in that order.
        EXPECT_EQ(log.states(), (std::vector<bool>{true, false}));

        const auto file = ReadCapturedFile(path(c.file));
        ASSERT_TRUE(file.opened);
        EXPECT_EQ(file.format, "avi");
        EXPECT_TRUE(file.hasIndex);
        EXPECT_EQ(file.video, c.expected);
        EXPECT_EQ(file.width, 640);
        EXPECT_EQ(file.height, 480);
        EXPECT_EQ(file.audio, AV_CODEC_ID_PCM_S16LE);
        EXPECT_EQ(file.sampleRate, 44100);
        EXPECT_EQ(file.channels, 2);
        // Every picture that came while recording is in the file, with the sound of the same
        // stretch; paced like a device, it never holds more than the time since the camera opened.
        EXPECT_GE(file.pictures, 61) << c.file;
        // The upper bound is the elapsed seconds at 30 pictures per second plus one picture; for
        // 2.5 s that is 75 + 1 = 76.
        EXPECT_LE(file.pictures / 30.0, seconds + 1 / 30.0) << c.file;
        // A tolerance of 0.1 s is about three pictures' worth of sound.
        EXPECT_NEAR(file.soundSamples / 44100.0, file.pictures / 30.0, 0.1) << c.file;
    }
}

TEST_F(CaptureEngineTest, WithoutSoundTheFileHasPicturesOnlyAndThePreviewKeepsTheNewestPicture) {
    EventLog log;
    CaptureEngine engine(log.events());
    CaptureFormat format;
    format.width = 320;
    format.height = 240;
    ASSERT_TRUE(engine.open(Synthetic("1"), format));
    ff::FramePtr first;
    // Polls every 2 ms, for up to 30 s, until the first preview picture arrives.
    for (const auto deadline = std::chrono::steady_clock::now() + 30s;
         !first && std::chrono::steady_clock::now() < deadline;)
        if (!(first = engine.takePreviewFrame())) std::this_thread::sleep_for(2ms);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width, 320);
    EXPECT_FALSE(engine.takePreviewFrame()) << "a picture is taken only once";
    ASSERT_TRUE(engine.startRecording(path("silent.avi"), false));
    engine.takePreviewFrame();  // may be from before the start
    const std::int64_t recorded = WaitForPicture(engine);
    // Six pictures past the first recorded one; together with the first that is the more than 5
    // checked below.
    ASSERT_GE(WaitForPicture(engine, recorded + 6), recorded + 6);
    // close() with the capture still under way must still leave a readable file.
    engine.close();
    const auto file = ReadCapturedFile(path("silent.avi"));
    ASSERT_TRUE(file.opened);
    EXPECT_EQ(file.audio, AV_CODEC_ID_NONE);
    EXPECT_GT(file.pictures, 5);
    EXPECT_EQ(file.width, 320);
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(CaptureEngineTest, ADeviceThatStopsEndsTheCaptureWithAnErrorAndAPlayableFile) {
    EventLog log;
    CaptureEngine engine(log.events());
    const auto opened = std::chrono::steady_clock::now();
    // With duration=1.5 at the default 30 per second, the camera delivers the 45 pictures the
    // checks below use.
    ASSERT_TRUE(engine.open(Synthetic("duration=1.5"), CaptureFormat{}));
    ASSERT_TRUE(engine.startRecording(path("ended.avi"), true));
    // The camera paces its 45 pictures from when it opened: what came before the start is not
    // recorded, at most as much as that time took.
    const double beforeStart = SecondsSince(opened);
    // The device stopping by itself has to end the capture without any call from the test.
    ASSERT_TRUE(log.waitForEnd(30s));
    EXPECT_FALSE(engine.recording());
    const auto errors = log.errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].first, kDeviceStopped);
    EXPECT_NE(errors[0].second.find("The capture device stopped"), std::string::npos);
    // Another capture needs a device that works.
    EXPECT_FALSE(engine.startRecording(path("again.avi"), true));
    engine.close();

    const auto file = ReadCapturedFile(path("ended.avi"));
    ASSERT_TRUE(file.opened);
    EXPECT_TRUE(file.hasIndex);
    EXPECT_LE(file.pictures, 45);
    // For example, starting 0.1 s after open may lose ceil(3) = 3 pictures plus one, which leaves
    // at least 41.
    EXPECT_GE(file.pictures, 45 - std::ceil(beforeStart * 30) - 1);
    EXPECT_LE(file.soundSamples / 44100.0, 1.5 + 0.03);
    EXPECT_GE(file.soundSamples / 44100.0, 1.5 - beforeStart - 0.05);
    // The refused start must leave no file behind.
    EXPECT_FALSE(std::filesystem::exists(path("again.avi")));
}

TEST_F(CaptureEngineTest, AFileThatCannotBeWrittenStopsTheCaptureWithAMessage) {
    // A destination inside a "folder" that is a file cannot even be created.
    std::ofstream(path("plain")) << "x";
    {
        EventLog log;
        CaptureEngine engine(log.events());
        ASSERT_TRUE(engine.open(Synthetic("1"), CaptureFormat{}));
        // The start is refused at once, with a single kFileNotCreated error and no recording
        // event, because no capture began.
        EXPECT_FALSE(engine.startRecording(path("plain") + "/capture.avi", true));
        EXPECT_FALSE(engine.recording());
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_EQ(log.errors()[0].first, kFileNotCreated);
        EXPECT_TRUE(log.states().empty());
    }
    // A full disc: the first writes that reach it fail.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this machine";
    EventLog log;
    CaptureEngine engine(log.events());
    // realtime=0 delivers pictures unpaced, so writes to /dev/full start failing soon.
    ASSERT_TRUE(engine.open(Synthetic("realtime=0"), CaptureFormat{}));
    // Creating the file succeeds, so the start reports true; only the later writes fail.
    ASSERT_TRUE(engine.startRecording("/dev/full", true));
    ASSERT_TRUE(log.waitForEnd(30s));
    const auto errors = log.errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].first, kWriteFailed);
    EXPECT_NE(errors[0].second.find("could not be written"), std::string::npos) << errors[0].second;
    // Even a capture that fails reports one start and one end.
    EXPECT_EQ(log.states(), (std::vector<bool>{true, false}));
    EXPECT_FALSE(engine.recording());
    engine.close();
    EXPECT_EQ(log.errors().size(), 1u) << "closing reports nothing more";
}

}  // namespace
}  // namespace quorvex::camera
