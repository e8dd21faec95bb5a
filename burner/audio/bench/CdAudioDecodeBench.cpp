// Decoding to the CD cache format must never be what a burn waits for. This benchmark turns one
// hour of mixed MP3, Ogg Vorbis and 22 050 Hz WAV into bare CD audio the way the burner does
// (source by extension -> cPCM -> EncWAV) and, in the same run, has the ffmpeg program do the same
// (-f s16le -ar 44100 -ac 2). The "ratio" counter is our wall time over ffmpeg's (the goal is 1.1
// or less), "cpu_ratio" the same for processor time; the whole hour first, then each format.
// The media (20 minutes of each) are generated once into the build tree.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "burner/audio/DecOGG.h"
#include "burner/audio/EncWAV.h"
#include "burner/audio/SourceSelection.h"
#include "burner/audio/cPCM.h"

namespace {
namespace fs = std::filesystem;
using namespace tavrin::audio;

const fs::path kMedia = TAVRIN_AUDIO_BENCH_DIR;
constexpr int kMinutesEach = 20;

void Run(const std::string& command) {
    if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

// Music-like material: tones over noise, so the encoders work as hard as on real recordings.
std::string Make(const std::string& name, const std::string& input, const std::string& output) {
    const fs::path path = kMedia / name;
    if (!fs::exists(path)) {
        fs::create_directories(kMedia);
        const fs::path temp = kMedia / (".tmp-" + name);
        Run("ffmpeg -nostdin -v error -y " + input + " -t " + std::to_string(kMinutesEach * 60) + " " + output + " '" +
            temp.string() + "'");
        fs::rename(temp, path);
    }
    return path.string();
}

const std::vector<std::string>& HourOfMedia() {
    static const std::vector<std::string> files = [] {
        const std::string music =
            "-f lavfi -i "
            "\"aevalsrc=0.3*sin(2*PI*(220+40*sin(t))*t)+0.2*sin(2*PI*660*t)|0.3*sin(2*PI*330*t)+0.2*sin(2*PI*(880+"
            "60*sin(3*t))*t):s=44100\" -f lavfi -i \"anoisesrc=color=pink:amplitude=0.15:r=44100\" -filter_complex "
            "\"[1]aformat=channel_layouts=stereo[n];[0][n]amix=inputs=2:normalize=0\"";
        return std::vector<std::string>{Make("hour-part.mp3", music, "-c:a libmp3lame -b:a 192k"),
                                        Make("hour-part.ogg", music, "-c:a libvorbis -q:a 5"),
                                        Make("hour-part-22050-mono.wav", music, "-ac 1 -ar 22050 -c:a pcm_s16le")};
    }();
    return files;
}

const fs::path kOutput = fs::temp_directory_path() / "tavrin-bench-track.cd";

// One track the way the writing engine makes its cache file.
void ToCacheFile(const cAudioSources& sources, const std::string& file, std::vector<uint8_t>& buffer) {
    cSoundSTRM* source = sources.ForFile(file);
    if (!source || source->OpenSource(file) != 0) throw std::runtime_error("cannot open " + file);
    cPCM pcm;
    if (!pcm.InitConversion(*source, nullptr, true)) throw std::runtime_error("cannot convert " + file);
    EncWAV encoder;
    encoder.SetFormatX(44100, 2, 16);
    encoder.WriteWAVHeader(false);
    uint32_t blockSize = 0;
    if (encoder.Init(kOutput.string(), pcm.OutputSamplerate(), pcm.OutputChannels(), pcm.OutputBitsPerSample(),
                     blockSize) != 0)
        throw std::runtime_error("cannot create the cache file");
    buffer.resize(blockSize);
    while (!pcm.EndOfStream()) {
        uint32_t got = 0;
        pcm.GetSamples(buffer.data(), blockSize, got);
        if (got > 0) encoder.Encode(buffer.data(), got);
        if (got < blockSize) break;
    }
    encoder.DeInit();
    pcm.CloseConverter();
    source->CloseSource();
}

double CpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Timing {
    double wall = 1e300, cpu = 1e300;
    void KeepBest(double w, double c) {
        wall = std::min(wall, w);
        cpu = std::min(cpu, c);
    }
};

std::vector<std::string> FilesFor(int64_t index) {
    const auto& all = HourOfMedia();
    return index < 3 ? std::vector<std::string>{all[static_cast<size_t>(index)]} : all;
}

const char* LabelFor(int64_t index) {
    static const char* labels[] = {"mp3", "ogg", "wav 22050 mono", "the hour"};
    return labels[index];
}

// ffmpeg and the burner's pipeline take turns on the same files, three rounds; the best round
// of each counts, which keeps other work on a shared machine out of the comparison as far as
// it can be. Counters: the best seconds of each, "ratio" (wall) and "cpu_ratio" (processor).
void BM_CdAudioAgainstFfmpeg(benchmark::State& state) {
    const auto files = FilesFor(state.range(0));
    const cAudioSources sources;
    std::vector<uint8_t> buffer;
    Timing ffmpeg, ours;
    for (auto _ : state) {
        for (int round = 0; round < 3; ++round) {
            auto start = std::chrono::steady_clock::now();
            double cpu = CpuSeconds(RUSAGE_CHILDREN);
            for (const std::string& file : files)
                Run("ffmpeg -nostdin -v error -y -i '" + file + "' -f s16le -ar 44100 -ac 2 '" + kOutput.string() +
                    "'");
            ffmpeg.KeepBest(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                            CpuSeconds(RUSAGE_CHILDREN) - cpu);
            start = std::chrono::steady_clock::now();
            cpu = CpuSeconds(RUSAGE_SELF);
            for (const std::string& file : files) ToCacheFile(sources, file, buffer);
            ours.KeepBest(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                          CpuSeconds(RUSAGE_SELF) - cpu);
        }
    }
    state.counters["ffmpeg_s"] = ffmpeg.wall;
    state.counters["tavrin_s"] = ours.wall;
    state.counters["ratio"] = ours.wall / ffmpeg.wall;
    state.counters["cpu_ratio"] = ours.cpu / ffmpeg.cpu;
    state.SetLabel(LabelFor(state.range(0)));
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The Ogg Vorbis decoder alone against the ffmpeg program's decoding of the same file to 16-bit
// words (written to /dev/null), processor time of each, taking turns for seven rounds; the
// medians count. Run it on pinned cores (taskset -c 0-2) so both see the same processors.
// Counters: the median seconds of each, "cpu_ratio" (ours over ffmpeg's) and "round_ratio" (the
// median of the rounds' own ratios), "wall_ratio" likewise for wall time.
void BM_OggDecodeCpuAgainstFfmpeg(benchmark::State& state) {
    const std::string file = HourOfMedia()[1];
    std::vector<double> ffmpegCpu, ourCpu, ffmpegWall, ourWall, roundRatios;
    std::vector<uint8_t> buffer(64 * 1024);
    uint64_t bytes = 0;
    for (auto _ : state) {
        for (int round = 0; round < 7; ++round) {
            auto start = std::chrono::steady_clock::now();
            double cpu = CpuSeconds(RUSAGE_CHILDREN);
            Run("ffmpeg -nostdin -v error -i '" + file + "' -f s16le -y /dev/null");
            ffmpegWall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            ffmpegCpu.push_back(CpuSeconds(RUSAGE_CHILDREN) - cpu);

            start = std::chrono::steady_clock::now();
            cpu = CpuSeconds(RUSAGE_SELF);
            DecOGG ogg;
            if (ogg.OpenSource(file) != 0) throw std::runtime_error("cannot open " + file);
            bytes = 0;
            uint32_t got = 0;
            while (ogg.Read(buffer.data(), static_cast<uint32_t>(buffer.size()), got) == 0) bytes += got;
            ogg.CloseSource();
            ourWall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            ourCpu.push_back(CpuSeconds(RUSAGE_SELF) - cpu);
            roundRatios.push_back(ourCpu.back() / ffmpegCpu.back());
        }
    }
    state.counters["ffmpeg_cpu_s"] = Median(ffmpegCpu);
    state.counters["tavrin_cpu_s"] = Median(ourCpu);
    state.counters["cpu_ratio"] = Median(ourCpu) / Median(ffmpegCpu);
    state.counters["round_ratio"] = Median(roundRatios);
    state.counters["wall_ratio"] = Median(ourWall) / Median(ffmpegWall);
    state.counters["words_MB"] = static_cast<double>(bytes) / 1e6;
}

}  // namespace

BENCHMARK(BM_OggDecodeCpuAgainstFfmpeg)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

// The whole hour first, then each format alone.
BENCHMARK(BM_CdAudioAgainstFfmpeg)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1)->Arg(3)->DenseRange(0, 2);
