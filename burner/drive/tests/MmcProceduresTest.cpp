// The ready test, the block writer's buffer wait and their retry rules, against the virtual
// writer with injected faults.

#include "burner/drive/MmcCommands.h"
#include "burner/drive/clsWriterParams.h"
#include "burner/drive/tests/DriveTestSupport.h"
#include "burner/drive/virtual/VirtualDrive.h"

namespace tavrin {
namespace {

class MmcProcedures : public testing::DriveTest {
protected:
    void SetUp() override {
        DriveTest::SetUp();
        folder = testing::FreshTestFolder("tavrin-mmc-");
        drive = std::make_shared<VirtualDrive>();
        AttachDrive('V', drive);
    }
    void TearDown() override {
        DriveTest::TearDown();
        std::filesystem::remove_all(folder);
    }
    // A blank disc set up for track-at-once audio, as a burn leaves it before the first write.
    void PrepareAudioWrite() {
        drive->InsertBlank(false, (folder / "disc.cue").string());
        clsWriterParams page;
        ASSERT_TRUE(page.GetData("V"));
        page.ExtractData();
        page.WriteType = 1;
        page.TrackMode = 0;
        page.DataBlockType = 0;
        ASSERT_TRUE(page.SendData("V"));
    }
    std::shared_ptr<VirtualDrive> drive;
    std::filesystem::path folder;
    std::vector<std::uint8_t> sectors = std::vector<std::uint8_t>(20 * 2352, 0x11);
};

TEST_F(MmcProcedures, NoDiscStopsAtOnce) {
    drive->RemoveDisc();
    EXPECT_FALSE(mmc::TestUnitReady("V"));
    EXPECT_EQ(drive->CommandCount(0x00), 1);
    EXPECT_TRUE(sleeps.empty());
}

TEST_F(MmcProcedures, BecomingReadyFiveTimesSucceedsAfterAboutFiveSeconds) {
    drive->InsertFinishedDisc();
    drive->BecomeReadyAfter(5);
    EXPECT_TRUE(mmc::TestUnitReady("V"));
    EXPECT_EQ(drive->CommandCount(0x00), 6);
    EXPECT_EQ(TotalSleep(), 5000u);
}

TEST_F(MmcProcedures, ADriveThatStaysBusyGetsOneLastTryAfterTheRetries) {
    drive->InsertFinishedDisc();
    drive->BecomeReadyAfter(100);
    EXPECT_FALSE(mmc::TestUnitReady("V"));
    EXPECT_EQ(drive->CommandCount(0x00), 7);
    EXPECT_EQ(TotalSleep(), 5000u);
}

TEST_F(MmcProcedures, AChangedMediumIsRetriedOtherFailuresAreNot) {
    drive->InsertFinishedDisc();
    drive->RaiseUnitAttention();
    EXPECT_TRUE(mmc::TestUnitReady("V"));
    EXPECT_EQ(TotalSleep(), 1000u);
    sleeps.clear();
    drive->SetNotReady(true);  // 04/00: not a state that passes by itself
    EXPECT_FALSE(mmc::TestUnitReady("V"));
    EXPECT_TRUE(sleeps.empty());
}

TEST_F(MmcProcedures, MediumWriteErrorIsNotRetried) {
    PrepareAudioWrite();
    drive->FailWriteAt(5);
    EXPECT_FALSE(mmc::WriteBlocks("V", 0, 20, sectors.data(), 20 * 2352));
    EXPECT_EQ(drive->CommandCount(0x2A), 1);
    EXPECT_EQ(drive->CommandCount(0x5C), 0);
    EXPECT_EQ(cCDROM::Instance().LastSK(), 3);
}

TEST_F(MmcProcedures, AFullBufferIsWaitedOutTwentyTimes) {
    PrepareAudioWrite();
    int pumped = 0;
    SetMessagePump([&] { ++pumped; });
    drive->FillBuffer(20);
    EXPECT_TRUE(mmc::WriteBlocks("V", 0, 20, sectors.data(), 20 * 2352));
    EXPECT_EQ(drive->CommandCount(0x2A), 21);
    EXPECT_EQ(sleeps, std::vector<unsigned>(20, 50));
    EXPECT_GE(pumped, 20);  // once per wait at least; long commands may pump too
    EXPECT_EQ(drive->Disc()->NextWritable(), 20);
}

TEST_F(MmcProcedures, ABufferThatStaysFullFailsAfterTwentyRetries) {
    PrepareAudioWrite();
    drive->FillBuffer(21);
    EXPECT_FALSE(mmc::WriteBlocks("V", 0, 20, sectors.data(), 20 * 2352));
    EXPECT_EQ(drive->CommandCount(0x2A), 21);
    EXPECT_EQ(drive->Disc()->NextWritable(), 0);
}

TEST_F(MmcProcedures, ARefusalWithAnEmptyBufferIsNotWaitedFor) {
    PrepareAudioWrite();
    EXPECT_FALSE(mmc::WriteBlocks("V", 100, 20, sectors.data(), 20 * 2352));  // not the writable address
    EXPECT_EQ(drive->CommandCount(0x2A), 1);
    EXPECT_EQ(drive->CommandCount(0x5C), 1);
    EXPECT_TRUE(sleeps.empty());
}

}  // namespace
}  // namespace tavrin
