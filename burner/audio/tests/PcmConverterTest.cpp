/*
 * Tests cPCM, which pulls bytes from a cSoundSTRM and hands them out as PCM. InitConversion picks
 * the output format from the source and the force-16-bit flag, GetSamples fills the caller's
 * buffer from half-second blocks that an optional cCallback may alter, and CloseConverter ends the
 * conversion. Sources are WAV files read by DecWAV, files made by ffmpeg whose decoding is
 * compared with ffmpeg's own, or a scripted source that models split frames, gaps and a source
 * that never delivers. GetSamples refuses before InitConversion and after CloseConverter.
 */
#include <gtest/gtest.h>

#include <deque>

#include "burner/audio/DecWAV.h"
#include "burner/audio/cPCM.h"
#include "burner/audio/tests/AudioTestMedia.h"

namespace tavrin::audio {
namespace {
using test::Chunk;
using test::RiffForm;

// A source that delivers scripted pieces: each Read gives the next piece (an empty piece is a
// gap: result 0, no bytes); after the last piece it reports the end.
class ScriptedSource final : public cSoundSTRM, public cSoundInf {
public:
    // With endless set, every Read returns 0 with no bytes, whatever pieces were given.
    ScriptedSource(WAVEFORMATEX format, std::deque<std::vector<uint8_t>> pieces, bool endless = false)
        : format_(format), pieces_(std::move(pieces)), endless_(endless) {}
    cSoundInf& Info() override { return *this; }
    std::vector<std::string> Extensions() const override { return {"test"}; }
    bool EndOfStream() const override { return pieces_.empty(); }
    const WAVEFORMATEX* WFXPointer() const override { return &format_; }
    int32_t OpenSource(const std::string&) override { return 0; }
    int32_t CloseSource() override { return 0; }
    // A read takes at most cBytes from the front piece and never spans two pieces. For example, an
    // 8192-byte read of a 30001-byte piece leaves 21809 bytes for later reads.
    int32_t Read(void* buffer, uint32_t cBytes, uint32_t& got) override {
        got = 0;
        if (endless_) return 0;
        // kReadEnd comes only once every piece is used up. An empty piece is dropped on its own
        // read, which returns 0 with got at 0.
        if (pieces_.empty()) return kReadEnd;
        std::vector<uint8_t>& piece = pieces_.front();
        got = static_cast<uint32_t>(std::min<size_t>(cBytes, piece.size()));
        std::copy_n(piece.begin(), got, static_cast<uint8_t*>(buffer));
        piece.erase(piece.begin(), piece.begin() + got);
        if (piece.empty()) pieces_.pop_front();
        return 0;
    }
    int32_t SeekTo(int32_t, int32_t) override { return 0; }
    const StrmTags& Tags() const override { return tags_; }
    bool Force16Bit() const override { return false; }
    uint32_t SampleRate() const override { return format_.nSamplesPerSec; }
    uint16_t Channels() const override { return format_.nChannels; }
    uint16_t BitsPerSample() const override { return format_.wBitsPerSample; }
    uint32_t Bitrate() const override { return 0; }
    uint32_t Position() const override { return 0; }
    uint32_t Duration() const override { return 0; }

private:
    WAVEFORMATEX format_;
    std::deque<std::vector<uint8_t>> pieces_;
    bool endless_;
    StrmTags tags_;
};

class RecordingCallback final : public cCallback {
public:
    // length is in bytes, so length / 2 words are inverted in place. This lets the test see that
    // the converter hands out the buffer as the callback left it.
    void Samples(int16_t* samples, uint32_t length, uint16_t channels) override {
        lengths.push_back(length);
        this->channels = channels;
        for (uint32_t i = 0; i < length / 2; ++i)
            samples[i] = static_cast<int16_t>(~samples[i]);  // changes reach the caller
    }
    std::vector<uint32_t> lengths;
    uint16_t channels = 0;
};

// Writes a plain WAV file (a RIFF "WAVE" form with a PCM fmt chunk and a data chunk) to this
// program's scratch folder and returns its path.
std::string WavFile(const std::string& name, uint32_t rate, uint16_t channels, uint16_t bits,
                    const std::vector<uint8_t>& data) {
    const std::string path = test::ScratchPath(name);
    test::WriteFileBytes(path, RiffForm("WAVE", {test::PcmFmtChunk(rate, channels, bits), Chunk("data", data)}));
    return path;
}

// 8-bit samples are unsigned, so forcing 16 bits maps each byte b to (b - 128) * 256. For example,
// 200 gives 18432 and 0 gives -32768.
TEST(cPCM, EightBitMonoForcedToSixteenBitsKeepsRateAndChannels) {
    const auto data = test::Pattern(22050);
    DecWAV wav;
    ASSERT_EQ(wav.OpenSource(WavFile("u8.wav", 22050, 1, 8, data)), 0);
    cPCM pcm;
    ASSERT_TRUE(pcm.InitConversion(wav, nullptr, true));
    EXPECT_EQ(pcm.OutputSamplerate(), 22050u);
    EXPECT_EQ(pcm.OutputChannels(), 1);
    EXPECT_EQ(pcm.OutputBitsPerSample(), 16);
    pcm.CloseConverter();
    // Rewinds the file before ReadAllThroughPcm reads all of it again.
    wav.SeekTo(0, kSeekPercent);
    const auto out = test::AsS16(test::ReadAllThroughPcm(wav, true));
    ASSERT_EQ(out.size(), data.size());
    for (size_t i = 0; i < data.size(); ++i) ASSERT_EQ(out[i], (data[i] - 128) * 256) << i;
}

// 24-bit input comes out as 16 bits even without forcing, while 8-bit input stays as it is.
TEST(cPCM, WidthFollowsTheSourceUnlessSixteenBitsAreForced) {
    const auto data24 = test::Pattern(48000 * 6 / 10);
    DecWAV wav;
    ASSERT_EQ(wav.OpenSource(WavFile("s24.wav", 48000, 2, 24, data24)), 0);
    cPCM pcm;
    ASSERT_TRUE(pcm.InitConversion(wav, nullptr, false));
    EXPECT_EQ(pcm.OutputBitsPerSample(), 16);
    pcm.CloseConverter();
    const auto out = test::AsS16(test::ReadAllThroughPcm(wav, false));
    // 48000 * 6 / 10 = 28800 bytes, which is 9600 three-byte samples and so 9600 words.
    ASSERT_EQ(out.size(), data24.size() / 3);
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(static_cast<uint16_t>(out[i]), data24[i * 3 + 1] | data24[i * 3 + 2] << 8) << i;

    const auto data8 = test::Pattern(8000);
    // The same DecWAV object opens a second file.
    ASSERT_EQ(wav.OpenSource(WavFile("u8b.wav", 8000, 1, 8, data8)), 0);
    EXPECT_EQ(test::ReadAllThroughPcm(wav, false), data8);  // 8 bits stay 8 bits, untouched
}

// One case: file name, ffmpeg codec options, and the largest sample difference allowed from
// ffmpeg's own decoding.
struct Encoding {
    const char* name;
    const char* ffmpegArgs;
    int tolerance;
};
// gtest prints a case by its name alone.
void PrintTo(const Encoding& e, std::ostream* os) { *os << e.name; }

class cPCMCompressed : public ::testing::TestWithParam<Encoding> {};

TEST_P(cPCMCompressed, DecodesLikeFfmpegDoes) {
    const Encoding& e = GetParam();
    const std::string path = test::Ffmpeg(
        std::string(e.name) + ".wav",
        "-f lavfi -i sine=frequency=440:duration=2.3:sample_rate=22050 -ac 2 " + std::string(e.ffmpegArgs));
    DecWAV wav;
    ASSERT_EQ(wav.OpenSource(path), 0);
    const auto ours = test::AsS16(test::ReadAllThroughPcm(wav, true));
    const auto reference = test::FfmpegS16(path);
    EXPECT_EQ(ours.size(), reference.size());
    // Integer and compressed encodings must match exactly; the float ones may differ by one step.
    EXPECT_LE(test::MaxAbsDifference(ours, reference), e.tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, cPCMCompressed,
    ::testing::Values(Encoding{"ima_adpcm", "-c:a adpcm_ima_wav", 0}, Encoding{"ms_adpcm", "-c:a adpcm_ms", 0},
                      Encoding{"alaw", "-c:a pcm_alaw", 0}, Encoding{"mulaw", "-c:a pcm_mulaw", 0},
                      Encoding{"gsm", "-ac 1 -ar 8000 -c:a libgsm_ms", 0},
                      Encoding{"mp3_in_wav", "-c:a libmp3lame -b:a 128k", 0},
                      // Plain PCM of every width, the wider ones in extensible blocks.
                      Encoding{"u8", "-c:a pcm_u8", 0}, Encoding{"s24_extensible", "-c:a pcm_s24le", 0},
                      Encoding{"s32_extensible", "-c:a pcm_s32le", 0}, Encoding{"f32", "-c:a pcm_f32le", 1},
                      Encoding{"f64_six_channels", "-ac 6 -c:a pcm_f64le", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The 4-bit IMA ADPCM samples come out as 8 bits when unforced and 16 bits when forced.
TEST(cPCM, FourBitAdpcmBecomesEightBitsUnlessSixteenAreForced) {
    const std::string path = test::Ffmpeg(
        "ima-adpcm-mono.wav", "-f lavfi -i sine=frequency=440:duration=1:sample_rate=22050 -c:a adpcm_ima_wav");
    DecWAV wav;
    ASSERT_EQ(wav.OpenSource(path), 0);
    cPCM pcm;
    ASSERT_TRUE(pcm.InitConversion(wav, nullptr, false));
    EXPECT_EQ(pcm.OutputBitsPerSample(), 8);
    ASSERT_TRUE(pcm.InitConversion(wav, nullptr, true));
    EXPECT_EQ(pcm.OutputBitsPerSample(), 16);
}

TEST(cPCM, EncodingNothingCanDecodeFailsInitConversion) {
    WAVEFORMATEX unknown = MakePcmFormat(22050, 1, 16);
    // A format tag that no decoder handles.
    unknown.wFormatTag = 0x7A7A;
    ScriptedSource source(unknown, {test::Pattern(100)});
    cPCM pcm;
    EXPECT_FALSE(pcm.InitConversion(source, nullptr, false));
    EXPECT_FALSE(pcm.InitConversion(source, nullptr, true));
    // Nor is a rate no recording has, which would only make a giant buffer.
    ScriptedSource absurd(MakePcmFormat(0xFFFFFFF0u, 2, 16), {test::Pattern(100)});
    EXPECT_FALSE(pcm.InitConversion(absurd, nullptr, true));
    uint32_t got = 7;
    uint8_t buffer[4];
    // After the failed init, GetSamples hands out nothing and reports failure.
    EXPECT_FALSE(pcm.GetSamples(buffer, 4, got));
}

TEST(cPCM, HalfSecondBlocksReachTheCallbackWhichMayChangeThem) {
    const auto data = test::Pattern(100000);
    ScriptedSource source(MakePcmFormat(44100, 2, 16), {data});
    RecordingCallback callback;
    cPCM pcm;
    ASSERT_TRUE(pcm.InitConversion(source, &callback, true));
    // Half a second of CD audio: 44100 * 2 channels * 2 bytes / 2 = 88200 bytes.
    EXPECT_EQ(pcm.OutputBlockSize(), 88200u);
    std::vector<uint8_t> out(150000);
    uint32_t got = 0;
    ASSERT_TRUE(pcm.GetSamples(out.data(), 150000, got));
    EXPECT_EQ(got, 100000u);  // the last block did not fill the request
    EXPECT_TRUE(pcm.EndOfStream());
    // The 100000 bytes arrive as one full 88200-byte block and then the 11800 bytes left.
    EXPECT_EQ(callback.lengths, (std::vector<uint32_t>{88200, 11800}));
    EXPECT_EQ(callback.channels, 2);
    // Each byte comes out inverted, because the callback inverted whole 16-bit words in the
    // converter's buffer.
    for (size_t i = 0; i < data.size(); ++i) ASSERT_EQ(out[i], static_cast<uint8_t>(~data[i])) << i;
}

TEST(cPCM, EndOfStreamWaitsUntilTheLastBlockIsHandedOut) {
    ScriptedSource source(MakePcmFormat(44100, 2, 16), {test::Pattern(100000)});
    cPCM pcm;
    ASSERT_TRUE(pcm.InitConversion(source, nullptr, true));
    std::vector<uint8_t> out(100000);
    uint32_t got = 0;
    // This takes 95000 of the 100000 bytes, so 5000 are still held back.
    pcm.GetSamples(out.data(), 95000, got);
    EXPECT_EQ(got, 95000u);
    EXPECT_FALSE(pcm.EndOfStream());
    pcm.GetSamples(out.data(), 10000, got);
    EXPECT_EQ(got, 5000u);
    // End is reported only once the last 5000 bytes are out; after that a call yields 0 bytes.
    EXPECT_TRUE(pcm.EndOfStream());
    pcm.GetSamples(out.data(), 10000, got);
    EXPECT_EQ(got, 0u);
}

TEST(cPCM, BytesForAnUnusableBufferAreSkippedButCounted) {
    const auto data = test::Pattern(1000);
    ScriptedSource source(MakePcmFormat(8000, 1, 8), {data});
    cPCM pcm;
    ASSERT_TRUE(pcm.InitConversion(source, nullptr, false));
    uint32_t got = 0;
    // With a null buffer the 300 bytes are still consumed and counted in got, so the next call
    // starts at byte 300.
    ASSERT_TRUE(pcm.GetSamples(nullptr, 300, got));
    EXPECT_EQ(got, 300u);
    std::vector<uint8_t> rest(1000);
    pcm.GetSamples(rest.data(), 1000, got);
    ASSERT_EQ(got, 700u);
    EXPECT_TRUE(std::equal(rest.begin(), rest.begin() + 700, data.begin() + 300));
}

TEST(cPCM, GapsAndSplitFramesAreCarriedWithoutLoss) {
    // 16-bit mono: a piece of odd length splits a sample, which must wait for its second byte.
    const auto data = test::Pattern(30001 + 999 + 20000);
    std::deque<std::vector<uint8_t>> pieces = {{data.begin(), data.begin() + 30001},
                                               {},
                                               {data.begin() + 30001, data.begin() + 31000},
                                               {},
                                               {data.begin() + 31000, data.end()}};
    ScriptedSource source(MakePcmFormat(22050, 1, 16), pieces);
    std::vector<uint8_t> expected = data;
    // 16-bit mono forced to 16 bits needs no change of format, so the output must equal the input
    // byte for byte across the gaps and splits.
    EXPECT_EQ(test::ReadAllThroughPcm(source, true), expected);
}

TEST(cPCM, SourceThatNeverDeliversEndsInsteadOfHanging) {
    // Read always returns 0 with no bytes and never reports the end.
    ScriptedSource source(MakePcmFormat(44100, 2, 16), {}, true);
    cPCM pcm;
    ASSERT_TRUE(pcm.InitConversion(source, nullptr, true));
    std::vector<uint8_t> out(4096);
    uint32_t got = 1;
    // The call succeeds with 0 bytes and the stream counts as ended.
    EXPECT_TRUE(pcm.GetSamples(out.data(), 4096, got));
    EXPECT_EQ(got, 0u);
    EXPECT_TRUE(pcm.EndOfStream());
}

TEST(cPCM, NothingIsHandedOutBeforeInitOrAfterClose) {
    cPCM pcm;
    uint8_t buffer[4];
    uint32_t got = 0;
    EXPECT_FALSE(pcm.GetSamples(buffer, 4, got));
    ScriptedSource source(MakePcmFormat(8000, 1, 8), {test::Pattern(10)});
    ASSERT_TRUE(pcm.InitConversion(source, nullptr, false));
    EXPECT_TRUE(pcm.CloseConverter());
    // After CloseConverter, GetSamples refuses just as it did before InitConversion.
    EXPECT_FALSE(pcm.GetSamples(buffer, 4, got));
}

}  // namespace
}  // namespace tavrin::audio
