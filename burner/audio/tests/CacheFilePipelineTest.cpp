// The whole way a track goes before it is burned: source by extension, cPCM with 16 bits
// forced, EncWAV with the CD target and no header. The cache file must hold what FFmpeg makes
// of the same file with "-ar 44100 -ac 2" (mono goes to both sides at full level).
#include <gtest/gtest.h>

#include "burner/audio/EncWAV.h"
#include "burner/audio/SourceSelection.h"
#include "burner/audio/cPCM.h"
#include "burner/audio/tests/AudioTestMedia.h"

namespace tavrin::audio {
namespace {

std::vector<int16_t> ToCacheFile(const std::string& file) {
    const cAudioSources sources;
    cSoundSTRM* source = sources.ForFile(file);
    EXPECT_NE(source, nullptr);
    if (!source || source->OpenSource(file) != 0) return {};
    cPCM pcm;
    EXPECT_TRUE(pcm.InitConversion(*source, nullptr, true));
    EncWAV encoder;
    encoder.SetFormatX(44100, 2, 16);
    encoder.WriteWAVHeader(false);
    const std::string cache = test::ScratchPath("track.cd");
    uint32_t block = 0;
    EXPECT_EQ(encoder.Init(cache, pcm.OutputSamplerate(), pcm.OutputChannels(), pcm.OutputBitsPerSample(), block), 0);
    // A small block, so that a track spans many Encode calls as a long one does.
    block = 30000;
    std::vector<uint8_t> buffer(block);
    while (true) {
        uint32_t got = 0;
        pcm.GetSamples(buffer.data(), block, got);
        if (got > 0) {
            EXPECT_EQ(encoder.Encode(buffer.data(), got), 0);
        }
        if (pcm.EndOfStream()) break;
    }
    pcm.CloseConverter();
    EXPECT_EQ(encoder.DeInit(), 0);
    return test::AsS16(test::ReadFileBytes(cache));
}

struct Track {
    const char* name;
    std::string (*make)();
    bool mono;
    int tolerance;  // resampling in other sample formats differs in the last bits
};
void PrintTo(const Track& t, std::ostream* os) { *os << t.name; }

class CacheFile : public ::testing::TestWithParam<Track> {};

TEST_P(CacheFile, HoldsWhatFfmpegMakesOfTheFile) {
    const Track& track = GetParam();
    const std::string file = track.make();
    const auto ours = ToCacheFile(file);
    const auto expected =
        test::FfmpegS16(file, track.mono ? "-af 'pan=stereo|c0=c0|c1=c0' -ar 44100" : "-ar 44100 -ac 2");
    ASSERT_FALSE(ours.empty());
    EXPECT_EQ(ours.size(), expected.size());
    EXPECT_LE(test::MaxAbsDifference(ours, expected), track.tolerance);
}

std::string Sine(const std::string& name, const std::string& layout) {
    return test::Ffmpeg(name, "-f lavfi -i sine=frequency=500:duration=2.2:sample_rate=" + layout);
}

INSTANTIATE_TEST_SUITE_P(
    Tracks, CacheFile,
    ::testing::Values(
        Track{"wav_u8_22050_mono", [] { return Sine("t-u8.wav", "22050 -c:a pcm_u8"); }, true, 2},
        Track{"wav_s16_44100_stereo", [] { return Sine("t-s16.wav", "44100 -ac 2 -c:a pcm_s16le"); }, false, 0},
        Track{"wav_ima_adpcm_32000_stereo", [] { return Sine("t-ima.wav", "32000 -ac 2 -c:a adpcm_ima_wav"); }, false,
              2},
        Track{"mp3_44100_stereo", [] { return Sine("t.mp3", "44100 -ac 2 -c:a libmp3lame"); }, false, 0},
        Track{"ogg_48000_stereo", [] { return Sine("t.ogg", "48000 -ac 2 -c:a libvorbis"); }, false, 4},
        Track{"aiff_s24_96000_stereo", [] { return Sine("t.aiff", "96000 -ac 2 -c:a pcm_s24be"); }, false, 2},
        Track{"ape_22050_mono", [] { return test::DataFile("mono22_16.ape"); }, true, 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavrin::audio
