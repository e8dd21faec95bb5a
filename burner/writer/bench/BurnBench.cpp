// The writing engine must never be what a burn waits for. This benchmark burns 70 minutes of
// mixed sources (MP3, Ogg Vorbis, 22 050 Hz mono WAV, CD-quality WAV) to a virtual writer, the
// way a user burns a full disc, and reports each stage's speed as a multiple of real-time CD
// audio (1x = 176 400 bytes/s): "decode_x" for making the cache files, "write_x" for feeding
// the drive from them. Goal: write_x of at least 100 (no real writer goes beyond 52x).
// The second run has a host message pump installed, as a host of the control does, which makes
// the long drive commands wait on a helper thread while the pump runs.
// The last one runs the command-line program over seven MP3s, the path a user's burn takes.
// The media are generated once into the build tree; the disc image goes to the temporary
// folder and is removed afterwards.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "burner/drive/AttachedDrives.h"
#include "burner/drive/HostWait.h"
#include "burner/drive/virtual/VirtualDrive.h"
#include "burner/writer/clsCDCDWriter.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path kMedia = TAVRIN_WRITER_BENCH_DIR;

void Run(const std::string& command) {
    if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

// Music-like material (tones over noise), so that the decoders work as hard as on recordings.
std::string Make(const std::string& name, int seconds, const std::string& output) {
    const fs::path path = kMedia / name;
    if (!fs::exists(path)) {
        fs::create_directories(kMedia);
        const fs::path temp = kMedia / (".tmp-" + name);
        Run("ffmpeg -nostdin -v error -y -f lavfi -i \"aevalsrc=0.3*sin(2*PI*(220+40*sin(t))*t)+0.2*sin(2*PI*660*t)|"
            "0.3*sin(2*PI*330*t)+0.2*sin(2*PI*(880+60*sin(3*t))*t):s=44100\" -f lavfi -i "
            "\"anoisesrc=color=pink:amplitude=0.15:r=44100\" -filter_complex "
            "\"[1]aformat=channel_layouts=stereo[n];[0][n]amix=inputs=2:normalize=0\" -t " +
            std::to_string(seconds) + " " + output + " '" + temp.string() + "'");
        fs::rename(temp, path);
    }
    return path.string();
}

// Two tracks of each kind: 4 × 10 + 4 × 7.5 = 70 minutes.
std::vector<std::string> SeventyMinutes() {
    const std::string mp3 = Make("ten-minutes.mp3", 600, "-c:a libmp3lame -b:a 192k -f mp3");
    const std::string ogg = Make("ten-minutes.ogg", 600, "-c:a libvorbis -q:a 5 -f ogg");
    const std::string mono = Make("half-quarter-hour-22050-mono.wav", 450, "-ac 1 -ar 22050 -c:a pcm_s16le -f wav");
    const std::string cd = Make("half-quarter-hour-cd.wav", 450, "-c:a pcm_s16le -f wav");
    return {mp3, ogg, mono, cd, mp3, ogg, mono, cd};
}

// Adds up the time between the stage events of every track.
class StageClock final : public tavrin::clsCDCDWriterEvents {
public:
    void StartCaching() override { mark_ = Clock::now(); }
    void StartWriting() override {
        decode += Since();
        mark_ = Clock::now();
    }
    void ClosingTrack(std::int16_t) override { write += Since(); }
    double decode = 0, write = 0;

private:
    double Since() const { return std::chrono::duration<double>(Clock::now() - mark_).count(); }
    Clock::time_point mark_ = Clock::now();
};

void BM_BurnSeventyMinutes(benchmark::State& state) {
    const std::vector<std::string> files = SeventyMinutes();
    const fs::path folder = fs::temp_directory_path() / ("tavrin-burn-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    if (state.range(0) == 1) tavrin::SetMessagePump([] {});
    for (auto _ : state) {
        auto drive = std::make_shared<tavrin::VirtualDrive>();
        drive->InsertBlank(false, (folder / "disc.cue").string());
        tavrin::AttachDrive('V', drive);
        tavrin::clsCDCDWriter writer;
        writer.Init();
        writer.TempDir = folder.string() + "/";
        StageClock clock;
        writer.SetEvents(&clock);
        for (const std::string& f : files) writer.AddFile(f);
        const std::int32_t result = writer.Burn("V");
        if (result != tavrin::kBurnDone) state.SkipWithError(("burn result " + std::to_string(result)).c_str());
        double sectors = 0;
        for (const auto& t : drive->Disc()->Tracks()) sectors += t.length;
        const double audioSeconds = sectors / 75;
        state.counters["audio_minutes"] = audioSeconds / 60;
        state.counters["decode_x"] = audioSeconds / clock.decode;
        state.counters["write_x"] = audioSeconds / clock.write;
        tavrin::DetachDrive('V');
    }
    tavrin::SetMessagePump(nullptr);
    fs::remove_all(folder);
}

BENCHMARK(BM_BurnSeventyMinutes)
    ->ArgName("host_pump")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

// The whole burn as a user runs it: tavrin-burn with seven ten-minute MP3s (70 minutes) to a
// virtual writer. "burn_x" is the audio's length over the program's whole run; "write_x" adds
// up, from the program's own stage lines as they arrive, the time from each track's "writing"
// to its "closing track". Goals: burn_x of at least 1000, write_x of at least 2000.
void BM_TavrinBurnSeventyMinutesOfMp3(benchmark::State& state) {
    const std::string mp3 = Make("ten-minutes.mp3", 600, "-c:a libmp3lame -b:a 192k -f mp3");
    const fs::path folder = fs::temp_directory_path() / ("tavrin-cli-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::string files;
    for (int i = 0; i < 7; ++i) files += " '" + mp3 + "'";
    for (auto _ : state) {
        const fs::path cue = folder / "disc.cue";
        const std::string command = "TAVRIN_VIRTUAL_DRIVES='V=blank-cdr:" + cue.string() + "' TMPDIR='" +
                                    folder.string() + "' '" TAVRIN_BURN_PROGRAM "' --drive V" + files;
        const Clock::time_point start = Clock::now();
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) throw std::runtime_error("cannot start tavrin-burn");
        double write = 0;
        Clock::time_point writing{};
        char line[512];
        while (std::fgets(line, sizeof line, pipe)) {
            const std::string text = line;
            if (text.find(": writing") != std::string::npos) writing = Clock::now();
            if (text.find(": closing track") != std::string::npos)
                write += std::chrono::duration<double>(Clock::now() - writing).count();
        }
        const int status = ::pclose(pipe);
        const double whole = std::chrono::duration<double>(Clock::now() - start).count();
        if (status != 0) state.SkipWithError("tavrin-burn failed");
        const double audioSeconds = 7 * 600;
        state.counters["burn_x"] = audioSeconds / whole;
        state.counters["write_x"] = audioSeconds / write;
        for (const auto& entry : fs::directory_iterator(folder)) fs::remove(entry.path());
    }
    fs::remove_all(folder);
}

BENCHMARK(BM_TavrinBurnSeventyMinutesOfMp3)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
