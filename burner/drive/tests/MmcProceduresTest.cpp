// The ready test, the block writer's buffer wait and their retry rules, against the virtual
// writer with injected faults.

#include "burner/drive/MmcCommands.h"
#include "burner/drive/clsWriterParams.h"
#include "burner/drive/tests/DriveTestSupport.h"
#include "burner/drive/virtual/VirtualDrive.h"

namespace tavrin {
namespace {

// Fixture giving each test a VirtualDrive under V and its own temp folder for disc files.
class MmcProcedures : public testing::DriveTest {
protected:
    void SetUp() override {
        // Base SetUp runs first so the fake device system and the sleep recorder are in place
        // before the drive is attached.
        DriveTest::SetUp();
        folder = testing::FreshTestFolder("tavrin-mmc-");
        drive = std::make_shared<VirtualDrive>();
        AttachDrive('V', drive);
    }
    void TearDown() override {
        // Base TearDown detaches the drive before the folder holding its disc file is removed.
        DriveTest::TearDown();
        std::filesystem::remove_all(folder);
    }
    // A blank disc set up for track-at-once audio, as a burn leaves it before the first write.
    void PrepareAudioWrite() {
        // The cue file goes into the test's own folder so tests running in parallel never share
        // it.
        drive->InsertBlank(false, (folder / "disc.cue").string());
        clsWriterParams page;
        ASSERT_TRUE(page.GetData("V"));
        // GetData fetches the page and ExtractData fills the fields from it; only then are write
        // type, track mode and data block type changed and sent back.
        page.ExtractData();
        page.WriteType = 1;
        page.TrackMode = 0;
        page.DataBlockType = 0;
        ASSERT_TRUE(page.SendData("V"));
    }
    std::shared_ptr<VirtualDrive> drive;
    std::filesystem::path folder;
    // Twenty 2352-byte sectors of 0x11, the size each WriteBlocks call here passes.
    std::vector<std::uint8_t> sectors = std::vector<std::uint8_t>(20 * 2352, 0x11);
};

TEST_F(MmcProcedures, NoDiscStopsAtOnce) {
    drive->RemoveDisc();
    // No disc (3A) ends the ready test after one command, with no sleep.
    EXPECT_FALSE(mmc::TestUnitReady("V"));
    EXPECT_EQ(drive->CommandCount(0x00), 1);
    EXPECT_TRUE(sleeps.empty());
}

TEST_F(MmcProcedures, BecomingReadyFiveTimesSucceedsAfterAboutFiveSeconds) {
    drive->InsertFinishedDisc();
    // Five not-ready answers and then ready: six commands and five one-second waits.
    drive->BecomeReadyAfter(5);
    EXPECT_TRUE(mmc::TestUnitReady("V"));
    EXPECT_EQ(drive->CommandCount(0x00), 6);
    EXPECT_EQ(TotalSleep(), 5000u);
}

TEST_F(MmcProcedures, ADriveThatStaysBusyGetsOneLastTryAfterTheRetries) {
    drive->InsertFinishedDisc();
    // Never ready: six tries with five one-second waits, then a seventh try without a wait, so 7
    // commands and still 5000 ms.
    drive->BecomeReadyAfter(100);
    EXPECT_FALSE(mmc::TestUnitReady("V"));
    EXPECT_EQ(drive->CommandCount(0x00), 7);
    EXPECT_EQ(TotalSleep(), 5000u);
}

TEST_F(MmcProcedures, AChangedMediumIsRetriedOtherFailuresAreNot) {
    drive->InsertFinishedDisc();
    // A unit attention is retried after one second, and the next try succeeds.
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
    // The one WRITE(10) covering all twenty sectors is refused with a medium write error, and the
    // writer gives up without asking for the buffer capacity (0x5C).
    drive->FailWriteAt(5);
    EXPECT_FALSE(mmc::WriteBlocks("V", 0, 20, sectors.data(), 20 * 2352));
    EXPECT_EQ(drive->CommandCount(0x2A), 1);
    EXPECT_EQ(drive->CommandCount(0x5C), 0);
    // cCDROM keeps sense key 3 from that failure.
    EXPECT_EQ(cCDROM::Instance().LastSK(), 3);
}

TEST_F(MmcProcedures, AFullBufferIsWaitedOutTwentyTimes) {
    PrepareAudioWrite();
    int pumped = 0;
    // Counts calls of the message pump, which runs during each wait.
    SetMessagePump([&] { ++pumped; });
    // Twenty refusals while the buffer holds data: twenty 50 ms waits, then a twenty-first write
    // that succeeds and moves the next writable address to 20.
    drive->FillBuffer(20);
    EXPECT_TRUE(mmc::WriteBlocks("V", 0, 20, sectors.data(), 20 * 2352));
    EXPECT_EQ(drive->CommandCount(0x2A), 21);
    EXPECT_EQ(sleeps, std::vector<unsigned>(20, 50));
    EXPECT_GE(pumped, 20);  // once per wait at least; long commands may pump too
    EXPECT_EQ(drive->Disc()->NextWritable(), 20);
}

TEST_F(MmcProcedures, ABufferThatStaysFullFailsAfterTwentyRetries) {
    PrepareAudioWrite();
    // One refusal more than the writer waits out: 21 writes, then failure with nothing written.
    drive->FillBuffer(21);
    EXPECT_FALSE(mmc::WriteBlocks("V", 0, 20, sectors.data(), 20 * 2352));
    EXPECT_EQ(drive->CommandCount(0x2A), 21);
    EXPECT_EQ(drive->Disc()->NextWritable(), 0);
}

TEST_F(MmcProcedures, ARefusalWithAnEmptyBufferIsNotWaitedFor) {
    PrepareAudioWrite();
    EXPECT_FALSE(mmc::WriteBlocks("V", 100, 20, sectors.data(), 20 * 2352));  // not the writable address
    // The capacity query (0x5C) shows an empty buffer, so the writer fails without a wait.
    EXPECT_EQ(drive->CommandCount(0x2A), 1);
    EXPECT_EQ(drive->CommandCount(0x5C), 1);
    EXPECT_TRUE(sleeps.empty());
}

using SenseRules = testing::DriveTest;

// Which sense data the ready test retries: ASC 3Ah stops at once whatever the key, 04h/01h is
// retried whatever the key, 28h only as a unit attention; every other neighbour is not.
TEST_F(SenseRules, ReadyTestRetriesOnlyTheSenseThatPassesByItself) {
    // Sense key, additional sense code and qualifier returned for every command, and whether the
    // ready test retries them.
    const struct {
        std::uint8_t sk, asc, ascq;
        bool retried;
    } cases[] = {
        {0x2, 0x3A, 0x00, false}, {0x6, 0x3A, 0x01, false}, {0x2, 0x04, 0x01, true},  {0x6, 0x04, 0x01, true},
        {0x2, 0x04, 0x00, false}, {0x2, 0x04, 0x02, false}, {0x2, 0x04, 0x08, false}, {0x6, 0x28, 0x00, true},
        {0x6, 0x28, 0x01, true},  {0x2, 0x28, 0x00, false}, {0x5, 0x28, 0x00, false}, {0x6, 0x29, 0x00, false},
        {0x6, 0x27, 0x00, false}, {0x2, 0x05, 0x01, false},
    };
    // A fresh recorder and an empty sleep record for each row keep the counts from mixing.
    for (const auto& c : cases) {
        DetachAllDrives();
        sleeps.clear();
        auto drive = AttachRecorder('R');
        drive->respond = [&](const ScsiCommand&, std::vector<std::uint8_t>&) {
            return ScsiOutcome::Check(c.sk, c.asc, c.ascq);
        };
        const std::string sense = std::to_string(c.sk) + "/" + std::to_string(c.asc) + "/" + std::to_string(c.ascq);
        EXPECT_FALSE(mmc::TestUnitReady("R")) << sense;
        // Retried sense runs the full 7 tries with 5000 ms of waits; any other stops after one
        // try.
        EXPECT_EQ(drive->commands.size(), c.retried ? 7u : 1u) << sense;
        EXPECT_EQ(TotalSleep(), c.retried ? 5000u : 0u) << sense;
    }
}

// The block writer's decision after a refused WRITE(10): a medium write error (03h/0Ch) ends
// it at once; anything else waits while the drive's buffer holds data (free below total).
TEST_F(SenseRules, BlockWriterWaitsOnlyForABufferThatHoldsData) {
    // Sense of the refused write, the buffer sizes the capacity query reports, whether that query
    // succeeds, and the number of writes expected.
    const struct {
        const char* what;
        std::uint8_t sk, asc;
        std::uint32_t total, free;
        bool capacityAnswered;
        std::size_t writes;
    } cases[] = {
        {"medium write error", 0x3, 0x0C, 1000, 500, true, 1},
        {"write error as hardware error", 0x4, 0x0C, 1000, 500, true, 21},
        {"other medium error", 0x3, 0x0D, 1000, 500, true, 21},
        {"buffer empty", 0x2, 0x04, 1000, 1000, true, 1},
        {"one byte held", 0x2, 0x04, 1000, 999, true, 21},
        {"buffer full", 0x2, 0x04, 1000, 0, true, 21},
        {"more free than total", 0x2, 0x04, 1000, 1001, true, 1},
        {"no buffer", 0x2, 0x04, 0, 0, true, 1},
        {"capacity refused", 0x2, 0x04, 1000, 500, false, 1},
    };
    const std::vector<std::uint8_t> sectors(20 * 2352, 0x11);
    for (const auto& c : cases) {
        DetachAllDrives();
        sleeps.clear();
        auto drive = AttachRecorder('R');
        std::size_t writes = 0;
        drive->respond = [&](const ScsiCommand& command, std::vector<std::uint8_t>& answer) {
            if (command.cdb[0] == 0x2A) {
                ++writes;
                return ScsiOutcome::Check(c.sk, c.asc, 0x00);
            }
            if (command.cdb[0] != 0x5C) return ScsiOutcome::Good();
            if (!c.capacityAnswered) return ScsiOutcome::Check(0x5, 0x20, 0x00);
            // Capacity answer: a 4-byte header, then total and free as 4-byte big-endian values,
            // 12 bytes in all; 1000, for example, becomes 00 00 03 E8.
            answer = {0, 10, 0, 0};
            for (std::uint32_t v : {c.total, c.free})
                for (int shift = 24; shift >= 0; shift -= 8) answer.push_back(std::uint8_t(v >> shift));
            return ScsiOutcome::Good(12);
        };
        // Every write is refused, so every row ends in failure; only the number of tries differs.
        EXPECT_FALSE(mmc::WriteBlocks("R", 0, 20, sectors.data(), 20 * 2352)) << c.what;
        EXPECT_EQ(writes, c.writes) << c.what;
        // 21 writes mean 20 waits of 50 ms, and a single write means none.
        EXPECT_EQ(sleeps, std::vector<unsigned>(c.writes - 1, 50)) << c.what;
    }
}

}  // namespace
}  // namespace tavrin
