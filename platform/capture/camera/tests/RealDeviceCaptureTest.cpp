// Captures through the paths a real camera takes: a video4linux2 device (a v4l2loopback node fed
// with a test picture, where the kernel offers one) and the sound server's input for a camera
// without sound of its own (a PulseAudio daemon of the test's own with a null sink). Each test
// skips, saying why, where its device cannot be had.

#include "platform/capture/camera/CaptureEngine.h"
#include "platform/capture/camera/tests/CapturedFile.h"
#include "platform/capture/camera/tests/EngineEvents.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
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
using testing::SecondsSince;
using testing::WaitForPicture;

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

// Stops a daemon and waits until it is gone; one that has not gone after ten seconds (a loaded
// machine) is killed, so that what follows sees a server that went away.
void StopAndWait(pid_t pid) {
    Stop(pid);
    for (int i = 0; i < 1000 && pid > 0 && ::kill(pid, 0) == 0; ++i) std::this_thread::sleep_for(10ms);
    if (pid > 0 && ::kill(pid, 0) == 0) ::kill(pid, SIGKILL);
}

class RealDeviceCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ =
            std::filesystem::temp_directory_path() / ("camera-devices-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        for (pid_t pid : started_) Stop(pid);
        // The daemon removes its runtime files as it goes; the folder goes after it.
        for (pid_t pid : started_)
            for (int i = 0; i < 1000 && pid > 0 && ::kill(pid, 0) == 0; ++i) std::this_thread::sleep_for(10ms);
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
                  "{ pacat --playback --device=nullsink --latency-msec=20 < /dev/zero & echo $! > " +
                  t + "/pacat.pid; }");
    started_.push_back(ReadPid(folder_ / "run" / "pid"));
    started_.push_back(ReadPid(folder_ / "pacat.pid"));
    if (!started) GTEST_SKIP() << "a PulseAudio daemon could not be started here";
    ::setenv("PULSE_SERVER", ("unix:" + t + "/run/native").c_str(), 1);

    EventLog log;
    CaptureEngine engine(log.events());
    ASSERT_TRUE(engine.open(testing::Synthetic("sound=input,size=320x240"), CaptureFormat{}));
    // Each capture runs for a stretch of the camera's pictures; the sound server's input is
    // compared with the clock over the same stretch. What the input still held when the
    // capture stopped (its buffer) is not in the file.
    constexpr double kInputHeld = 0.3;
    const auto begun = std::chrono::steady_clock::now();
    ASSERT_TRUE(engine.startRecording(path("sound.avi"), true)) << log.errors().front().second;
    const double recordingFrom = SecondsSince(begun);
    engine.takePreviewFrame();  // may be from before the start
    const std::int64_t first = WaitForPicture(engine);
    ASSERT_GE(WaitForPicture(engine, first + 45), first + 45);
    const double stopping = SecondsSince(begun);
    engine.stopRecording();
    const double seconds = SecondsSince(begun);
    EXPECT_TRUE(log.errors().empty()) << log.errors().front().second;

    // The sound server going away ends the next capture, and what was recorded plays.
    const auto cutBegun = std::chrono::steady_clock::now();
    ASSERT_TRUE(engine.startRecording(path("cut.avi"), true));
    const double cutStarted = SecondsSince(cutBegun);
    engine.takePreviewFrame();
    const std::int64_t cutFirst = WaitForPicture(engine);
    ASSERT_GE(WaitForPicture(engine, cutFirst + 21), cutFirst + 21);
    const double cutStopping = SecondsSince(cutBegun);
    StopAndWait(started_.front());
    ASSERT_TRUE(log.waitForEnd(30s, 2));
    engine.close();
    ::unsetenv("PULSE_SERVER");
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.errors()[0].first, kDeviceStopped);
    EXPECT_NE(log.errors()[0].second.find("The sound input stopped"), std::string::npos) << log.errors()[0].second;
    const auto cut = ReadCapturedFile(path("cut.avi"));
    EXPECT_TRUE(cut.hasIndex);
    EXPECT_GT(cut.soundSamples, 0);
    EXPECT_GE(cut.soundSamples / 44100.0, cutStopping - cutStarted - kInputHeld);

    const auto file = ReadCapturedFile(path("sound.avi"));
    ASSERT_TRUE(file.opened);
    EXPECT_EQ(file.audio, AV_CODEC_ID_PCM_S16LE);
    EXPECT_EQ(file.sampleRate, 44100);
    EXPECT_EQ(file.channels, 2);
    EXPECT_LE(file.soundSamples / 44100.0, seconds + 0.05);
    EXPECT_GE(file.soundSamples / 44100.0, stopping - recordingFrom - kInputHeld);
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

    // The device gives pictures once the feeder has started on it.
    EventLog log;
    CaptureEngine engine(log.events());
    for (const auto deadline = std::chrono::steady_clock::now() + 30s;
         !engine.open(camera, CaptureFormat{}) && std::chrono::steady_clock::now() < deadline;)
        std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(engine.isOpen()) << log.errors().back().second;
    const size_t failedOpens = log.errors().size();
    ASSERT_TRUE(engine.startRecording(path("loopback.avi"), false));
    // Each picture the preview takes after the start is a different one the capture wrote.
    engine.takePreviewFrame();  // may be from before the start
    int taken = 0;
    for (const auto deadline = std::chrono::steady_clock::now() + 30s;
         taken < 22 && std::chrono::steady_clock::now() < deadline;) {
        if (engine.takePreviewFrame())
            ++taken;
        else
            std::this_thread::sleep_for(2ms);
    }
    ASSERT_EQ(taken, 22);
    engine.close();
    EXPECT_EQ(log.errors().size(), failedOpens) << log.errors().back().second;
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
