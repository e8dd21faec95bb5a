// Captures through the paths a real camera takes: a video4linux2 device (a v4l2loopback node fed
// with a test picture, where the kernel offers one) and the sound server's input for a camera
// without sound of its own (a PulseAudio daemon of the test's own with a null sink). Each test
// skips, saying why, where its device cannot be had.

#include "platform/capture/camera/CaptureEngine.h"
#include "platform/capture/camera/tests/CapturedFile.h"
#include "platform/capture/camera/tests/EngineEvents.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace quorvex::camera {
namespace {

using namespace std::chrono_literals;
using testing::EventLog;
using testing::ReadCapturedFile;

bool OnPath(const std::string& program) {
    return std::system(("command -v " + program + " > /dev/null 2>&1").c_str()) == 0;
}

// Runs a shell script to its end; true when it succeeded.
bool RunScript(const std::string& script) {
    return std::system(("bash -c '" + script + "' > /dev/null 2>&1").c_str()) == 0;
}

pid_t ReadPid(const std::filesystem::path& file) {
    std::ifstream in(file);
    pid_t pid = 0;
    in >> pid;
    return pid;
}

void Stop(pid_t pid) {
    if (pid > 0) ::kill(pid, SIGTERM);
}

class RealDeviceCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("camera-devices-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        for (pid_t pid : started_) Stop(pid);
        std::this_thread::sleep_for(200ms);
        std::filesystem::remove_all(folder_);
    }
    std::string path(const char* name) const { return (folder_ / name).string(); }

    std::filesystem::path folder_;
    std::vector<pid_t> started_;
};

TEST_F(RealDeviceCaptureTest, ACameraWithoutSoundRecordsTheSoundServersInput) {
    for (const char* tool : {"pulseaudio", "pactl", "pacat"})
        if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed: no sound server to record from";
    const std::string t = folder_.string();
    const std::string env = "export PULSE_RUNTIME_PATH=" + t + "/run HOME=" + t + "/home XDG_RUNTIME_DIR=" + t +
                            "/xdg; mkdir -p " + t + "/run " + t + "/home " + t + "/xdg; ";
    const bool started =
        RunScript(env +
                  "pulseaudio -D --system=false --exit-idle-time=-1 --disallow-exit -n "
                  "--load=module-native-protocol-unix --load=\"module-null-sink sink_name=nullsink\" && "
                  "for i in $(seq 50); do pactl info && break; sleep 0.1; done && "
                  "pactl set-default-source nullsink.monitor && "
                  "{ pacat --playback --device=nullsink --latency-msec=20 < /dev/zero & echo $! > " + t + "/pacat.pid; }");
    started_.push_back(ReadPid(folder_ / "run" / "pid"));
    started_.push_back(ReadPid(folder_ / "pacat.pid"));
    if (!started) GTEST_SKIP() << "a PulseAudio daemon could not be started here";
    ::setenv("PULSE_SERVER", ("unix:" + t + "/run/native").c_str(), 1);

    EventLog log;
    CaptureEngine engine(log.events());
    ASSERT_TRUE(engine.open(testing::Synthetic("sound=input,size=320x240"), CaptureFormat{}));
    ASSERT_TRUE(engine.startRecording(path("sound.avi"), true)) << log.errors().front().second;
    const auto begun = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(1500ms);
    engine.stopRecording();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
    EXPECT_TRUE(log.errors().empty()) << log.errors().front().second;

    // The sound server going away ends the next capture, and what was recorded plays.
    ASSERT_TRUE(engine.startRecording(path("cut.avi"), true));
    std::this_thread::sleep_for(700ms);
    Stop(started_.front());
    ASSERT_TRUE(log.waitForEnd(10s, 2));
    engine.close();
    ::unsetenv("PULSE_SERVER");
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.errors()[0].first, kDeviceStopped);
    EXPECT_NE(log.errors()[0].second.find("The sound input stopped"), std::string::npos) << log.errors()[0].second;
    const auto cut = ReadCapturedFile(path("cut.avi"));
    EXPECT_TRUE(cut.hasIndex);
    EXPECT_GT(cut.soundSamples, 44100 / 2);

    const auto file = ReadCapturedFile(path("sound.avi"));
    ASSERT_TRUE(file.opened);
    EXPECT_EQ(file.audio, AV_CODEC_ID_PCM_S16LE);
    EXPECT_EQ(file.sampleRate, 44100);
    EXPECT_EQ(file.channels, 2);
    EXPECT_NEAR(file.soundSamples / 44100.0, seconds, 0.3);
    EXPECT_GT(file.pictures, 30);
}

TEST_F(RealDeviceCaptureTest, RecordsFromAVideo4LinuxCameraWhereTheKernelOffersALoopbackOne) {
    std::vector<CameraDevice> loopbacks;
    for (const CameraDevice& device : ListCameraDevices(""))
        if (device.name.find("Dummy") != std::string::npos || device.name.find("oopback") != std::string::npos)
            loopbacks.push_back(device);
    if (loopbacks.empty())
        GTEST_SKIP() << "no v4l2loopback device: the kernel offers none here (its module is not loaded)";
    if (!OnPath("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed: nothing can feed the loopback device";
    const CameraDevice& camera = loopbacks.front();
    const pid_t feeder = ::fork();
    ASSERT_GE(feeder, 0);
    if (feeder == 0) {
        ::execlp("ffmpeg", "ffmpeg", "-nostdin", "-loglevel", "quiet", "-re", "-f", "lavfi", "-i",
                 "testsrc=size=640x480:rate=30", "-pix_fmt", "yuv420p", "-f", "v4l2", camera.path.c_str(),
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    started_.push_back(feeder);
    std::this_thread::sleep_for(1s);

    EventLog log;
    CaptureEngine engine(log.events());
    ASSERT_TRUE(engine.open(camera, CaptureFormat{})) << log.errors().front().second;
    ASSERT_TRUE(engine.startRecording(path("loopback.avi"), false));
    std::this_thread::sleep_for(1500ms);
    engine.close();
    EXPECT_TRUE(log.errors().empty()) << log.errors().front().second;
    const auto file = ReadCapturedFile(path("loopback.avi"));
    ASSERT_TRUE(file.opened);
    EXPECT_EQ(file.width, 640);
    EXPECT_GT(file.pictures, 20);
    Stop(feeder);
    ::waitpid(feeder, nullptr, 0);
    started_.clear();
}

}  // namespace
}  // namespace quorvex::camera
