#include <gtest/gtest.h>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "burner/audio/DecAPE.h"
#include "burner/audio/DecOGG.h"
#include "burner/audio/DecSND.h"
#include "burner/audio/DecWMAMP3.h"
#include "burner/audio/FfmpegFallbackSource.h"
#include "burner/audio/tests/AudioTestMedia.h"

namespace tavrin::audio {
namespace {

std::string Sine(int channels, double seconds = 1.3, int rate = 44100) {
    return "-f lavfi -i sine=frequency=440:duration=" + std::to_string(seconds) +
           ":sample_rate=" + std::to_string(rate) + " -ac " + std::to_string(channels);
}

std::vector<std::pair<std::string, std::string>> TagList(const StrmTags& tags) {
    std::vector<std::pair<std::string, std::string>> list;
    for (const StrmTag& t : tags) list.emplace_back(t.TagName(), t.TagValue());
    return list;
}

// A VOC file by hand: 8-bit 8000 Hz sound in a first block (type 1) that goes on in a
// continuation block (type 2), as long VOC recordings are stored.
std::string VocWithContinuation() {
    const std::string path = test::ScratchPath("continued.voc");
    std::vector<uint8_t> v = {'C', 'r', 'e', 'a', 't', 'i', 'v',  'e', ' ', 'V',  'o',  'i',  'c',
                              'e', ' ', 'F', 'i', 'l', 'e', 0x1A, 26,  0,   0x0A, 0x01, 0x29, 0x11};
    auto tone = [](size_t n, size_t from) {
        std::vector<uint8_t> t;
        for (size_t i = from; i < from + n; ++i)
            t.push_back(static_cast<uint8_t>(128 + 90 * std::sin(i * 2 * M_PI * 440 / 8000)));
        return t;
    };
    const auto first = tone(2000, 0), rest = tone(4000, 2000);
    const uint32_t firstSize = static_cast<uint32_t>(first.size() + 2);
    v.insert(v.end(), {1, uint8_t(firstSize), uint8_t(firstSize >> 8), uint8_t(firstSize >> 16), 256 - 125, 0});
    v.insert(v.end(), first.begin(), first.end());
    const auto restSize = static_cast<uint32_t>(rest.size());
    v.insert(v.end(), {2, uint8_t(restSize), uint8_t(restSize >> 8), uint8_t(restSize >> 16)});
    v.insert(v.end(), rest.begin(), rest.end());
    v.push_back(0);  // terminator
    test::WriteFileBytes(path, v);
    return path;
}

// Every decoder's output against FFmpeg's own decoding of the same file.
struct DecodeCase {
    const char* name;
    std::function<std::unique_ptr<cSoundSTRM>()> make;
    std::function<std::string()> file;
    int tolerance;               // lossy formats decoded by another library may differ in the last bits
    int durationTolerance = 30;  // compressed containers estimate their length from the header
    std::function<std::vector<int16_t>(const std::string&)> reference = [](const std::string& p) {
        return test::FfmpegS16(p);
    };
};
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class DecoderMatchesFfmpeg : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecoderMatchesFfmpeg, SameSampleCountAndSamplesWithinTolerance) {
    const DecodeCase& c = GetParam();
    const std::string path = c.file();
    auto source = c.make();
    ASSERT_EQ(source->OpenSource(path), 0);
    EXPECT_EQ(source->WFXPointer()->wBitsPerSample, 16);
    EXPECT_TRUE(source->Info().Force16Bit());
    const auto ours = test::AsS16(test::ReadAll(*source, 8192));
    EXPECT_TRUE(source->EndOfStream());
    uint8_t more[64];
    uint32_t got = 1;
    EXPECT_EQ(source->Read(more, sizeof more, got), kReadEnd) << "after the end the end code again";
    EXPECT_EQ(got, 0u);
    const auto reference = c.reference(path);
    EXPECT_EQ(ours.size(), reference.size());
    EXPECT_LE(test::MaxAbsDifference(ours, reference), c.tolerance);
    EXPECT_NEAR(source->Info().Duration(),
                reference.size() * 1000.0 / source->Info().SampleRate() / source->Info().Channels(),
                c.durationTolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DecoderMatchesFfmpeg,
    ::testing::Values(
        DecodeCase{"ogg_mono", [] { return std::make_unique<DecOGG>(); },
                   [] { return test::Ffmpeg("mono.ogg", Sine(1) + " -c:a libvorbis"); }, 3},
        DecodeCase{"ogg_stereo", [] { return std::make_unique<DecOGG>(); },
                   [] { return test::Ffmpeg("stereo.ogg", Sine(2, 1.3, 48000) + " -c:a libvorbis"); }, 3},
        DecodeCase{"mp3", [] { return std::make_unique<DecWMAMP3>(); },
                   [] { return test::Ffmpeg("stereo.mp3", Sine(2) + " -c:a libmp3lame -b:a 128k"); }, 0, 60},
        DecodeCase{"wma", [] { return std::make_unique<DecWMAMP3>(); },
                   [] { return test::Ffmpeg("stereo.wma", Sine(2) + " -c:a wmav2 -b:a 128k"); }, 0, 60},
        DecodeCase{"wmv", [] { return std::make_unique<DecWMAMP3>(); },
                   [] {
                       return test::Ffmpeg("clip.wmv", "-f lavfi -i testsrc=duration=1.3:size=64x48:rate=10 " +
                                                           Sine(1) + " -c:v msmpeg4v2 -c:a wmav2");
                   },
                   0, 160},
        DecodeCase{"aiff_24bit", [] { return std::make_unique<DecSND>(); },
                   [] { return test::Ffmpeg("s24.aiff", Sine(2) + " -c:a pcm_s24be"); }, 1},
        DecodeCase{"au", [] { return std::make_unique<DecSND>(); },
                   [] { return test::Ffmpeg("mono.au", Sine(1, 1.3, 8000) + " -c:a pcm_mulaw"); }, 0},
        // sox writes VOC files in the classic block layout; FFmpeg's muxer writes one that
        // libsndfile refuses.
        DecodeCase{
            "voc", [] { return std::make_unique<DecSND>(); },
            [] { return test::Sox("mono.voc", "-n -r 11025 -c 1 -e unsigned -b 8 {out} synth 1.3 sine 440 gain -6"); },
            0},
        // Files their library refuses, read by FFmpeg through the same source.
        DecodeCase{"ogg_opus", [] { return std::make_unique<FfmpegFallbackSource>(std::make_unique<DecOGG>()); },
                   [] { return test::Ffmpeg("opus.ogg", Sine(2, 1.3, 48000) + " -c:a libopus -b:a 64k -f ogg"); }, 0},
        DecodeCase{"voc_continued", [] { return std::make_unique<FfmpegFallbackSource>(std::make_unique<DecSND>()); },
                   VocWithContinuation, 0},
        DecodeCase{
            "vox", [] { return std::make_unique<DecSND>(); },
            [] { return test::Sox("mono.vox", "-n -r 8000 -c 1 -e oki-adpcm {out} synth 1.3 sine 440 gain -6"); }, 0,
            30,
            // VOX has no header: FFmpeg is told what it holds.
            [](const std::string& p) { return test::FfmpegS16(p, "", "-f u8 -ar 8000 -ac 1 -c:a adpcm_ima_oki"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DecOGG, RefusesMoreThanTwoChannels) {
    DecOGG ogg;
    ASSERT_TRUE(ogg.LibrariesReady());
    EXPECT_EQ(ogg.OpenSource(test::Ffmpeg("six.ogg", Sine(6, 0.5) + " -c:a libvorbis")), 1);
    EXPECT_EQ(ogg.OpenSource(test::ScratchPath("missing.ogg")), 1);
    EXPECT_EQ(ogg.OpenSource(test::DataFile("mono22_16.ape")), 1);  // not an Ogg stream
}

// libvorbisfile's own 16-bit little-endian signed output of the whole file.
std::vector<int16_t> VorbisFileWords(const std::string& path) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) return {};
    std::vector<int16_t> words;
    char buffer[8192];
    int section = 0;
    long got = 0;
    while ((got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section)) != 0) {
        if (got < 0) continue;
        const auto* begin = reinterpret_cast<const int16_t*>(buffer);
        words.insert(words.end(), begin, begin + got / 2);
    }
    ov_clear(&file);
    return words;
}

// The Ogg page checksum (CRC-32, polynomial 0x04C11DB7, no reflection, initial 0).
uint32_t OggCrc(const std::vector<uint8_t>& page) {
    uint32_t crc = 0;
    for (uint8_t byte : page) {
        crc ^= uint32_t{byte} << 24;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

// A copy of an Ogg Vorbis file whose audio pages' granule positions are moved by `offset`: a
// positive one makes a stream that starts at a later time (as one cut from a live stream); a
// negative one a stream whose first samples are to be dropped (its first page ends before the
// samples it decodes to).
std::string ShiftedGranules(const std::string& from, const std::string& name, int64_t offset) {
    const std::vector<uint8_t> in = test::ReadFileBytes(from);
    std::vector<uint8_t> out;
    for (size_t at = 0, page = 0; at + 27 <= in.size(); ++page) {
        const size_t segments = in[at + 26];
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i) body += in[at + 27 + i];
        std::vector<uint8_t> p(in.begin() + at, in.begin() + at + 27 + segments + body);
        int64_t granule = 0;
        for (int i = 7; i >= 0; --i) granule = (granule << 8) | p[6 + i];
        if (page >= 2 && granule != -1) {
            granule += offset;
            for (int i = 0; i < 8; ++i) p[6 + i] = static_cast<uint8_t>(static_cast<uint64_t>(granule) >> (8 * i));
        }
        std::fill(p.begin() + 22, p.begin() + 26, 0);
        const uint32_t crc = OggCrc(p);
        for (int i = 0; i < 4; ++i) p[22 + i] = static_cast<uint8_t>(crc >> (8 * i));
        out.insert(out.end(), p.begin(), p.end());
        at += p.size();
    }
    const std::string path = test::ScratchPath(name);
    test::WriteFileBytes(path, out);
    return path;
}

// Where a Vorbis stream starts is told by the granule position of its first audio page. One
// that starts later than 0 (cut from a live stream) holds every sample it decodes to: all of
// them are burned, as players (libvorbisfile's and FFmpeg's alike) play them, on one thread or
// two. Granule positions that end before the samples decoded ask for samples to be dropped:
// the burn follows libvorbisfile's own output there, on one thread or two.
TEST(DecOGG, TheFirstPagesGranulePositionDecidesWhereTheStreamStarts) {
    for (double seconds : {3.0, 20.0}) {
        const std::string plain =
            test::Ffmpeg("start-" + std::to_string(int(seconds)) + ".ogg", Sine(2, seconds) + " -c:a libvorbis");
        const auto all = test::FfmpegS16(plain);
        for (const int64_t offset : {int64_t{11968}, int64_t{-1000}}) {
            SCOPED_TRACE(std::to_string(seconds) + " s, offset " + std::to_string(offset));
            const std::string shifted = ShiftedGranules(
                plain, "shifted-" + std::to_string(int(seconds)) + "-" + std::to_string(offset) + ".ogg", offset);
            DecOGG ogg;
            ASSERT_EQ(ogg.OpenSource(shifted), 0);
            EXPECT_EQ(ogg.DecodesOnTwoThreads(), seconds > 15);
            const auto ours = test::AsS16(test::ReadAll(ogg, 8192));
            const auto library = VorbisFileWords(shifted);
            if (offset > 0) {
                ASSERT_EQ(ours.size(), all.size());
                EXPECT_LE(test::MaxAbsDifference(ours, all), 3);
            }
            EXPECT_EQ(ours, library);
        }
    }
}

// A full-scale square wave beside a sine: the decoded overshoot around its edges goes past full
// scale, so clipping is exercised.
std::string LoudOgg(const std::string& name, double seconds) {
    return test::Ffmpeg(name, "-f lavfi -i \"aevalsrc=sgn(sin(2*PI*220*t))|0.999*sin(2*PI*440*t):s=44100:d=" +
                                  std::to_string(seconds) + "\" -c:a libvorbis");
}

TEST(DecOGG, WordsAreTheLibrarysOwnSixteenBitOutputOnOneThreadOrTwo) {
    // The short file is decoded on the reading thread alone, the long ones by both threads in
    // turn: six stretches of 5 s (the last one partial and the helper's), and eight of an eighth
    // of the track, which is no whole number of seconds.
    for (const auto& [path, twoThreads] : {std::pair{LoudOgg("loud.ogg", 1.3), false},
                                           {LoudOgg("loud-long.ogg", 28.3), true},
                                           {LoudOgg("loud-longer.ogg", 50.3), true}}) {
        const auto reference = VorbisFileWords(path);
        ASSERT_FALSE(reference.empty());
        ASSERT_NE(std::count(reference.begin(), reference.end(), int16_t{32767}), 0) << "the fixture must clip";
        for (uint32_t chunk : {8192u, 6u, 1000000u}) {  // whole packets, a few frames per call, more than a stretch
            DecOGG ogg;
            ASSERT_EQ(ogg.OpenSource(path), 0);
            EXPECT_EQ(ogg.DecodesOnTwoThreads(), twoThreads);
            EXPECT_EQ(test::AsS16(test::ReadAll(ogg, chunk)), reference) << path << " in pieces of " << chunk;
            EXPECT_TRUE(ogg.EndOfStream());
            EXPECT_NEAR(ogg.Position(), reference.size() / 2 * 1000.0 / 44100, 1);
        }
    }
}

TEST(DecOGG, SeekingWhileTwoThreadsDecodeLandsOnTheSameSample) {
    const std::string path = LoudOgg("loud-long.ogg", 28.3);
    const auto reference = VorbisFileWords(path);
    DecOGG ogg;
    ASSERT_EQ(ogg.OpenSource(path), 0);
    uint8_t some[40000];
    uint32_t got = 0;
    for (int i = 0; i < 40; ++i) ogg.Read(some, sizeof some, got);  // well into the helper's first stretch
    // Back to 2 s, then forward to 21 s (the helper's partial last stretch follows), reading
    // everything from there.
    for (int seconds : {2, 21}) {
        ASSERT_EQ(ogg.SeekTo(seconds, kSeekSeconds), 0);
        EXPECT_EQ(ogg.Position(), seconds * 1000u);
        const auto words = test::AsS16(test::ReadAll(ogg, 7000));
        const auto from = reference.begin() + seconds * 44100 * 2;
        EXPECT_EQ(words, std::vector<int16_t>(from, reference.end())) << seconds;
        EXPECT_TRUE(ogg.EndOfStream());
    }
}

TEST(DecOGG, ReadsItsCommentsInItsOwnOrder) {
    const std::string path = test::Ffmpeg(
        "tagged.ogg", Sine(1, 0.5) +
                          " -c:a libvorbis -metadata title=Tone -metadata artist=Quorvex -metadata genre=Test "
                          "-metadata album= -metadata TRACKNUMBER=7");
    DecOGG ogg;
    ASSERT_EQ(ogg.OpenSource(path), 0);
    EXPECT_EQ(TagList(ogg.Tags()),
              (std::vector<std::pair<std::string, std::string>>{
                  {"artist", "Quorvex"}, {"title", "Tone"}, {"genre", "Test"}, {"tracknumber", "7"}}));
    EXPECT_EQ(ogg.Channels(), 1);
    EXPECT_GT(ogg.Bitrate(), 0u);
}

TEST(DecOGG, ChainedFileEndsWhereItsShapeChanges) {
    const std::string mono = test::Ffmpeg("mono.ogg", Sine(1) + " -c:a libvorbis");
    const std::string stereo = test::Ffmpeg("stereo.ogg", Sine(2, 1.3, 48000) + " -c:a libvorbis");
    const std::string chained =
        test::Generated("chained.ogg", "cat '" + mono + "' '" + mono + "' '" + stereo + "' > {out}");
    DecOGG ogg;
    ASSERT_EQ(ogg.OpenSource(chained), 0);
    EXPECT_EQ(ogg.Channels(), 1);
    // Both mono links (the library keeps a few hundred samples more at a link boundary than
    // FFmpeg does), nothing of the 250 kB of the stereo one.
    const size_t oneLink = test::FfmpegS16(mono).size() * 2;
    const size_t read = test::ReadAll(ogg).size();
    EXPECT_GE(read, 2 * oneLink);
    EXPECT_LE(read, 2 * oneLink + 4096);
    EXPECT_TRUE(ogg.EndOfStream());
}

TEST(DecOGG, WithoutItsLibraryEveryFileIsRefusedWithFour) {
    DecOGG ogg("libvorbisfile-not-installed.so.3");
    EXPECT_FALSE(ogg.LibrariesReady());
    EXPECT_EQ(ogg.OpenSource(test::Ffmpeg("mono.ogg", Sine(1) + " -c:a libvorbis")), 4);
}

TEST(DecSND, WithoutItsLibraryEveryCallAnswersThree) {
    DecSND snd("libsndfile-not-installed.so.1");
    EXPECT_EQ(snd.OpenSource(test::Ffmpeg("mono.au", Sine(1, 1.3, 8000) + " -c:a pcm_mulaw")), 3);
    uint32_t got = 0;
    uint8_t buffer[4];
    EXPECT_EQ(snd.Read(buffer, 4, got), 3);
    EXPECT_EQ(snd.SeekTo(0, kSeekPercent), 3);
    EXPECT_EQ(snd.CloseSource(), 3);
}

TEST(DecSND, ClosedSourceAnswersOne) {
    DecSND snd;
    ASSERT_TRUE(snd.LibraryLoaded());
    EXPECT_EQ(snd.OpenSource(test::ScratchPath("missing.aiff")), 1);
    uint32_t got = 0;
    uint8_t buffer[4];
    EXPECT_EQ(snd.Read(buffer, 4, got), 1);
    EXPECT_EQ(snd.SeekTo(0, kSeekPercent), 1);
    EXPECT_EQ(snd.CloseSource(), 1);
}

TEST(DecWMAMP3, ReadsTagsUnderOurNames) {
    const std::string path = test::Ffmpeg(
        "tagged.mp3", Sine(2, 0.5) +
                          " -c:a libmp3lame -metadata title=Tone -metadata artist=Quorvex -metadata album=Gen "
                          "-metadata track=3 -metadata date=2026 -metadata genre=Test -id3v2_version 3");
    DecWMAMP3 mp3;
    ASSERT_EQ(mp3.OpenSource(path), 0);
    auto tags = TagList(mp3.Tags());
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(tags, (std::vector<std::pair<std::string, std::string>>{{"album", "Gen"},
                                                                      {"artist", "Quorvex"},
                                                                      {"genre", "Test"},
                                                                      {"title", "Tone"},
                                                                      {"tracknumber", "3"},
                                                                      {"year", "2026"}}));
    EXPECT_EQ(mp3.CloseSource(), 0);
    EXPECT_EQ(mp3.Tags().TagCount(), 0u);
    EXPECT_EQ(mp3.CloseSource(), 1);
}

TEST(DecWMAMP3, StreamThatChangesShapeKeepsTheShapeItOpenedWith) {
    const std::string mono = test::Ffmpeg("mono-22050.mp3", Sine(1, 1, 22050) + " -c:a libmp3lame -write_xing 0");
    const std::string stereo = test::Ffmpeg("stereo-44100.mp3", Sine(2, 1, 44100) + " -c:a libmp3lame -write_xing 0");
    const std::string joined = test::Generated("joined.mp3", "cat '" + mono + "' '" + stereo + "' > {out}");
    DecWMAMP3 mp3;
    ASSERT_EQ(mp3.OpenSource(joined), 0);
    // Whatever shape the probe settled on, every byte has it: two seconds of it, give or take
    // the two encoders' delay and padding (without keeping the shape: about 30 % more).
    const double bytesPerSecond = mp3.SampleRate() * mp3.Channels() * 2.0;
    EXPECT_NEAR(static_cast<double>(test::ReadAll(mp3).size()), 2 * bytesPerSecond, 0.2 * bytesPerSecond);
}

TEST(DecWMAMP3, FileWithoutAudioIsRefusedWithTwelveAndNonMediaWithOne) {
    DecWMAMP3 wma;
    EXPECT_EQ(wma.OpenSource(
                  test::Ffmpeg("silent.wmv", "-f lavfi -i testsrc=duration=0.5:size=64x48:rate=10 -c:v msmpeg4v2")),
              12);
    const std::string text = test::ScratchPath("notes.mp3");
    test::WriteFileBytes(text, std::vector<uint8_t>(100, 'x'));
    EXPECT_EQ(wma.OpenSource(text), 1);
    EXPECT_EQ(wma.OpenSource(test::ScratchPath("missing.wma")), 1);
}

// Seeking: accepted ranges differ by source; a seek lands where the full decoding has that sample.
struct SeekCase {
    const char* name;
    std::function<std::unique_ptr<cSoundSTRM>()> make;
    std::function<std::string()> file;
    int32_t hundredPercent;  // SeekTo(100, 0)
    int32_t outOfRange;      // code for values out of range
    int tolerance;
    long slackFrames = 0;  // Windows Media stamps its packets in whole milliseconds only
};
void PrintTo(const SeekCase& c, std::ostream* os) { *os << c.name; }

class SourceSeeking : public ::testing::TestWithParam<SeekCase> {};

TEST_P(SourceSeeking, RangesAndLandingPlace) {
    const SeekCase& c = GetParam();
    auto source = c.make();
    ASSERT_EQ(source->OpenSource(c.file()), 0);
    const uint32_t frameBytes = source->WFXPointer()->nBlockAlign;
    const auto whole = test::ReadAll(*source, 4096);
    EXPECT_EQ(source->SeekTo(100, kSeekPercent), c.hundredPercent);
    EXPECT_EQ(source->SeekTo(101, kSeekPercent), c.outOfRange);
    EXPECT_EQ(source->SeekTo(-1, kSeekSeconds), c.outOfRange);
    EXPECT_EQ(source->SeekTo(60, kSeekSeconds), c.outOfRange);
    EXPECT_EQ(source->SeekTo(99, kSeekPercent), 0);
    EXPECT_FALSE(source->EndOfStream());

    ASSERT_EQ(source->SeekTo(1, kSeekSeconds), 0);
    const size_t at = static_cast<size_t>(source->Info().SampleRate()) * frameBytes;
    const auto rest = test::ReadAll(*source, 4096);
    ASSERT_GT(rest.size(), 0u);
    EXPECT_LE(std::abs(static_cast<long>(rest.size()) - static_cast<long>(whole.size() - at)),
              c.slackFrames * frameBytes);
    if (c.slackFrames == 0) {
        const auto expected = test::AsS16(std::vector<uint8_t>(whole.begin() + static_cast<long>(at), whole.end()));
        EXPECT_LE(test::MaxAbsDifference(test::AsS16(rest), expected), c.tolerance);
    }
    EXPECT_NEAR(source->Info().Position(), rest.size() * 1000.0 / frameBytes / source->Info().SampleRate() + 1000, 1);

    ASSERT_EQ(source->SeekTo(0, 9), 0);  // any other mode: the start
    EXPECT_EQ(test::ReadAll(*source, 4096), whole);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, SourceSeeking,
    ::testing::Values(SeekCase{"ogg", [] { return std::make_unique<DecOGG>(); },
                               [] { return test::Ffmpeg("mono.ogg", Sine(1) + " -c:a libvorbis"); }, 0, 3, 3},
                      SeekCase{"ape", [] { return std::make_unique<DecAPE>(); },
                               [] { return test::DataFile("stereo44_16.ape"); }, 0, 3, 0},
                      SeekCase{"aiff", [] { return std::make_unique<DecSND>(); },
                               [] { return test::Ffmpeg("s24.aiff", Sine(2) + " -c:a pcm_s24be"); }, 4, 4, 0},
                      SeekCase{"mp3", [] { return std::make_unique<DecWMAMP3>(); },
                               [] { return test::Ffmpeg("stereo.mp3", Sine(2) + " -c:a libmp3lame -b:a 128k"); }, 4, 4,
                               0},
                      SeekCase{"wma", [] { return std::make_unique<DecWMAMP3>(); },
                               [] { return test::Ffmpeg("stereo.wma", Sine(2) + " -c:a wmav2 -b:a 128k"); }, 4, 4, 0,
                               45}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavrin::audio
