/*
 * Tests EncWAV, which writes PCM to a file, with or without a WAV header, converting the input
 * rate, channels and width to the target set by SetFormatX (44.1 kHz 16-bit stereo in the default
 * description). Init opens the file and reports the largest block Encode accepts, Encode appends
 * converted samples, and DeInit finishes the file. Each step returns a numeric code, and LastErrno
 * keeps the system's reason for a failed write. The input here is either a byte pattern or
 * ffmpeg's decoding of generated sine files, and the output is compared with ffmpeg's resampling.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include <filesystem>

#include "burner/audio/EncWAV.h"
#include "burner/audio/tests/AudioTestMedia.h"

namespace tavrin::audio {
namespace {

// The last byte is cast first, so shifting it by 24 never reaches the sign bit of int.
uint32_t LE32At(const std::vector<uint8_t>& bytes, size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

// The cache-file use: CD target, no header.
std::vector<uint8_t> EncodeToCd(uint32_t rate, uint16_t channels, const std::vector<std::vector<uint8_t>>& blocks,
                                double* processed = nullptr) {
    // Encodes the blocks, given in the stated input format, to headerless CD audio. It returns the
    // file's bytes and optionally the count from BytesProcessed.
    EncWAV encoder;
    encoder.SetFormatX(44100, 2, 16);
    encoder.WriteWAVHeader(false);
    const std::string path = test::ScratchPath("cache.cd");
    uint32_t accepted = 0;
    EXPECT_EQ(encoder.Init(path, rate, channels, 16, accepted), 0);
    // 8388608 bytes (8 MiB) is the largest block Encode accepts.
    EXPECT_EQ(accepted, 8388608u);
    for (const auto& block : blocks) EXPECT_EQ(encoder.Encode(block.data(), static_cast<uint32_t>(block.size())), 0);
    EXPECT_EQ(encoder.DeInit(), 0);
    if (processed) *processed = encoder.BytesProcessed();
    return test::ReadFileBytes(path);
}

std::string SineFile(const std::string& name, uint32_t rate, int channels, double seconds) {
    return test::Ffmpeg(name, "-f lavfi -i sine=frequency=523:duration=" + std::to_string(seconds) + ":sample_rate=" +
                                  std::to_string(rate) + " -ac " + std::to_string(channels) + " -c:a pcm_s16le");
}

std::vector<uint8_t> DecodedSine(const std::string& name, uint32_t rate, int channels, double seconds) {
    // ffmpeg's s16 decoding of the sine file becomes the encoder's input bytes.
    const auto samples = test::FfmpegS16(SineFile(name, rate, channels, seconds));
    const auto* p = reinterpret_cast<const uint8_t*>(samples.data());
    return std::vector<uint8_t>(p, p + samples.size() * 2);
}

TEST(EncWAV, MonoAt22050BecomesCdAudioWithExactByteCounts) {
    const auto input = DecodedSine("sine-22050-mono.wav", 22050, 1, 2);
    // 2 s * 22050 Hz * 1 channel * 2 bytes = 88200.
    ASSERT_EQ(input.size(), 88200u);
    double processed = 0;
    const auto output = EncodeToCd(22050, 1, {input}, &processed);
    // At 176400 bytes per second, 2 s of CD audio is 352800 bytes: four times the input, since
    // both the rate and the channel count double.
    ASSERT_EQ(output.size(), 352800u);
    EXPECT_EQ(processed, 352800.0);
    const auto samples = test::AsS16(output);
    for (size_t i = 0; i < samples.size(); i += 2) ASSERT_EQ(samples[i], samples[i + 1]) << "mono goes to both sides";
    // Same resampler as FFmpeg's own, mono copied at full level to both sides.
    const auto reference =
        test::FfmpegS16(SineFile("sine-22050-mono.wav", 22050, 1, 2), "-af 'pan=stereo|c0=c0|c1=c0' -ar 44100");
    EXPECT_EQ(reference.size(), samples.size());
    EXPECT_LE(test::MaxAbsDifference(samples, reference), 2);
}

TEST(EncWAV, OtherRatesComeOutAtTheExactCdLength) {
    const auto input = DecodedSine("sine-48000-stereo.wav", 48000, 2, 1.5);
    // Fed in uneven pieces, one of which splits a frame.
    const std::vector<std::vector<uint8_t>> blocks = {{input.begin(), input.begin() + 100001},
                                                      {input.begin() + 100001, input.end()}};
    // 1.5 s at 48000 Hz must become exactly 264600 bytes. The first block's 100001 bytes end
    // inside a 4-byte frame.
    EXPECT_EQ(EncodeToCd(48000, 2, blocks).size(), 1.5 * 176400);
}

TEST(EncWAV, CdAudioInIsWrittenUnchangedWhateverTheBlockSplit) {
    const auto input = test::Pattern(300000);
    const std::vector<std::vector<uint8_t>> blocks = {{input.begin(), input.begin() + 7},
                                                      {input.begin() + 7, input.begin() + 123458},
                                                      {input.begin() + 123458, input.end()}};
    // For CD-format input, the output equals the input even for a 7-byte block that splits a
    // frame.
    EXPECT_EQ(EncodeToCd(44100, 2, blocks), input);
}

TEST(EncWAV, HeaderDescribesTheTargetAndTheDataLength) {
    EncWAV encoder;
    // Called without an argument, WriteWAVHeader yields true on a fresh encoder, and the file
    // below does get a header.
    EXPECT_TRUE(encoder.WriteWAVHeader());
    EXPECT_EQ(encoder.FormatTag(), "PCM");
    EXPECT_EQ(encoder.FormatID(), "44.1 kHz 16 Bit Stereo");
    EXPECT_EQ(encoder.Extension(), "wav");
    const std::string path = test::ScratchPath("with-header.wav");
    uint32_t accepted = 0;
    ASSERT_EQ(encoder.Init(path, 44100, 2, 16, accepted), 0);
    const auto input = test::Pattern(1000000);
    ASSERT_EQ(encoder.Encode(input.data(), 1000000), 0);
    ASSERT_EQ(encoder.DeInit(), 0);
    const auto file = test::ReadFileBytes(path);
    // The 46 header bytes are 12 for the RIFF header, 8 + 18 for the fmt chunk and 8 for the data
    // chunk's header.
    ASSERT_EQ(file.size(), 1000046u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "RIFF");
    // The RIFF size is the file size less its own 8 bytes.
    EXPECT_EQ(LE32At(file, 4), 1000038u);
    EXPECT_EQ(std::string(file.begin() + 8, file.begin() + 16), "WAVEfmt ");
    // The fmt body is 18 bytes, a whole WAVEFORMATEX with its extra-size field, compared byte for
    // byte with MakePcmFormat's.
    EXPECT_EQ(LE32At(file, 16), 18u);
    const auto cd = MakePcmFormat(44100, 2, 16);
    EXPECT_TRUE(std::equal(file.begin() + 20, file.begin() + 38, reinterpret_cast<const uint8_t*>(&cd)));
    EXPECT_EQ(std::string(file.begin() + 38, file.begin() + 42), "data");
    EXPECT_EQ(LE32At(file, 42), 1000000u);
    EXPECT_TRUE(std::equal(input.begin(), input.end(), file.begin() + 46));
}

TEST(EncWAV, RefusalsLeaveNothingBehind) {
    EncWAV encoder;
    uint32_t accepted = 0;
    const std::string folderless = test::ScratchPath("no-such-folder/track.wav");
    // Init returns 1 when the file cannot be created and 4 for a 12-bit input.
    EXPECT_EQ(encoder.Init(folderless, 44100, 2, 16, accepted), 1);
    EXPECT_FALSE(std::filesystem::exists(folderless));
    EXPECT_EQ(encoder.Init(test::ScratchPath("odd.wav"), 44100, 2, 12, accepted), 4);

    encoder.WriteWAVHeader(false);
    const std::string path = test::ScratchPath("big.cd");
    ASSERT_EQ(encoder.Init(path, 44100, 2, 16, accepted), 0);
    const std::vector<uint8_t> tooBig(8388609);
    // One byte over the 8388608 limit gives 6, a null buffer gives 8, and exactly the limit is
    // accepted.
    EXPECT_EQ(encoder.Encode(tooBig.data(), 8388609), 6);
    EXPECT_EQ(encoder.Encode(nullptr, 4), 8);
    EXPECT_EQ(encoder.Encode(tooBig.data(), 8388608), 0);
    EXPECT_EQ(encoder.DeInit(), 0);
    // Only the accepted block reached the file.
    EXPECT_EQ(std::filesystem::file_size(path), 8388608u);
}

// A full disk: every write that fails is a failure with the system's reason, the header's room
// included.
TEST(EncWAV, WritesThatFailAreFailuresWithTheSystemsReason) {
    EncWAV encoder;
    uint32_t accepted = 0;
    // With a header, writing its room already fails in Init (code 9, ENOSPC). Without a header,
    // Init succeeds and the first Encode hits the full disk.
    EXPECT_EQ(encoder.Init("/dev/full", 44100, 2, 16, accepted), 9);
    EXPECT_EQ(encoder.LastErrno(), ENOSPC);
    encoder.WriteWAVHeader(false);
    ASSERT_EQ(encoder.Init("/dev/full", 44100, 2, 16, accepted), 0);
    const std::vector<uint8_t> block(4 * 44100);
    EXPECT_EQ(encoder.Encode(block.data(), static_cast<uint32_t>(block.size())), 9);
    EXPECT_EQ(encoder.LastErrno(), ENOSPC);
    // An open failure stores its errno as well.
    EXPECT_EQ(encoder.Init(test::ScratchPath("no-such-folder/track.cd"), 44100, 2, 16, accepted), 1);
    EXPECT_EQ(encoder.LastErrno(), ENOENT);
}

TEST(EncWAV, SetFormatXDescribesItsTarget) {
    EncWAV encoder;
    encoder.SetFormatX(22050, 1, 8);
    EXPECT_EQ(encoder.FormatID(), "22.05 kHz 8 Bit Mono");
    encoder.WriteWAVHeader(false);
    const std::string path = test::ScratchPath("u8.raw");
    uint32_t accepted = 0;
    // The input is 16-bit mono at 22050 Hz, so the 10 bytes below are 5 samples.
    ASSERT_EQ(encoder.Init(path, 22050, 1, 16, accepted), 0);
    const std::vector<int16_t> samples = {0, 256, -256, 32767, -32768};
    ASSERT_EQ(encoder.Encode(samples.data(), 10), 0);
    encoder.DeInit();
    // Each word becomes an unsigned byte, its high byte plus 128. So 256 gives 129, -256 gives
    // 127, 32767 gives 255 and -32768 gives 0.
    EXPECT_EQ(test::ReadFileBytes(path), (std::vector<uint8_t>{128, 129, 127, 255, 0}));
}

}  // namespace
}  // namespace tavrin::audio
