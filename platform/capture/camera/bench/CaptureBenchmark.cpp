// Captures from the synthetic 640x480 30 fps camera with sound, paced like a real device, and
// counts what the file holds against the wall time recorded. Goals: pictures and sound within
// 1 % of that time, at most one core used on average. QUORVEX_CAPTURE_BENCH_SECONDS changes
// the length (30 s by default).

#include "platform/capture/camera/CaptureEngine.h"
#include "platform/capture/camera/tests/CapturedFile.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <thread>

namespace {

using namespace quorvex::camera;

// This counts CPU time across all threads of the process, so the device and sound workers are
// included; divided by wall time it gives the cores used.
double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

void BM_CaptureSyntheticCamera(benchmark::State& state) {
    const char* length = std::getenv("QUORVEX_CAPTURE_BENCH_SECONDS");
    // When the variable is unset the length is 30 seconds; text that atof cannot read gives 0.
    const double seconds = length ? std::atof(length) : 30.0;
    const std::string path =
        (std::filesystem::temp_directory_path() / ("camera-bench-" + std::to_string(::getpid()) + ".avi")).string();
    for (auto _ : state) {
        int failures = 0;
        // Every error event counts as a failure, and no recording callback is set.
        CaptureEngine engine(CaptureEvents{[&failures](int, const std::string&) { ++failures; }, {}});
        CameraDevice device;
        device.synthetic = true;
        // realtime=1 paces pictures and tone like a device, so the file's length can be compared
        // with wall time.
        ParseSyntheticSource("size=640x480,rate=30,realtime=1", device.source);
        if (!engine.open(device, CaptureFormat{})) {
            state.SkipWithError("the synthetic camera did not open");
            return;
        }
        // Both clocks start after open, so opening the device is not measured.
        const double cpuBefore = ProcessCpuSeconds();
        const auto started = std::chrono::steady_clock::now();
        engine.startRecording(path, true);
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        engine.stopRecording();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        const double cpu = ProcessCpuSeconds() - cpuBefore;
        engine.close();
        // The file is read only after close, once the engine has finished with it.
        const auto file = testing::ReadCapturedFile(path);
        std::filesystem::remove(path);
        if (failures || !file.opened) {
            state.SkipWithError("the capture failed");
            return;
        }
        // The divisor 30 matches rate=30 above. For example, 900 pictures over 30.2 s of wall time
        // is 30 s of pictures, an error of 0.2/30.2, or about 0.66 %.
        const double pictureSeconds = file.pictures / 30.0;
        const double soundSeconds = file.soundSamples / double(file.sampleRate);
        state.counters["wall_s"] = wall;
        state.counters["pictures"] = static_cast<double>(file.pictures);
        state.counters["picture_error_pct"] = 100.0 * std::fabs(pictureSeconds - wall) / wall;
        state.counters["sound_s"] = soundSeconds;
        state.counters["sound_error_pct"] = 100.0 * std::fabs(soundSeconds - wall) / wall;
        state.counters["cores_used"] = cpu / wall;
        // With manual time, the reported time is the recording span alone, without opening,
        // reading or removing the file.
        state.SetIterationTime(wall);
    }
}
BENCHMARK(BM_CaptureSyntheticCamera)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
