// A track-at-once audio burn into the virtual writer, checked with the tools people use on
// disc images (bchunk, cd-info) and read back as a pressed disc with READ TOC / READ CD.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "burner/drive/DiscInfo.h"
#include "burner/drive/clsCDInf.h"
#include "burner/drive/tests/BurnHelpers.h"
#include "burner/drive/tests/DriveTestSupport.h"
#include "burner/drive/virtual/VirtualDrive.h"
#include "testing/OutsideTools.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Reads the whole file in binary, so line ends stay as written. A missing file gives an empty
// string.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Reads the whole file as raw bytes. A missing file gives an empty vector.
Bytes ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

using testing::CommandOutput;

// Each test gets a fresh folder and a VirtualDrive at V holding a blank CD-R whose image is to be
// written as folder/disc.cue. TearDown removes the folder after the fixture's own teardown.
class VirtualBurn : public testing::DriveTest {
protected:
    void SetUp() override {
        DriveTest::SetUp();
        folder = tavrin::testing::FreshTestFolder("tavrin-burn-");
        drive = std::make_shared<VirtualDrive>();
        AttachDrive('V', drive);
        // false gives a CD-R. The test near the end passes true and gets a CD-RW.
        drive->InsertBlank(false, (folder / "disc.cue").string());
    }
    void TearDown() override {
        DriveTest::TearDown();
        fs::remove_all(folder);
    }
    // 1.5 s (113 sectors once padded) and 1 s (75 sectors).
    void BurnTwoTracks() {
        // The returned value is the track's first sector. Track 2 starts at 113 + 150 = 263
        // because a 150-sector pause (2 s at 75 sectors per second) follows track 1.
        ASSERT_EQ(testing::BurnAudioTrack("V", 1, track1), 0);
        ASSERT_EQ(testing::BurnAudioTrack("V", 2, track2), 113 + 150);
        // Closing the session is what finishes the image.
        ASSERT_TRUE(mmc::CloseTrackSession("V", 2, 0));
    }
    fs::path folder;
    std::shared_ptr<VirtualDrive> drive;
    // 66150 stereo 16-bit frames make 264600 bytes, or 112.5 sectors of 2352 bytes, padded to 113.
    // Track 2 has 44100 frames, exactly 75 sectors.
    Bytes track1 = testing::TestPcm(66150, 100);
    Bytes track2 = testing::TestPcm(44100, 7000);
};

TEST_F(VirtualBurn, WritesABinCueImageWithTwoSecondPauses) {
    BurnTwoTracks();
    EXPECT_EQ(drive->WrittenCuePath(), (folder / "disc.cue").string());
    // At 75 frames per second, INDEX 00 at 00:01:38 is sector 113, where the pause starts, and
    // INDEX 01 at 00:03:38 is sector 263.
    EXPECT_EQ(ReadText(folder / "disc.cue"),
              "FILE \"disc.bin\" BINARY\n"
              "  TRACK 01 AUDIO\n"
              "    INDEX 01 00:00:00\n"
              "  TRACK 02 AUDIO\n"
              "    INDEX 00 00:01:38\n"
              "    INDEX 01 00:03:38\n");
    const Bytes bin = ReadBytes(folder / "disc.bin");
    // 113 + 150 + 75 = 338 sectors of 2352 bytes.
    ASSERT_EQ(bin.size(), (113u + 150 + 75) * 2352);
    EXPECT_TRUE(std::equal(track1.begin(), track1.end(), bin.begin()));
    // Sectors 113 through 262 form the pause and must be silent.
    EXPECT_TRUE(std::all_of(bin.begin() + 113 * 2352, bin.begin() + 263 * 2352, [](std::uint8_t b) { return b == 0; }));
    EXPECT_TRUE(std::equal(track2.begin(), track2.end(), bin.begin() + 263 * 2352));

    // The disc is now finished: the writer's checks see a closed CD-R that is not empty.
    clsCDInf info;
    // clsCDInf inspects the disc as the writer's own checks do.
    ASSERT_TRUE(info.GetInfo("V"));
    EXPECT_EQ(info.MediaType(), kMediaCdR);
    EXPECT_EQ(info.MediaStatus(), 2);
    EXPECT_EQ(info.Tracks(), 2);
}

TEST_F(VirtualBurn, BchunkSplitsTheImageIntoTheBurnedTracks) {
    REQUIRE_OUTSIDE_TOOL("bchunk");
    BurnTwoTracks();
    // bchunk -w writes trackNN.wav files into the folder. Its output is kept to explain a failure.
    const std::string out = CommandOutput("cd '" + folder.string() + "' && bchunk -w disc.bin disc.cue track 2>&1");
    const Bytes wav1 = ReadBytes(folder / "track01.wav");
    const Bytes wav2 = ReadBytes(folder / "track02.wav");
    // 44 bytes is a plain WAV header, so the samples start after it.
    ASSERT_GT(wav1.size(), 44u) << out;
    ASSERT_GT(wav2.size(), 44u) << out;
    // bchunk keeps little-endian samples as they are: the WAV data is the burned PCM.
    EXPECT_TRUE(std::equal(track1.begin(), track1.end(), wav1.begin() + 44));
    // Track 2 fills exactly 75 sectors, so its WAV holds exactly its PCM. Track 1 is compared only
    // as a prefix because of its padding.
    EXPECT_EQ(wav2.size() - 44, track2.size());
    EXPECT_TRUE(std::equal(track2.begin(), track2.end(), wav2.begin() + 44));
}

TEST_F(VirtualBurn, CdInfoReadsTheTrackList) {
    REQUIRE_OUTSIDE_TOOL("cd-info");
    BurnTwoTracks();
    const std::string out = CommandOutput("cd-info --no-header --no-device-info --no-cddb --no-disc-mode --cue-file '" +
                                          (folder / "disc.cue").string() + "' 2>&1");
    EXPECT_NE(out.find("CD-ROM Track List (1 - 2)"), std::string::npos) << out;
    // cd-info shows MSF with the 2 s lead-in added. Sector 0 is 00:02:00. Sector 263 is 3 s 38
    // frames plus 2 s, giving 00:05:38. The lead-out at 338 is 4 s 38 frames plus 2 s, giving
    // 00:06:38.
    EXPECT_NE(out.find("  1: 00:02:00  000000 audio"), std::string::npos) << out;
    EXPECT_NE(out.find("  2: 00:05:38  000263 audio"), std::string::npos) << out;
    EXPECT_NE(out.find("170: 00:06:38  000338 leadout"), std::string::npos) << out;
}

TEST_F(VirtualBurn, TheImagePlaysBackAsAPressedDisc) {
    BurnTwoTracks();
    auto player = std::make_shared<VirtualDrive>();
    std::string error;
    // The same image is loaded as a finished disc in a second drive. error explains a failure.
    ASSERT_TRUE(player->InsertAudioImage((folder / "disc.cue").string(), error)) << error;
    AttachDrive('P', player);
    mmc::Answer toc;
    ASSERT_TRUE(mmc::ReadTOC("P", 0, false, 0, toc, 804));
    // Header: length 26 (2 + 3 descriptors of 8 bytes), first track 1, last track 2. Each
    // descriptor holds ADR/control 0x10, the track number (0xAA for the lead-out) and a big-endian
    // LBA: 0x0107 = 263, 0x0152 = 338.
    const Bytes expected = {0, 26,   1,    2,                     //
                            0, 0x10, 1,    0, 0, 0, 0,    0,      //
                            0, 0x10, 2,    0, 0, 0, 0x01, 0x07,   // 263
                            0, 0x10, 0xAA, 0, 0, 0, 0x01, 0x52};  // 338
    EXPECT_EQ(toc, expected);
    ASSERT_TRUE(mmc::ReadTOC("P", 0, true, 2, toc, 804));  // from track 2, as minutes:seconds:frames
    // Length 18 covers two descriptors. Addresses are MSF with the 2 s offset: 0:05:38 for track
    // 2, 0:06:38 for the lead-out.
    EXPECT_EQ(toc, (Bytes{0, 18, 1, 2, 0, 0x10, 2, 0, 0, 0, 5, 38, 0, 0x10, 0xAA, 0, 0, 0, 6, 38}));
    // The loaded image reads as a CD-ROM, not as a written CD-R.
    EXPECT_EQ(GetDiscMediaType("P"), kMediaCdRom);

    // READ CD of the second track's first four sectors, as the CD audio reader sends it.
    Bytes sectors(4 * 2352);
    // Bytes 2 to 5 give LBA 0x107 = 263, the start of track 2, and byte 8 asks for 4 sectors.
    const std::uint8_t readCd[12] = {0xBE, 0, 0, 0, 0x01, 0x07, 0, 0, 4, 0xF8, 0, 0};
    ASSERT_TRUE(cCDROM::Instance().ExecCMD("P", readCd, 12, false, kDirIn, sectors.data(),
                                           static_cast<std::uint32_t>(sectors.size()), 5));
    EXPECT_TRUE(std::equal(sectors.begin(), sectors.end(), track2.begin()));
    // LBA 0x150 = 336. Four sectors would reach 339, past the lead-out at 338, so the read fails
    // with ASC 0x21.
    const std::uint8_t pastTheEnd[12] = {0xBE, 0, 0, 0, 0x01, 0x50, 0, 0, 4, 0xF8, 0, 0};  // 336..339
    EXPECT_FALSE(cCDROM::Instance().ExecCMD("P", pastTheEnd, 12, false, kDirIn, sectors.data(),
                                            static_cast<std::uint32_t>(sectors.size()), 5));
    EXPECT_EQ(cCDROM::Instance().LastASC(), 0x21);
}

TEST_F(VirtualBurn, AnExistingImageIsNeverOverwritten) {
    // A file already named disc.bin forces the cue and the bin onto the disc-2 names.
    std::ofstream(folder / "disc.bin") << "keep me";
    BurnTwoTracks();
    EXPECT_EQ(ReadText(folder / "disc.bin"), "keep me");
    EXPECT_EQ(drive->WrittenCuePath(), (folder / "disc-2.cue").string());
    EXPECT_NE(ReadText(folder / "disc-2.cue").find("FILE \"disc-2.bin\" BINARY"), std::string::npos);
}

TEST_F(VirtualBurn, TheImageTakesItsNamesOnlyWhenTheSessionCloses) {
    ASSERT_EQ(testing::BurnAudioTrack("V", 1, track1), 0);
    // While the session is open only disc.bin.part exists.
    EXPECT_FALSE(fs::exists(folder / "disc.cue"));
    EXPECT_FALSE(fs::exists(folder / "disc.bin"));
    EXPECT_TRUE(fs::exists(folder / "disc.bin.part"));
    ASSERT_TRUE(mmc::CloseTrackSession("V", 2, 0));
    EXPECT_TRUE(fs::exists(folder / "disc.cue"));
    // 264600 / 2352 = 112 whole sectors, plus one padded sector, makes 113 sectors.
    EXPECT_EQ(fs::file_size(folder / "disc.bin"), track1.size() / 2352 * 2352 + 2352);
    EXPECT_FALSE(fs::exists(folder / "disc.bin.part"));
    EXPECT_FALSE(fs::exists(folder / "disc.cue.part"));
}

// The longest image name a file may have ("<251 bytes>.cue"): its partial files are cut before
// their suffixes and the image still takes its whole names.
TEST_F(VirtualBurn, AnImageWithTheLongestNameIsWritten) {
    // Makes 125 two-byte characters and one x: 251 bytes, so the stem with ".cue" is 255 bytes.
    // The stem with ".bin.part" would be 260 bytes.
    std::string stem;
    while (stem.size() < 251) stem += stem.size() + 2 <= 251 ? "\xC3\xA9" : "x";  // two-byte characters
    ASSERT_EQ(stem.size(), 251u);
    drive->InsertBlank(false, (folder / (stem + ".cue")).string());
    ASSERT_EQ(testing::BurnAudioTrack("V", 1, track1), 0);
    ASSERT_TRUE(mmc::CloseTrackSession("V", 2, 0));
    EXPECT_EQ(drive->WrittenCuePath(), (folder / (stem + ".cue")).string());
    EXPECT_EQ(fs::file_size(folder / (stem + ".bin")), track1.size() / 2352 * 2352 + 2352);
    // No partial file may be left behind under any name.
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_FALSE(entry.path().filename().string().ends_with(".part")) << entry.path();
}

TEST_F(VirtualBurn, AnImageThatCannotBeWrittenFailsTheSessionCloseAndLeavesNoImage) {
    // Each pass blocks one of the two final names with a directory, then checks that closing
    // fails, the disc stays blank and no image appears.
    for (const char* taken : {"disc.cue", "disc.bin"}) {
        drive->InsertBlank(false, (folder / "disc.cue").string());
        ASSERT_EQ(testing::BurnAudioTrack("V", 1, track1), 0) << taken;
        fs::create_directory(folder / taken);  // in the way of the image's name
        EXPECT_FALSE(mmc::CloseTrackSession("V", 2, 0)) << taken;
        EXPECT_EQ(drive->Medium(), VirtualMedium::BlankCdR) << taken;  // the session is still open
        EXPECT_FALSE(fs::is_regular_file(folder / "disc.cue")) << taken;
        EXPECT_FALSE(fs::is_regular_file(folder / "disc.bin")) << taken;
        EXPECT_EQ(drive->WrittenCuePath(), "") << taken;
        drive->RemoveDisc();  // an unfinished image goes with its disc
        EXPECT_FALSE(fs::exists(folder / "disc.bin.part")) << taken;
        fs::remove(folder / taken);
    }
}

TEST_F(VirtualBurn, AQuoteOrALineBreakInTheImageNameIsRefusedSoTheSheetReadsBack) {
    // The CUE sheet quotes the image name in its FILE line, so a quote or a line break is refused
    // at the first write, before any file is created.
    for (const char* name : {"say \"hi\".cue", "two\nlines.cue"}) {
        drive->InsertBlank(false, (folder / name).string());
        EXPECT_EQ(testing::BurnAudioTrack("V", 1, track1), -1) << name;
        EXPECT_TRUE(fs::is_empty(folder)) << name;
    }
}

// A dangling link at the BIN's name would stop the image from taking it when the session
// closes: the name counts as taken from the start.
TEST_F(VirtualBurn, ADanglingLinkTakesItsNameToo) {
    // The link points at a file that does not exist.
    fs::create_symlink(folder / "nowhere", folder / "disc.bin");
    BurnTwoTracks();
    EXPECT_EQ(drive->WrittenCuePath(), (folder / "disc-2.cue").string());
    // The link itself is left untouched.
    EXPECT_TRUE(fs::is_symlink(folder / "disc.bin"));
}

// A burner killed in mid-burn left its partial image; the next burn into that folder removes
// it and takes the name, while a partial image a live burn holds stays.
TEST_F(VirtualBurn, PartialImagesOfDeadBurnsAreRemovedAndTheirNamesReused) {
    std::ofstream(folder / "disc.bin.part") << "left by kill -9";
    std::ofstream(folder / "other.bin.part") << "left too";
    auto live = std::make_shared<VirtualDrive>();
    AttachDrive('W', live);
    live->InsertBlank(false, (folder / "busy.cue").string());
    // W starts its burn first, so its partial file exists while V's burn cleans the folder.
    ASSERT_EQ(testing::BurnAudioTrack("W", 1, track1), 0);
    ASSERT_TRUE(fs::exists(folder / "busy.bin.part"));
    BurnTwoTracks();
    EXPECT_EQ(drive->WrittenCuePath(), (folder / "disc.cue").string());
    EXPECT_FALSE(fs::exists(folder / "disc.bin.part"));
    EXPECT_FALSE(fs::exists(folder / "other.bin.part"));
    EXPECT_TRUE(fs::exists(folder / "busy.bin.part"));
    ASSERT_TRUE(mmc::CloseTrackSession("W", 2, 0));
    EXPECT_TRUE(fs::exists(folder / "busy.cue"));
}

TEST_F(VirtualBurn, ATestWriteLeavesTheDiscBlankAndWritesNothing) {
    // The fourth argument asks for a test write. The session still closes, but nothing is written.
    ASSERT_EQ(testing::BurnAudioTrack("V", 1, track1, true), 0);
    ASSERT_TRUE(mmc::CloseTrackSession("V", 2, 0));
    EXPECT_EQ(drive->Medium(), VirtualMedium::BlankCdR);
    EXPECT_FALSE(fs::exists(folder / "disc.bin"));
    EXPECT_EQ(drive->WrittenCuePath(), "");
}

TEST_F(VirtualBurn, EjectingABurnedDiscAndClosingTheTrayGivesANewBlankWhenAsked) {
    VirtualDriveOptions options;
    // With this option, reloading after an eject puts in a new blank disc of the same kind.
    options.freshBlankAfterEject = true;
    drive = std::make_shared<VirtualDrive>(options);
    AttachDrive('V', drive);
    drive->InsertBlank(true, (folder / "disc.cue").string());
    BurnTwoTracks();
    EXPECT_EQ(drive->Medium(), VirtualMedium::FinishedCd);
    ASSERT_TRUE(mmc::UnLoadDrive("V"));
    ASSERT_TRUE(mmc::LoadDrive("V"));
    EXPECT_EQ(drive->Medium(), VirtualMedium::BlankCdRw);
    ASSERT_EQ(testing::BurnAudioTrack("V", 1, track2), 0);
    ASSERT_TRUE(mmc::CloseTrackSession("V", 2, 0));
    // The first burn took disc.cue, so the second takes disc-2.cue.
    EXPECT_EQ(drive->WrittenCuePath(), (folder / "disc-2.cue").string());
}

}  // namespace
}  // namespace tavrin
