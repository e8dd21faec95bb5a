/*
 * Checks the WAV writer and the peak meter without a sound server. Each writer test writes through
 * WavFileWriter, then reads the file back twice: as raw bytes, to compare the RIFF and data sizes
 * with the file length, and through DecWAV, to confirm a reader accepts the header. The failure
 * paths use a path beneath a plain file, /dev/full and a lowered file size limit.
 */
#include "platform/capture/recorder/MeterLevel.h"
#include "platform/capture/recorder/WavFileWriter.h"

#include "burner/audio/DecWAV.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <vector>

namespace quorvex {
namespace {

using tavrin::audio::MakePcmFormat;

// Copies the four bytes at 'at' in host order, which matches the little-endian header on
// little-endian machines; at + 4 must not pass the end.
uint32_t LE32(const QByteArray& bytes, int at) {
    uint32_t v = 0;
    std::memcpy(&v, bytes.constData() + at, 4);
    return v;
}

// What a player relies on: the sizes in the header match the file, and the format reads back.
void ExpectWholeFile(const QString& path, uint64_t dataBytes, const tavrin::audio::WAVEFORMATEX& format) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Offset 4 holds the RIFF size, the file minus its first 8 bytes, and offset 40 holds the data
    // size in the 44-byte header.
    ASSERT_EQ(uint64_t(bytes.size()), kWavHeaderBytes + dataBytes);
    EXPECT_EQ(LE32(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(LE32(bytes, 40), dataBytes);
    tavrin::audio::DecWAV reader;
    ASSERT_EQ(reader.OpenSource(path.toStdString()), 0);
    // The first 16 bytes of WAVEFORMATEX are the PCM fields (tag, channels, rate, bytes per
    // second, block align, bits); cbSize is not compared.
    EXPECT_EQ(std::memcmp(reader.WFXPointer(), &format, 16), 0);
}

TEST(WavFileWriterTest, HeaderDescribesTheFormatAndWhatWasWritten) {
    QTemporaryDir dir;
    struct Case {
        uint32_t rate;
        uint16_t channels, bits, blockAlign;
        uint32_t perSecond;
    };
    // Block align is channels × bits / 8 and bytes per second is rate × block align, e.g. 2 × 16 /
    // 8 = 4 and 44100 × 4 = 176400.
    for (const Case c : {Case{22050, 1, 8, 1, 22050}, Case{44100, 2, 16, 4, 176400}, Case{8000, 2, 8, 2, 16000}}) {
        const auto format = MakePcmFormat(c.rate, c.channels, c.bits);
        EXPECT_EQ(format.nBlockAlign, c.blockAlign);
        EXPECT_EQ(format.nAvgBytesPerSec, c.perSecond);
        const QString path = dir.filePath(QString::number(c.rate) + ".wav");
        WavFileWriter writer;
        ASSERT_TRUE(writer.open(path.toStdString(), format));
        const std::vector<uint8_t> second(c.perSecond, 0x80);
        ASSERT_TRUE(writer.write(second.data(), second.size()));
        // Ten extra frames, 1.25 ms at 8000 Hz and less at the other rates, make the data size
        // differ from a whole second while Duration stays within 2 ms of 1000.
        ASSERT_TRUE(writer.write(second.data(), 10 * c.blockAlign));
        ASSERT_TRUE(writer.finish());
        ExpectWholeFile(path, c.perSecond + 10 * c.blockAlign, format);
        tavrin::audio::DecWAV reader;
        ASSERT_EQ(reader.OpenSource(path.toStdString()), 0);
        EXPECT_NEAR(reader.Duration(), 1000, 2);
    }
}

TEST(WavFileWriterTest, AFileThatCannotBeMadeIsNotOpened) {
    QTemporaryDir dir;
    QFile plain(dir.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    WavFileWriter writer;
    // A folder that is a file, and a device that is always full.
    EXPECT_FALSE(writer.open(dir.filePath("plain/take.wav").toStdString(), MakePcmFormat(44100, 2, 16)));
    // /dev/full opens but refuses every write with no space left, so this expects open to fail on
    // writing the header.
    EXPECT_FALSE(writer.open("/dev/full", MakePcmFormat(44100, 2, 16)));
    EXPECT_FALSE(writer.isOpen());
    // After both failed opens the writer stays closed and write refuses.
    EXPECT_FALSE(writer.write("xx", 2));
}

// A disc that fills up mid-recording: the write is refused, the file keeps whole frames only,
// and its header says exactly what it holds, so it plays up to that point.
TEST(WavFileWriterTest, AFailedWriteIsReportedAndTheFileStaysConsistent) {
    QTemporaryDir dir;
    const QString path = dir.filePath("full.wav");
    const auto format = MakePcmFormat(44100, 2, 16);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of killing the test
    // process.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 10000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    WavFileWriter writer;
    const bool opened = writer.open(path.toStdString(), format);
    const std::vector<uint8_t> block(1600, 7);
    int written = 0;
    while (opened && written < 100 && writer.write(block.data(), block.size())) ++written;
    const bool finished = writer.finish();
    // The limit and the signal are restored before any ASSERT, which would return early and leave
    // them in force for later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    ASSERT_TRUE(opened);
    EXPECT_EQ(written, 6);  // 44 + 6 * 1600 fits in 10000 bytes, a seventh block does not
    EXPECT_FALSE(finished);
    ExpectWholeFile(path, 6 * 1600, format);
}

TEST(MeterLevelTest, LoudestSampleAsShareOfFullScale) {
    const uint8_t silence8[] = {128, 128, 128};
    const uint8_t loud8[] = {128, 0, 200};
    const uint8_t half16[] = {0x00, 0x40, 0x00, 0x00};    // 16384
    const uint8_t lowest16[] = {0x00, 0x80, 0x10, 0x00};  // -32768
    EXPECT_EQ(PeakMeterLevel(silence8, sizeof silence8, 8), 0);
    // For 8-bit data 128 is silence; 0 lies 128 from it, which is full scale and reads as 120,
    // while 200 lies only 72 away.
    EXPECT_EQ(PeakMeterLevel(loud8, sizeof loud8, 8), 120);
    // 16384 is half of 32768, so the level is half of 120.
    EXPECT_EQ(PeakMeterLevel(half16, sizeof half16, 16), 60);
    // The little-endian pairs read as -32768 and 16; the most negative sample counts as full
    // scale, and at 24 bits the same bytes give 0.
    EXPECT_EQ(PeakMeterLevel(lowest16, sizeof lowest16, 16), 120);
    EXPECT_EQ(PeakMeterLevel(lowest16, sizeof lowest16, 24), 0);
}

}  // namespace
}  // namespace quorvex
