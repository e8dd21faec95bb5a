/*
 * Tests DecWAV against small RIFF files built on the fly: each test writes a WAVE form from chunks
 * to a scratch path, opens it with OpenSource and checks what Read, the format getters and SeekTo
 * report. The tests hold DecWAV to these return codes: 0 for success, 5 for a read that reaches
 * the end, 1 for a failed open or a read while nothing is open, and 3 for a seek value out of
 * range. The DecWAVSeek fixture opens one second of 44.1 kHz 16-bit stereo before each of its
 * tests.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "burner/audio/DecWAV.h"
#include "burner/audio/tests/AudioTestMedia.h"

namespace tavrin::audio {
namespace {
using test::Chunk;
using test::PcmFmtChunk;
using test::RiffForm;

// Wraps the chunks, in the order given, in a RIFF form of type WAVE and returns the scratch path,
// so each test works on its own named file.
std::string WriteWav(const std::string& name, const std::vector<std::vector<uint8_t>>& chunks) {
    const std::string path = test::ScratchPath(name);
    test::WriteFileBytes(path, RiffForm("WAVE", chunks));
    return path;
}

// 10001 data bytes at 22050 Hz mono 8-bit are followed by a 64-byte LIST chunk that must not leak
// into the audio. After everything is read, one more Read must return 5 and set got to 0,
// overwriting the 99 it was primed with.
TEST(DecWAV, DeliversExactlyTheDataChunkAndNothingOfChunksAfterIt) {
    const auto data = test::Pattern(10001);
    const std::string path = WriteWav(
        "list-after-data.wav", {PcmFmtChunk(22050, 1, 8), Chunk("data", data), Chunk("LIST", test::Pattern(64))});
    DecWAV wav;
    ASSERT_EQ(wav.OpenSource(path), 0);
    EXPECT_EQ(test::ReadAll(wav, 333), data);
    uint32_t got = 99;
    uint8_t byte;
    EXPECT_EQ(wav.Read(&byte, 1, got), 5);
    EXPECT_EQ(got, 0u);
    EXPECT_TRUE(wav.EndOfStream());
}

// 100 bytes read in 64-byte requests: the first gets 64 and returns 0, and the second gets the
// remaining 36 and already returns 5. A caller must therefore keep the bytes of the call that
// reports the end.
TEST(DecWAV, LastReadReturnsTheEndCodeWithTheBytesBeforeTheEnd) {
    const std::string path = WriteWav("short.wav", {PcmFmtChunk(8000, 1, 16), Chunk("data", test::Pattern(100))});
    DecWAV wav;
    ASSERT_EQ(wav.OpenSource(path), 0);
    std::vector<uint8_t> buffer(64);
    uint32_t got = 0;
    EXPECT_EQ(wav.Read(buffer.data(), 64, got), 0);
    EXPECT_EQ(got, 64u);
    EXPECT_EQ(wav.Read(buffer.data(), 64, got), 5);
    EXPECT_EQ(got, 36u);
}

// A fmt chunk of 16 bytes has no cbSize field, and DecWAV must report it as 0. With 44100 Hz, 2
// channels and 16 bits a frame is 4 bytes and the bitrate is 44100 × 4 × 8 = 1411200, so 176400
// data bytes last 1000 ms.
TEST(DecWAV, SixteenByteFormatChunkReadsAsCbSizeZero) {
    const std::string path =
        WriteWav("fmt16.wav", {PcmFmtChunk(44100, 2, 16, false), Chunk("data", test::Pattern(176400))});
    DecWAV wav;
    ASSERT_EQ(wav.OpenSource(path), 0);
    const WAVEFORMATEX* f = wav.WFXPointer();
    EXPECT_EQ(f->cbSize, 0);
    EXPECT_EQ(f->nBlockAlign, 4);
    EXPECT_EQ(wav.SampleRate(), 44100u);
    EXPECT_EQ(wav.Channels(), 2);
    EXPECT_EQ(wav.BitsPerSample(), 16);
    EXPECT_EQ(wav.Bitrate(), 1411200u);
    EXPECT_EQ(wav.Duration(), 1000u);
    EXPECT_FALSE(wav.Force16Bit());
    EXPECT_EQ(wav.Tags().TagCount(), 0u);
}

// Each bad file must fail to open with 1 and leave the decoder closed: no data chunk, no fmt
// chunk, a fmt chunk of 14 bytes, a RIFF form of type AVI, a path that does not exist and an empty
// name.
TEST(DecWAV, RefusesWhatIsNotAReadableWaveFile) {
    const std::string noData = WriteWav("no-data.wav", {PcmFmtChunk(8000, 1, 8)});
    const std::string noFmt = WriteWav("no-fmt.wav", {Chunk("data", test::Pattern(10))});
    const std::string shortFmt =
        WriteWav("short-fmt.wav", {Chunk("fmt ", test::Pattern(14)), Chunk("data", test::Pattern(10))});
    const std::string avi = test::ScratchPath("form.avi");
    test::WriteFileBytes(avi, RiffForm("AVI ", {PcmFmtChunk(8000, 1, 8), Chunk("data", test::Pattern(10))}));
    DecWAV wav;
    for (const std::string& path :
         {noData, noFmt, shortFmt, avi, test::ScratchPath("missing.wav"), test::ScratchPath("")}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(wav.OpenSource(path), 1);
        uint32_t got = 0;
        uint8_t byte;
        EXPECT_EQ(wav.Read(&byte, 1, got), 1);  // still closed
    }
}

// An unfinished recording: the recorder wrote 0 as the data size (and as the RIFF size) and
// never came back to fix them. The sound is all the file holds after the data header.
TEST(DecWAV, ADataSizeOfZeroReadsToTheEndOfTheFile) {
    auto bytes = RiffForm("WAVE", {PcmFmtChunk(8000, 1, 8), Chunk("data", {})});
    const std::vector<uint8_t> sound = test::Pattern(24000);
    bytes.insert(bytes.end(), sound.begin(), sound.end());
    // Bytes 4 to 7 of a RIFF file hold its size. The data chunk's own size is already 0 from the
    // empty Chunk.
    for (int i = 4; i < 8; ++i) bytes[i] = 0;
    const std::string path = test::ScratchPath("unfinished.wav");
    test::WriteFileBytes(path, bytes);
    DecWAV wav;
    ASSERT_EQ(wav.OpenSource(path), 0);
    EXPECT_TRUE(wav.DataSizeRepaired());
    // 24000 bytes of 8000 Hz mono 8-bit sound last 24000 / 8000 = 3 s, so the repaired size must
    // give 3000 ms.
    EXPECT_EQ(wav.Duration(), 3000u);
    EXPECT_EQ(test::ReadAll(wav, 4096), sound);
}

// The data chunk claims 1000 bytes but its last 900 are cut off, so exactly the 100 bytes present
// must be delivered.
TEST(DecWAV, TruncatedFileEndsWhereTheFileEnds) {
    auto bytes = RiffForm("WAVE", {PcmFmtChunk(8000, 1, 8), Chunk("data", test::Pattern(1000))});
    bytes.resize(bytes.size() - 900);
    const std::string path = test::ScratchPath("truncated.wav");
    test::WriteFileBytes(path, bytes);
    DecWAV wav;
    ASSERT_EQ(wav.OpenSource(path), 0);
    EXPECT_EQ(test::ReadAll(wav, 4096).size(), 100u);
}

// DecWAV must report the file's own format fields rather than a PCM format: tag 0x11, 4 bits per
// sample and a 2-byte cbSize.
TEST(DecWAV, OpensCompressedEncodingsAndReportsTheirOwnFormat) {
    const std::string adpcm =
        test::Ffmpeg("ima-adpcm.wav", "-f lavfi -i sine=frequency=440:duration=1:sample_rate=22050 -c:a adpcm_ima_wav");
    DecWAV wav;
    ASSERT_EQ(wav.OpenSource(adpcm), 0);
    const WAVEFORMATEX* f = wav.WFXPointer();
    EXPECT_EQ(f->wFormatTag, 0x11);
    EXPECT_EQ(f->wBitsPerSample, 4);
    EXPECT_EQ(f->nBlockAlign, 1024);  // FFmpeg's IMA encoder writes blocks of 1024 bytes a channel
    EXPECT_EQ(f->cbSize, 2);
    EXPECT_EQ(wav.BitsPerSample(), 4);
}

// 176400 bytes at 4 to a frame make one second, and Position counts milliseconds, so 50% is 500.
class DecWAVSeek : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = test::Pattern(176400);
        ASSERT_EQ(wav_.OpenSource(WriteWav("second.wav", {PcmFmtChunk(44100, 2, 16), Chunk("data", data_)})), 0);
    }
    // Reads up to bytes and keeps only what Read delivered. The return code is ignored, so an
    // empty result is how these tests see the end.
    std::vector<uint8_t> Next(uint32_t bytes) {
        std::vector<uint8_t> out(bytes);
        uint32_t got = 0;
        wav_.Read(out.data(), bytes, got);
        out.resize(got);
        return out;
    }
    DecWAV wav_;
    std::vector<uint8_t> data_;
};

// 50% of 176400 bytes is 88200 and 33% is 58212, both multiples of the 4-byte frame, so reading
// resumes exactly at those offsets.
TEST_F(DecWAVSeek, HundredPercentIsTheEndAndFiftyLandsOnAFrame) {
    EXPECT_EQ(wav_.SeekTo(100, kSeekPercent), 0);
    EXPECT_TRUE(wav_.EndOfStream());
    EXPECT_TRUE(Next(16).empty());
    EXPECT_EQ(wav_.SeekTo(50, kSeekPercent), 0);
    EXPECT_FALSE(wav_.EndOfStream());
    EXPECT_EQ(wav_.Position(), 500u);
    EXPECT_EQ(Next(8), std::vector<uint8_t>(data_.begin() + 88200, data_.begin() + 88208));
    EXPECT_EQ(wav_.SeekTo(33, kSeekPercent), 0);  // 58 212 bytes: rounded down to a whole frame
    EXPECT_EQ(Next(4), std::vector<uint8_t>(data_.begin() + 58212, data_.begin() + 58216));
}

// Seconds from 0 to the 1-second length and percent from 0 to 100 are accepted. Anything else must
// return 3 and keep the position at 500 ms.
TEST_F(DecWAVSeek, OutOfRangeValuesAreRefusedAndLeaveThePosition) {
    ASSERT_EQ(wav_.SeekTo(50, kSeekPercent), 0);
    for (auto [value, mode] :
         {std::pair{-1, kSeekSeconds}, {2, kSeekSeconds}, {101, kSeekPercent}, {-1, kSeekPercent}}) {
        EXPECT_EQ(wav_.SeekTo(value, mode), 3) << value << " mode " << mode;
    }
    EXPECT_EQ(wav_.Position(), 500u);
    EXPECT_EQ(wav_.SeekTo(1, kSeekSeconds), 0);
    EXPECT_TRUE(wav_.EndOfStream());
    EXPECT_EQ(wav_.SeekTo(7, 42), 0);  // any other mode: back to the start
    EXPECT_EQ(wav_.Position(), 0u);
    EXPECT_EQ(Next(4), std::vector<uint8_t>(data_.begin(), data_.begin() + 4));
}

// OpenSource on an open decoder switches to the new file's format and data. After CloseSource,
// Read returns 1 as for a decoder never opened.
TEST_F(DecWAVSeek, OpeningAnotherFileReplacesTheOpenOne) {
    const auto other = test::Pattern(40);
    ASSERT_EQ(wav_.OpenSource(WriteWav("other.wav", {PcmFmtChunk(8000, 1, 8), Chunk("data", other)})), 0);
    EXPECT_EQ(wav_.SampleRate(), 8000u);
    EXPECT_EQ(test::ReadAll(wav_), other);
    EXPECT_EQ(wav_.CloseSource(), 0);
    uint32_t got = 0;
    uint8_t byte;
    EXPECT_EQ(wav_.Read(&byte, 1, got), 1);
}

}  // namespace
}  // namespace tavrin::audio
