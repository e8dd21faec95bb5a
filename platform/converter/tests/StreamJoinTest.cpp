// Joining by copying packets, checked by an outside reader (ffprobe): every packet arrives, times
// run on across the seams, and the sources' picture is kept.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "platform/converter/ConverterErrors.h"
#include "platform/converter/StreamJoin.h"
#include "platform/converter/tests/MediaFixtures.h"
#include "platform/converter/tests/ProbeCounts.h"

namespace quorvex::testing {
namespace {

// Output format indices as CheckStreamJoin and JoinStreams take them; the format tests give the
// same numbers to MP4 and MP3.
constexpr int kMp4 = 7;
constexpr int kMp3 = 12;

// An H.264/AAC clip as a camera or a phone writes them (B-frames, AAC's lead-in).
std::string Clip(const std::string& name, double seconds, const char* size = "320x240", int rate = 48000) {
    const std::string path = OutputPath(name);
    std::ostringstream args;
    // testsrc2 and a 440 Hz sine of the same length. -g 25 at 25 frames a second puts a key frame
    // every second, and -bf 2 adds B-frames, so a packet's decoding order and showing order
    // differ.
    args << "-f lavfi -i testsrc2=size=" << size << ":rate=25:duration=" << seconds
         << " -f lavfi -i sine=frequency=440:sample_rate=" << rate << ":duration=" << seconds
         << " -c:v libx264 -preset veryfast -g 25 -bf 2 -pix_fmt yuv420p -c:a aac -ac 2 " << path;
    // The path is returned even when ffmpeg fails, so later checks on that clip fail too.
    EXPECT_TRUE(RunFfmpeg(args.str())) << name;
    return path;
}

// Times in seconds, as ffprobe prints them.
struct Packet {
    double pts = 0;
    double dts = 0;
    double duration = 0;
};

// The packets of the first stream of `type` ("v" or "a") in file order.
std::vector<Packet> Packets(const std::string& path, const char* type) {
    const std::string command = std::string("ffprobe -v error -select_streams ") + type +
                                ":0 -show_entries packet=pts_time,dts_time,duration_time -of csv=p=0 '" + path +
                                "' 2>/dev/null";
    std::vector<Packet> packets;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return packets;
    char line[256];
    while (std::fgets(line, sizeof line, pipe)) {
        Packet p;
        // csv=p=0 prints pts_time,dts_time,duration_time on each line. A line without three
        // numbers, such as one holding N/A, is skipped, so the list holds only fully timed
        // packets.
        if (std::sscanf(line, "%lf,%lf,%lf", &p.pts, &p.dts, &p.duration) == 3) packets.push_back(p);
    }
    pclose(pipe);
    return packets;
}

struct JoinRun {
    EngineOutcome outcome = EngineOutcome::Failed;
    int code = 0;
    std::string text;
};

JoinRun Join(const std::vector<std::string>& sources, const std::string& out, int format,
             const std::atomic<bool>* stop = nullptr, int stopAfterReports = -1) {
    JoinRun run;
    ConversionSettings s;
    s.outputPath = out;
    s.outputFormatIndex = format;
    // Without a caller's flag the join watches this one. The progress callback raises it once more
    // than stopAfterReports reports have come: with 0 the first report stops the join, and with -1
    // nothing does.
    std::atomic<bool> own{false};
    int reports = 0;
    EngineCallbacks callbacks;
    callbacks.progress = [&](int, double, double) {
        if (stopAfterReports >= 0 && ++reports > stopAfterReports) own = true;
    };
    // A later error overwrites an earlier one, so run keeps the last code and text.
    callbacks.error = [&run](int code, const std::string& text) {
        run.code = code;
        run.text = text;
    };
    run.outcome = JoinStreams(sources, s, callbacks, stop ? *stop : own);
    return run;
}

// Each stream's decoding times only go forward, and its pictures or sound run on without a hole
// or an overlap (in showing order) from the first packet to the last.
void ExpectContinuous(const std::vector<Packet>& packets, const char* what) {
    ASSERT_FALSE(packets.empty()) << what;
    std::vector<Packet> shown = packets;
    // Decoding times must rise strictly in file order.
    for (size_t i = 1; i < packets.size(); ++i) {
        EXPECT_GT(packets[i].dts, packets[i - 1].dts) << what << " packet " << i;
    }
    // Sorting by pts restores showing order, with the B-frames back in place.
    std::sort(shown.begin(), shown.end(), [](const Packet& a, const Packet& b) { return a.pts < b.pts; });
    for (size_t i = 1; i < shown.size(); ++i) {
        const double step = shown[i].pts - shown[i - 1].pts;
        EXPECT_GT(step, 0) << what << " packet " << i;
        // A step may be up to 1.5 times the previous packet's duration, plus 1 ms. Frames of 0.04
        // s at 25 a second allow 0.061 s, so one lost frame (a step of 0.08 s) fails as a hole.
        EXPECT_LE(step, shown[i - 1].duration * 1.5 + 1e-3) << what << " hole before " << shown[i].pts;
    }
}

TEST(StreamJoin, CopiesEveryPacketWithTimesRunningOnAcrossTheSeams) {
    const std::vector<std::string> sources{Clip("sj-a.mp4", 2), Clip("sj-b.mp4", 3), Clip("sj-c.mp4", 1.6)};
    const StreamJoinCheck check = CheckStreamJoin(sources, kMp4);
    EXPECT_EQ(check.refusal, "");
    EXPECT_TRUE(check.samePicture);

    const std::string out = OutputPath("sj-joined.mp4");
    const JoinRun run = Join(sources, out, kMp4);
    ASSERT_EQ(run.outcome, EngineOutcome::Completed) << run.text;

    size_t videoPackets = 0;
    size_t audioPackets = 0;
    long frames = 0;
    long samples = 0;
    // The joined file is compared with the sum of its sources: their packets, their decoded frames
    // and their samples, read by the same tools.
    for (const std::string& source : sources) {
        videoPackets += Packets(source, "v").size();
        audioPackets += Packets(source, "a").size();
        const StreamCounts counts = ProbeCounts(source);
        frames += counts.videoFrames;
        samples += counts.audioSamples;
    }
    const std::vector<Packet> video = Packets(out, "v");
    const std::vector<Packet> audio = Packets(out, "a");
    EXPECT_EQ(video.size(), videoPackets);
    EXPECT_EQ(audio.size(), audioPackets);
    ExpectContinuous(video, "video");
    ExpectContinuous(audio, "audio");

    const StreamCounts joined = ProbeCounts(out);
    EXPECT_EQ(joined.width, 320);
    EXPECT_EQ(joined.height, 240);
    EXPECT_EQ(joined.videoFrames, frames);
    // The decoder drops each later file's AAC lead-in once only, at the start: at most a frame
    // of 1024 samples more per seam.
    EXPECT_GE(joined.audioSamples, samples);
    // The bound above the sum allows for the two seams between three sources.
    EXPECT_LE(joined.audioSamples, samples + 2 * 1024 * 2);
    // 6.6 s of picture, and the sound ends with it.
    EXPECT_NEAR(joined.firstVideo + frames / 25.0, 6.6, 0.05);
    EXPECT_NEAR(joined.audioEnd(), 6.6, 0.1);
    EXPECT_FALSE(TemporaryLeftBeside(out));
}

TEST(StreamJoin, SaysWhyFilesCannotBeCopiedTogether) {
    const Fixtures& f = GetFixtures();
    const std::string a = Clip("sj-same.mp4", 1);
    struct Case {
        std::vector<std::string> sources;
        int format;
        std::string refusal;
    };
    // Each case holds one reason for refusal. CheckStreamJoin must give it, and an actual join
    // must fail with the same text behind a fixed prefix and must not create the output.
    const Case cases[] = {
        {{a, Clip("sj-wide.mp4", 1, "640x360")}, kMp4, "picture sizes differ"},
        {{a, Clip("sj-44k.mp4", 1, "320x240", 44100)}, kMp4, "sample rates differ"},
        {{a, f.tone}, kMp4, "some files have no picture"},
        {{a, a}, kMp3, "the MP3 format holds no picture"},
        {{a, f.missing},
         kMp4,
         "cannot read " + std::filesystem::path(f.missing).filename().string() + " (No such file or directory)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckStreamJoin(c.sources, c.format).refusal, c.refusal);
        const std::string out = OutputPath("sj-refused.mp4");
        const JoinRun run = Join(c.sources, out, c.format);
        EXPECT_EQ(run.outcome, EngineOutcome::Failed) << c.refusal;
        // Every refusal, whatever its reason, comes with the one StreamCopyImpossible code.
        EXPECT_EQ(run.code, ErrorCode(ConverterError::StreamCopyImpossible));
        EXPECT_EQ(run.text, "The files cannot be joined without re-encoding: " + c.refusal);
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    // Pictures of different sizes both refuse the join and clear samePicture.
    EXPECT_FALSE(CheckStreamJoin({a, Clip("sj-wide2.mp4", 1, "640x360")}, kMp4).samePicture);
}

TEST(StreamJoin, AStoppedJoinLeavesNoFileAndKeepsWhatWasThere) {
    const std::string a = Clip("sj-long.mp4", 8);
    const std::string out = OutputPath("sj-stopped.mp4");
    {
        // A 10-byte file of the user's sits under the output name before the join starts.
        std::FILE* before = std::fopen(out.c_str(), "w");
        std::fputs("the user's", before);
        std::fclose(before);
    }
    // Three copies of an 8 s clip, stopped at the first progress report.
    const JoinRun run = Join({a, a, a}, out, kMp4, nullptr, 0);
    EXPECT_EQ(run.outcome, EngineOutcome::Stopped);
    // After the stop, the user's file still holds its 10 bytes.
    EXPECT_EQ(std::filesystem::file_size(out), 10u);
    EXPECT_FALSE(TemporaryLeftBeside(out));
}

}  // namespace
}  // namespace quorvex::testing
