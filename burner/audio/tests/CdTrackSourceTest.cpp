// The CD track source against pressed audio CDs in virtual drives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "burner/audio/DecCDA.h"
#include "burner/audio/EncWAV.h"
#include "burner/audio/SourceSelection.h"
#include "burner/audio/cPCM.h"
#include "burner/audio/tests/CdTestDiscs.h"
#include "burner/drive/AttachedDrives.h"
#include "burner/drive/tests/DriveTestSupport.h"

namespace tavrin::audio {
namespace {

using testing::Bytes;
using testing::ImageTrack;
using testing::ReadToEnd;
using testing::RecordingCdDrive;
using testing::SectorRange;
namespace fs = std::filesystem;

constexpr uint16_t kAlbum = 0x1000;
constexpr uint16_t kOther = 0x2000;

class CdTrackSource : public ::testing::Test {
protected:
    void SetUp() override {
        DetachAllDrives();
        folder = tavrin::testing::FreshTestFolder("tavrin-cd-");
    }
    void TearDown() override {
        DetachAllDrives();
        fs::remove_all(folder);
    }

    // Album: track 1 at 0, track 2 after a two-second pause at 451, track 3 at 750, lead-out at
    // 1000. By the table of contents the tracks are 451, 299 and 250 sectors long (a track runs
    // to the next one's start, pause included): none a multiple of 4.
    std::shared_ptr<RecordingCdDrive> InsertAlbum(char letter) {
        return Insert(letter, kAlbum, {{0, 0}, {301, 451}, {750, 750}}, 1000);
    }
    std::shared_ptr<RecordingCdDrive> Insert(char letter, uint16_t disc, const std::vector<ImageTrack>& tracks,
                                             int32_t sectors) {
        auto drive = std::make_shared<RecordingCdDrive>(
            testing::WriteAudioImage(folder / std::string(1, letter), disc, tracks, sectors));
        AttachDrive(letter, drive);
        return drive;
    }
    // A source on a machine without device nodes: only the attached drives.
    std::unique_ptr<DecCDA> MakeSource() {
        return std::make_unique<DecCDA>(std::make_shared<tavrin::testing::FakeDeviceSystem>());
    }

    fs::path folder;
};

TEST_F(CdTrackSource, ATrackIsDeliveredWholeAndNothingAfterIt) {
    auto drive = InsertAlbum('D');
    auto source = MakeSource();
    struct Case {
        const char* path;
        int32_t start, length;
    };
    for (const Case& c : {Case{"D:/Track02.cda", 451, 299}, Case{"d:\\track3.cda", 750, 250}}) {
        drive->reads.clear();
        ASSERT_EQ(source->OpenSource(c.path), 0) << c.path;
        const auto [bytes, code] = ReadToEnd(*source, 10000);
        EXPECT_EQ(code, kReadEnd);
        EXPECT_TRUE(bytes == SectorRange(kAlbum, c.start, c.length)) << c.path << ": " << bytes.size() << " bytes";
        EXPECT_TRUE(source->EndOfStream());
        // Four sectors a command, the last command only what is left of the track.
        ASSERT_FALSE(drive->reads.empty());
        for (auto [lba, count] : drive->reads) {
            EXPECT_GE(lba, c.start);
            EXPECT_LE(lba + count, c.start + c.length);
            EXPECT_LE(count, 4);
        }
        EXPECT_EQ(drive->reads.back().second, c.length % 4);
        // After the end, nothing more.
        uint32_t got = 1;
        uint8_t byte;
        EXPECT_EQ(source->Read(&byte, 1, got), kReadEnd);
        EXPECT_EQ(got, 0u);
    }
}

TEST_F(CdTrackSource, DescribesItsTrackAsCdAudio) {
    InsertAlbum('D');
    auto source = MakeSource();
    ASSERT_EQ(source->OpenSource("D:/Track02.cda"), 0);
    EXPECT_EQ(source->Duration(), 3987u);  // 299 sectors of 1/75 s
    EXPECT_EQ(source->Position(), 0u);
    const WAVEFORMATEX& f = *source->WFXPointer();
    EXPECT_EQ(f.wFormatTag, 1);
    EXPECT_EQ(f.nChannels, 2);
    EXPECT_EQ(f.nSamplesPerSec, 44100u);
    EXPECT_EQ(f.nAvgBytesPerSec, 176400u);
    EXPECT_EQ(f.nBlockAlign, 4);
    EXPECT_EQ(f.wBitsPerSample, 16);
    EXPECT_TRUE(source->Force16Bit());
    EXPECT_EQ(source->Bitrate(), 1411200u);
    EXPECT_EQ(source->Tags().TagCount(), 0u);
    EXPECT_EQ(source->CloseSource(), 0);
    EXPECT_EQ(source->Duration(), 0u);
}

TEST_F(CdTrackSource, TheTrackIsFoundOnTheDiscThatHasExactlyThatStartAndLength) {
    // E's first track starts where F's does but is shorter.
    auto other = Insert('E', kOther, {{0, 0}, {300, 300}}, 700);
    auto album = InsertAlbum('F');
    auto source = MakeSource();
    ASSERT_EQ(source->DeviceCount(), 2);
    ASSERT_EQ(source->OpenSource("F:/Track01.cda"), 0);
    const auto [bytes, code] = ReadToEnd(*source, 65536);
    EXPECT_TRUE(bytes == SectorRange(kAlbum, 0, 451));
    EXPECT_TRUE(other->reads.empty());
    ASSERT_EQ(source->OpenSource("E:/Track01.cda"), 0);
    album->reads.clear();
    EXPECT_TRUE(ReadToEnd(*source, 65536).first == SectorRange(kOther, 0, 300));
    EXPECT_TRUE(album->reads.empty());
}

TEST_F(CdTrackSource, TrackFilesOnDiskPointAtADiscInAnyDrive) {
    Insert('E', kOther, {{0, 0}, {300, 300}}, 700);
    InsertAlbum('F');
    auto source = MakeSource();
    testing::WriteTrackFile(folder / "Track02.cda", 2, 451, 299);
    {
        // At the root of a drive: a bare name (the current folder) or one separator.
        const testing::InFolder here(folder);
        EXPECT_EQ(source->OpenSource("Track02.cda"), 0);
        EXPECT_TRUE(ReadToEnd(*source, 4096).first == SectorRange(kAlbum, 451, 299));
    }
    // Copied into a folder: refused, as a track file belongs at a drive's root.
    EXPECT_EQ(source->OpenSource((folder / "Track02.cda").string()), 1);
    EXPECT_EQ(source->OpenSource("E:/music/Track01.cda"), 1);
}

TEST_F(CdTrackSource, RefusalsSayWhy) {
    InsertAlbum('D');
    auto source = MakeSource();
    const testing::InFolder here(folder);
    std::ofstream("notcda.cda") << std::string(44, 'x');
    testing::WriteTrackFile("elsewhere.cda", 1, 1000, 300);  // no disc has it
    testing::WriteTrackFile("short.cda", 1, 0, 451);
    fs::resize_file("short.cda", 43);
    struct Case {
        const char* path;
        int32_t code;
    };
    for (const Case& c : {Case{"notcda.cda", 1}, Case{"short.cda", 1}, Case{"missing.cda", 1},
                          Case{"D:/Track04.cda", 1}, Case{"D:/Track00.cda", 1}, Case{"elsewhere.cda", 4}}) {
        EXPECT_EQ(source->OpenSource(c.path), c.code) << c.path;
        uint32_t got = 1;
        uint8_t byte;
        EXPECT_NE(source->Read(&byte, 1, got), 0) << c.path << ": a refused track leaves nothing open";
        EXPECT_EQ(got, 0u);
    }
    // No CD drive at all.
    DetachAllDrives();
    EXPECT_EQ(MakeSource()->OpenSource("D:/Track01.cda"), 4);
}

TEST_F(CdTrackSource, ADriveAttachedLaterIsFoundAtTheNextOpen) {
    auto source = MakeSource();
    EXPECT_EQ(source->OpenSource("D:/Track01.cda"), 4);
    InsertAlbum('D');
    EXPECT_EQ(source->OpenSource("D:/Track01.cda"), 0);
    EXPECT_EQ(source->TrackFiles('d').size(), 3u);
    EXPECT_TRUE(source->TrackFiles('\0').empty());
}

TEST_F(CdTrackSource, SeekingStartsReadingAfreshFromTheNewPlace) {
    auto drive = InsertAlbum('D');
    auto source = MakeSource();
    ASSERT_EQ(source->OpenSource("D:/Track02.cda"), 0);
    Bytes piece(5000);
    uint32_t got = 0;
    ASSERT_EQ(source->Read(piece.data(), 5000, got), 0);  // four sectors held, part delivered
    ASSERT_EQ(source->SeekTo(1, kSeekSeconds), 0);
    EXPECT_EQ(source->Position(), 1000u);
    EXPECT_TRUE(ReadToEnd(*source, 3000).first == SectorRange(kAlbum, 451 + 75, 299 - 75));

    // A refused seek changes nothing: reading goes on exactly where it was.
    ASSERT_EQ(source->SeekTo(0, kSeekPercent), 0);
    ASSERT_EQ(source->Read(piece.data(), 5000, got), 0);
    for (auto [value, mode] : {std::pair{-1, kSeekSeconds}, {4, kSeekSeconds}, {101, kSeekPercent}, {-1, kSeekPercent}})
        EXPECT_EQ(source->SeekTo(value, mode), 3) << value << " " << mode;
    EXPECT_EQ(source->SeekTo(7, 2), 0);  // an unknown mode leaves the position alone
    const Bytes rest = ReadToEnd(*source, 3000).first;
    const Bytes whole = SectorRange(kAlbum, 451, 299);
    EXPECT_TRUE(rest == Bytes(whole.begin() + 5000, whole.end()));

    // 50 % of 299 sectors is sector 150 (rounded); 100 % is the end.
    drive->reads.clear();
    ASSERT_EQ(source->SeekTo(50, kSeekPercent), 0);
    ASSERT_EQ(source->Read(piece.data(), 1, got), 0);
    EXPECT_EQ(drive->reads.front().first, 451 + 150);
    ASSERT_EQ(source->SeekTo(100, kSeekPercent), 0);
    EXPECT_TRUE(source->EndOfStream());
    EXPECT_EQ(source->Read(piece.data(), 1, got), kReadEnd);
    EXPECT_EQ(got, 0u);
}

TEST_F(CdTrackSource, LongTracksSeekByPercentAndSeconds) {
    // Tracks of 30 000 and 22 500 sectors (silent: the image stays sparse).
    auto drive = Insert('D', kAlbum, {{0, 0}, {30000, 30000}}, 52500);
    auto source = MakeSource();
    ASSERT_EQ(source->OpenSource("D:/Track02.cda"), 0);
    EXPECT_EQ(source->Duration(), 300000u);
    ASSERT_EQ(source->OpenSource("D:/Track01.cda"), 0);
    EXPECT_EQ(source->Duration(), 400000u);
    ASSERT_EQ(source->SeekTo(50, kSeekPercent), 0);
    EXPECT_EQ(source->Position(), 200000u);  // sector 15 000
    Bytes piece(100);
    uint32_t got = 0;
    ASSERT_EQ(source->Read(piece.data(), 100, got), 0);
    EXPECT_EQ(drive->reads.back(), std::make_pair(15000, 4));
    EXPECT_EQ(source->SeekTo(400, kSeekSeconds), 0);
    EXPECT_TRUE(source->EndOfStream());
    EXPECT_EQ(source->SeekTo(401, kSeekSeconds), 3);
}

TEST_F(CdTrackSource, AFailedReadEndsTheTrackWithWhatArrived) {
    auto drive = InsertAlbum('D');
    auto source = MakeSource();
    ASSERT_EQ(source->OpenSource("D:/Track01.cda"), 0);
    Bytes piece(10000);
    uint32_t got = 0;
    ASSERT_EQ(source->Read(piece.data(), 10000, got), 0);  // sectors 0..7 read, 10 000 bytes out
    drive->drive().NeverComplete(0xBE);
    EXPECT_EQ(source->Read(piece.data(), 10000, got), kReadEnd);
    EXPECT_EQ(got, 8 * 2352u - 10000u);
    EXPECT_TRUE(source->EndOfStream());
    // The drive answers again, but the track has ended; a seek starts it anew.
    drive->drive().ClearFaults();
    EXPECT_EQ(source->Read(piece.data(), 10000, got), kReadEnd);
    EXPECT_EQ(got, 0u);
    ASSERT_EQ(source->SeekTo(0, kSeekPercent), 0);
    EXPECT_TRUE(ReadToEnd(*source, 10000).first == SectorRange(kAlbum, 0, 451));
}

TEST_F(CdTrackSource, ATrackBecomesACacheFileOfExactlyItsSectors) {
    // The writing engine's way: 16 bits forced, CD audio target, no header.
    InsertAlbum('D');
    auto source = MakeSource();
    ASSERT_EQ(source->OpenSource("D:/Track03.cda"), 0);
    cPCM pcm;
    ASSERT_TRUE(pcm.InitConversion(*source, nullptr, true));
    EncWAV encoder;
    encoder.SetFormatX(44100, 2, 16);
    encoder.WriteWAVHeader(false);
    const std::string cache = (folder / "track.cd").string();
    uint32_t block = 0;
    ASSERT_EQ(encoder.Init(cache, pcm.OutputSamplerate(), pcm.OutputChannels(), pcm.OutputBitsPerSample(), block), 0);
    Bytes buffer(30000);
    while (!pcm.EndOfStream()) {
        uint32_t got = 0;
        pcm.GetSamples(buffer.data(), static_cast<uint32_t>(buffer.size()), got);
        if (got > 0) {
            ASSERT_EQ(encoder.Encode(buffer.data(), got), 0);
        }
    }
    pcm.CloseConverter();
    ASSERT_EQ(encoder.DeInit(), 0);
    std::ifstream in(cache, std::ios::binary);
    const Bytes written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(written == SectorRange(kAlbum, 750, 250)) << written.size() << " bytes";
}

TEST_F(CdTrackSource, TheWritingEngineFindsItByExtension) {
    // Only looked up: the engine's own source reaches the machine's real drives.
    const cAudioSources sources;
    EXPECT_NE(dynamic_cast<DecCDA*>(sources.ForFile("D:/TRACK01.CDA")), nullptr);
}

TEST_F(CdTrackSource, DrivesAndDiscsThroughTheSource) {
    auto drive = InsertAlbum('D');
    auto cda = MakeSource();
    EXPECT_EQ(cda->TrackFiles('D'), (std::vector<std::string>{"D:/Track01.cda", "D:/Track02.cda", "D:/Track03.cda"}));
    EXPECT_EQ(cda->DeviceChar(0), 'D');
    EXPECT_EQ(cda->DeviceName(0), "QUORVEX  VIRTUAL CD-RW    1.0 ");
    ASSERT_TRUE(cda->SelectDevice(0));
    ASSERT_TRUE(cda->toc().has_value());
    EXPECT_EQ(cda->toc()->TrackCount(), 4u);
    EXPECT_TRUE(cda->DiscPresent());
    EXPECT_EQ(cda->OpenCD(), 0);
    EXPECT_EQ(drive->drive().Medium(), VirtualMedium::TrayOpen);
    EXPECT_FALSE(cda->DiscPresent());
    EXPECT_EQ(cda->OpenSource("D:/Track01.cda"), 1);  // an open drive shows no track files
    EXPECT_EQ(cda->CloseCD(), 0);
    EXPECT_EQ(cda->OpenSource("D:/Track01.cda"), 0);
}

}  // namespace
}  // namespace tavrin::audio
