// What the virtual writer enforces and reports, as a real CD writer would.

#include <filesystem>

#include "burner/drive/DiscInfo.h"
#include "burner/drive/DriveState.h"
#include "burner/drive/clsCDInf.h"
#include "burner/drive/tests/BurnHelpers.h"
#include "burner/drive/tests/DriveTestSupport.h"
#include "burner/drive/virtual/VirtualDrive.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Fixture for every test below: each test gets a fresh VirtualDrive attached as drive V, holding a
// blank CD-R that is given a temp image path. Whatever CUE and BIN the drive published are deleted
// afterwards.
class VirtualDriveRules : public testing::DriveTest {
protected:
    void SetUp() override {
        DriveTest::SetUp();
        drive = std::make_shared<VirtualDrive>();
        AttachDrive('V', drive);
        // The process id in the name keeps test processes running side by side from asking for the
        // same image name.
        image = (fs::path(::testing::TempDir()) / ("tavrin-rules-" + std::to_string(::getpid()) + ".cue")).string();
        drive->InsertBlank(false, image);
    }
    void TearDown() override {
        DriveTest::TearDown();
        // A path stays empty when nothing of that kind was published, and it is skipped.
        for (const std::string& p : {drive->WrittenCuePath(), drive->WrittenBinPath()})
            if (!p.empty()) fs::remove(p);
    }
    // Sense key, additional sense code and qualifier of the last command, compared as one value in
    // EXPECT_EQ.
    struct Sense {
        int key, asc, ascq;
        bool operator==(const Sense&) const = default;
    };
    static Sense LastSense() {
        const cCDROM& t = cCDROM::Instance();
        return {t.LastSK(), t.LastASC(), t.LastASCQ()};
    }
    // With the default 20 blocks this sends 20 × 2352 = 47040 bytes, exactly the size of the
    // buffer, so blocks must not exceed 20.
    bool WriteAt(std::uint32_t lba, std::uint16_t blocks = 20) {
        return mmc::Write10("V", lba, blocks, sectors.data(), blocks * 2352u);
    }
    std::shared_ptr<VirtualDrive> drive;
    std::string image;
    Bytes sectors = Bytes(20 * 2352, 0x22);
};

// A write is refused until the audio write parameters are sent. Switching the page to session at
// once then refuses a plain write, because no cue sheet has been sent.
TEST_F(VirtualDriveRules, WritesNeedTheAudioTrackAtOnceMode) {
    EXPECT_FALSE(WriteAt(0));  // the drive's default page is for data
    EXPECT_EQ(LastSense(), (Sense{5, 0x64, 0}));
    ASSERT_TRUE(testing::SendAudioWriteParameters("V"));
    EXPECT_TRUE(WriteAt(0));
    ASSERT_TRUE(mmc::SetWriteMode("V", false, false, 150, 2, 0, 8, false));  // session at once
    // Address 20 follows the 20 sectors just written, so the refusal comes from the mode and not
    // from the address.
    EXPECT_FALSE(WriteAt(20));
    EXPECT_EQ(LastSense(), (Sense{5, 0x2C, 0}));
}

TEST_F(VirtualDriveRules, ASessionAtOnceIsWrittenAsItsCueSheetSays) {
    // Lead-in; track 1 from 00:00:00 (two seconds before sector 0) with index 01 at 00:02:00;
    // lead-out at sector 40.
    const Bytes sheet = {0x01, 0, 0, 0x01, 0, 0, 0, 0, 0x01, 1,    0, 0,    0, 0, 0, 0,
                         0x01, 1, 1, 0,    0, 0, 2, 0, 0x01, 0xAA, 1, 0x01, 0, 0, 2, 40};
    ASSERT_TRUE(testing::SendAudioWriteParameters("V"));
    // Sent while the page still asks for track at once, the sheet is refused with the same sense
    // as a write made out of sequence.
    EXPECT_FALSE(mmc::SendCueSheet("V", sheet.data(), 32));  // asked for track at once
    EXPECT_EQ(LastSense(), (Sense{5, 0x2C, 0}));
    ASSERT_TRUE(mmc::SetWriteMode("V", false, false, 0, 2, 0, 0, false));
    // The cast keeps the bit pattern of -150, the address where track 1's leading silence begins
    // (00:00:00 minus the 150 sectors before sector 0).
    EXPECT_FALSE(WriteAt(static_cast<std::uint32_t>(-150)));  // no cue sheet yet
    EXPECT_EQ(LastSense(), (Sense{5, 0x2C, 0}));
    // 24 bytes are the first three 8-byte entries. The third is the last one and is not a
    // lead-out, so the sheet does not parse.
    EXPECT_FALSE(mmc::SendCueSheet("V", sheet.data(), 24));  // no lead-out
    EXPECT_EQ(LastSense(), (Sense{5, 0x26, 0}));
    ASSERT_TRUE(mmc::SendCueSheet("V", sheet.data(), 32));

    // Nineteen writes of 10 sectors cover -150 through 39 with no gap. Each one must start exactly
    // where the previous one ended.
    for (std::int32_t lba = -150; lba < 40; lba += 10) ASSERT_TRUE(WriteAt(static_cast<std::uint32_t>(lba), 10)) << lba;
    EXPECT_FALSE(WriteAt(40, 1));                     // past the lead-out
    EXPECT_FALSE(mmc::CloseTrackSession("V", 1, 1));  // the cue sheet made the tracks
    EXPECT_EQ(LastSense(), (Sense{5, 0x2C, 0}));
    ASSERT_TRUE(mmc::SyncCache("V"));  // writes the lead-out
    ASSERT_EQ(drive->Disc()->Tracks().size(), 1u);
    EXPECT_TRUE(drive->Disc()->SessionClosed());
    // The image starts at sector 0: the silence before it is the lead-in's.
    EXPECT_EQ(fs::file_size(drive->WrittenBinPath()), 40u * 2352);
    // A closed session takes no second cue sheet.
    EXPECT_FALSE(mmc::SendCueSheet("V", sheet.data(), 32));
}

TEST_F(VirtualDriveRules, WritesOnlyAtTheNextWritableAddress) {
    ASSERT_TRUE(testing::SendAudioWriteParameters("V"));
    // Sector 1 skips sector 0, which is the next writable address on a blank disc.
    EXPECT_FALSE(WriteAt(1));
    EXPECT_EQ(LastSense(), (Sense{5, 0x21, 0x02}));
    EXPECT_TRUE(WriteAt(0));
    EXPECT_FALSE(WriteAt(0));  // already written
    EXPECT_TRUE(WriteAt(20));
    // 2351 × 2 bytes is 2 bytes short of the 2 × 2352 that two blocks need.
    EXPECT_FALSE(mmc::Write10("V", 40, 2, sectors.data(), 2351 * 2));  // bytes do not match blocks
    EXPECT_EQ(LastSense(), (Sense{5, 0x24, 0}));
}

TEST_F(VirtualDriveRules, TrackInformationFollowsTheBurn) {
    ASSERT_TRUE(testing::SendAudioWriteParameters("V"));
    mmc::Answer info;
    // The last argument is the allocation length, and the answer is cut to 35 bytes.
    ASSERT_TRUE(mmc::ReadTrackInfo("V", 1, 1, info, 35));
    EXPECT_EQ(info.size(), 35u);
    // be32(12) is the next writable address: 0 on an empty disc.
    EXPECT_EQ(ByteView(info).be32(12), 0u);
    EXPECT_EQ(info[7] & 1, 1);  // next writable address valid
    ASSERT_TRUE(WriteAt(0));
    ASSERT_TRUE(mmc::CloseTrackSession("V", 1, 1));
    ASSERT_TRUE(mmc::ReadTrackInfo("V", 1, 2, info, 35));
    // After track 1 is closed, the next data goes after the 150-sector pause that closing put in
    // front of track 2.
    EXPECT_EQ(ByteView(info).be32(12), 170u);  // 20 sectors + 150 of pause
    ASSERT_TRUE(mmc::ReadTrackInfo("V", 1, 1, info, 35));
    // be32(24) is the size of track 1: the 20 sectors written to it.
    EXPECT_EQ(ByteView(info).be32(24), 20u);
    // No track 5 exists yet, so the request fails.
    EXPECT_FALSE(mmc::ReadTrackInfo("V", 1, 5, info, 35));

    clsCDInf disc;
    ASSERT_TRUE(disc.GetInfo("V"));
    EXPECT_EQ(disc.MediaStatus(), 1);  // appendable
    EXPECT_EQ(disc.LastSessionState(), 1);
}

TEST_F(VirtualDriveRules, ClosingOutOfOrderOrEmptyIsASequenceError) {
    ASSERT_TRUE(testing::SendAudioWriteParameters("V"));
    EXPECT_FALSE(mmc::CloseTrackSession("V", 1, 1));  // nothing written
    EXPECT_EQ(LastSense(), (Sense{5, 0x2C, 0}));
    // Closing the session with nothing written is refused as well.
    EXPECT_FALSE(mmc::CloseTrackSession("V", 2, 0));
    ASSERT_TRUE(WriteAt(0));
    // Track 2 is not the open track; track 1 is.
    EXPECT_FALSE(mmc::CloseTrackSession("V", 1, 2));
    EXPECT_TRUE(mmc::CloseTrackSession("V", 2, 0));  // closes the open track with the session
    // A closed session takes no more data.
    EXPECT_FALSE(WriteAt(20));
    EXPECT_EQ(LastSense(), (Sense{5, 0x30, 0x05}));
    EXPECT_EQ(drive->Disc()->Tracks().size(), 1u);
}

TEST_F(VirtualDriveRules, NothingIsWrittenToPressedDiscsOrDvds) {
    drive->InsertDvd();
    ASSERT_TRUE(testing::SendAudioWriteParameters("V"));
    EXPECT_FALSE(WriteAt(0));
    EXPECT_EQ(GetDiscMediaType("V"), kMediaDvdRom);
    // A finished disc has one closed session holding a single track of 60 × 75 = 4500 sectors, so
    // its status and session state both read 2.
    drive->InsertFinishedDisc();
    EXPECT_FALSE(WriteAt(0));
    clsCDInf disc;
    ASSERT_TRUE(disc.GetInfo("V"));
    EXPECT_EQ(disc.MediaType(), kMediaCdR);
    EXPECT_EQ(disc.MediaStatus(), 2);
    EXPECT_EQ(disc.LastSessionState(), 2);
    // The 4500 here is the finished track's sector count, and the size is counted in 2048-byte
    // blocks.
    EXPECT_EQ(disc.size(), (4500 - 1) * 2048);
}

TEST_F(VirtualDriveRules, BlankDiscsReportTheirAtip) {
    clsCDInf disc;
    ASSERT_TRUE(disc.GetInfo("V"));
    EXPECT_EQ(disc.MediaType(), kMediaCdR);
    EXPECT_EQ(disc.MediaStatus(), 0);
    EXPECT_EQ(disc.CDRWVendor(), "Taiyo Yuden Company Limited");
    EXPECT_EQ(disc.Capacity(), 359849 * 2048);
    // Inserting again with the same image path swaps in a blank CD-RW.
    drive->InsertBlank(true, image);
    ASSERT_TRUE(disc.GetInfo("V"));
    EXPECT_EQ(disc.MediaType(), kMediaCdRw);
    EXPECT_TRUE(disc.Erasable());
    EXPECT_EQ(disc.CDRWVendor(), "CMC Magnetics Corporation");
}

TEST_F(VirtualDriveRules, NoDiscAndOpenTraySense) {
    drive->RemoveDisc();
    EXPECT_FALSE(mmc::TestUnitReadyOnce("V"));
    // The qualifier tells an empty closed tray (1) apart from an open tray (2).
    EXPECT_EQ(LastSense(), (Sense{2, 0x3A, 1}));
    drive->OpenTray();
    EXPECT_FALSE(mmc::TestUnitReadyOnce("V"));
    EXPECT_EQ(LastSense(), (Sense{2, 0x3A, 2}));
    mmc::Answer a;
    EXPECT_FALSE(mmc::ReadDiscInformation("V", a, 30));
    EXPECT_TRUE(mmc::Inquiry("V", a, false, 5));  // identity needs no disc
}

TEST_F(VirtualDriveRules, UnitAttentionIsReportedOnceAndPassesInquiry) {
    drive->RaiseUnitAttention();
    mmc::Answer a;
    // INQUIRY succeeds while the attention is pending and does not clear it. The next TEST UNIT
    // READY reports it, and the one after that succeeds.
    EXPECT_TRUE(mmc::Inquiry("V", a, false, 5));
    EXPECT_FALSE(mmc::TestUnitReadyOnce("V"));
    EXPECT_EQ(LastSense(), (Sense{6, 0x28, 0}));
    EXPECT_TRUE(mmc::TestUnitReadyOnce("V"));
}

TEST_F(VirtualDriveRules, ACommandThatNeverCompletesFailsAndKeepsTheEarlierSense) {
    drive->RemoveDisc();
    // Leaves a no-disc sense as the last one recorded, so the test can see that it survives.
    mmc::TestUnitReadyOnce("V");
    // 0x51 is the opcode that ReadDiscInformation issues, as the CommandCount check below
    // confirms.
    drive->NeverComplete(0x51, 1);
    mmc::Answer a;
    EXPECT_FALSE(mmc::ReadDiscInformation("V", a, 30));
    EXPECT_EQ(LastSense(), (Sense{2, 0x3A, 1}));
    // A command that fails this way leaves the answer empty.
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(drive->CommandCount(0x51), 1);
}

TEST_F(VirtualDriveRules, UnknownCommandsAndFieldsAreRefused) {
    const std::uint8_t formatUnit[6] = {0x04};
    // Opcode 0x04 is sent raw through ExecCMD with no data buffer.
    EXPECT_FALSE(cCDROM::Instance().ExecCMD("V", formatUnit, 6, false, kDirIn, nullptr, 0, 5));
    EXPECT_EQ(LastSense(), (Sense{5, 0x20, 0}));
    mmc::Answer a;
    EXPECT_FALSE(mmc::ModeSense10("V", 0x31, a, 64, true, true));
    EXPECT_EQ(LastSense(), (Sense{5, 0x24, 0}));
    EXPECT_FALSE(mmc::SetWriteMode("V", false, false, 150, 3, 0, 1, false));  // raw is not offered
    EXPECT_EQ(LastSense(), (Sense{5, 0x26, 0}));
}

TEST_F(VirtualDriveRules, AllocationLengthsLimitAnswers) {
    mmc::Answer a;
    ASSERT_TRUE(mmc::ModeSense10("V", 0x2A, a, 12, true, true));
    EXPECT_EQ(a.size(), 12u);
    // The length field counts everything after its own two bytes: an 8-byte header plus a 48-byte
    // page minus 2 gives 54, even though only 12 bytes arrive.
    EXPECT_EQ(ByteView(a).be16(0), 8u + 48 - 2);  // the full length is still announced
    ASSERT_TRUE(mmc::GetConfiguration("V", 0, 0, a, 8));
    EXPECT_EQ(a.size(), 8u);
    EXPECT_EQ(ByteView(a).be16(6), 0x09);  // CD-R profile
}

TEST_F(VirtualDriveRules, FeaturesAreReportedOneAtATime) {
    const FeatureAnswer cdRead = QueryFeature("V", 0x1E);
    EXPECT_TRUE(cdRead.reported);
    EXPECT_EQ(cdRead.firstDataByte & 1, 1);
    // Feature 0x2B is not reported at all.
    EXPECT_FALSE(QueryFeature("V", 0x2B).reported);
}

}  // namespace
}  // namespace tavrin
