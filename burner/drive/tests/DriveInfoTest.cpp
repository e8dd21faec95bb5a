/*
 * Checks what the drive information and speed code reads back from drives attached under a letter.
 * The virtual writer supplies whole-drive answers, and a RecordingDrive's scripted responder
 * builds mode pages, sense data and event answers byte by byte. Each test attaches its drive
 * through the DriveTest fixture, which resets attached drives and the device system around it. It
 * then asks clsDriveInf, clsManager, the mmc speed functions or the state queries and compares the
 * result. Several tests swap the responder between calls, so one drive walks through several
 * answers in turn.
 */
#include "burner/drive/DriveState.h"
#include "burner/drive/MmcSpeeds.h"
#include "burner/drive/clsDriveInf.h"
#include "burner/drive/clsManager.h"
#include "burner/drive/tests/DriveTestSupport.h"
#include "burner/drive/virtual/VirtualDrive.h"

namespace tavrin {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Fixture adding a helper that puts a VirtualDrive under letter V; the base DriveTest detaches it
// again in TearDown.
class DriveInfo : public testing::DriveTest {
protected:
    // Options default to VirtualDriveOptions{}, so tests set only the features they switch off;
    // the returned pointer lets them change the disc and tray later.
    std::shared_ptr<VirtualDrive> Attach(VirtualDriveOptions options = {}) {
        auto drive = std::make_shared<VirtualDrive>(options);
        AttachDrive('V', drive);
        return drive;
    }
};

TEST_F(DriveInfo, VirtualWriterLooksLikeARealOne) {
    auto drive = Attach();
    // A blank disc makes DiscPresent true; the cue path lies in the temp folder and is never read
    // here.
    drive->InsertBlank(false, ::testing::TempDir() + "/unused.cue");
    clsDriveInf info;
    ASSERT_TRUE(info.GetInfo("V"));
    // Identification strings keep their trailing spaces, padded to 8, 16 and 4 characters.
    EXPECT_EQ(info.vendor, "QUORVEX ");
    EXPECT_EQ(info.product, "VIRTUAL CD-RW   ");
    EXPECT_EQ(info.revision, "1.0 ");
    EXPECT_EQ(info.HostAdapter, kInProcessHost);
    EXPECT_TRUE(info.DiscPresent);
    EXPECT_TRUE(info.DriveClosed);
    EXPECT_FALSE(info.DriveLocked);
    EXPECT_EQ(info.IdleTimer100MS, 50);
    EXPECT_EQ(info.StandbyTimer100MS, 3000);
    EXPECT_EQ(info.SpinDownTimerMS, 16000);
    EXPECT_TRUE(info.AnalogAudioPlayback);
    EXPECT_TRUE(info.JitterEffectCorrection);
    EXPECT_TRUE(info.Lockable);
    EXPECT_EQ(info.BufferSizeKB, 2048);
    EXPECT_EQ(info.LoadingMechanism, 1);
    EXPECT_EQ(info.PhysicalInterface, 0);
    // Both maxima equal the top of the speed lists checked in WriteSpeedsFromDescriptors.
    EXPECT_EQ(info.ReadSpeedMax, 7056);
    EXPECT_EQ(info.WriteSpeedMax, 7056);
    const std::uint32_t write = info.WriteCapabilities;
    // Each bit is shifted into a mask and tested on its own; the streamed bit number tells which
    // one failed.
    for (int bit : {kWriteCdR, kWriteCdRw, kWriteTestWrite, kWriteUnderrunProtection, kWriteTrackAtOnce,
                    kWriteTrackAtOnceTest, kWriteSessionAtOnce, kWriteSessionAtOnceTest})
        EXPECT_TRUE(write & (1u << bit)) << bit;
    // Raw modes and DVD writing stay off for this drive.
    for (int bit : {kWriteRaw1, kWriteRaw1Test, kWriteRaw3, kWriteRaw3Test, kWriteDvdR, kWriteDvdPlusR})
        EXPECT_FALSE(write & (1u << bit)) << bit;
    const std::uint32_t read = info.ReadCapabilities;
    for (int bit : {kReadCdR, kReadCdRw, kReadCdDa, kReadC2Pointers, kReadIsrc, kReadCdText, kReadMultiSession})
        EXPECT_TRUE(read & (1u << bit)) << bit;
    EXPECT_FALSE(read & (1u << kReadDvdPlusR));
}

TEST_F(DriveInfo, ProbesLeaveTheWriteParametersAsTheyWere) {
    auto drive = Attach();
    // The page is copied before GetInfo, so any change its probing leaves behind shows as an
    // inequality.
    const auto before = drive->WriteParametersPage();
    clsDriveInf info;
    ASSERT_TRUE(info.GetInfo("V"));
    EXPECT_EQ(drive->WriteParametersPage(), before);
}

TEST_F(DriveInfo, ATrackAtOnceOnlyDriveShowsJustItsProbeBits) {
    VirtualDriveOptions options;
    options.sessionAtOnce = false;
    auto drive = Attach(options);
    clsDriveInf info;
    ASSERT_TRUE(info.GetInfo("V"));
    // Masks the eight bits from kWriteTrackAtOnce upward; with session-at-once off, only the
    // track-at-once bit and its test-write bit may remain.
    const std::uint32_t probeBits = info.WriteCapabilities & (0xFFu << kWriteTrackAtOnce);
    EXPECT_EQ(probeBits, (1u << kWriteTrackAtOnce) | (1u << kWriteTrackAtOnceTest));
}

TEST_F(DriveInfo, WriteSpeedsFromDescriptors) {
    Attach();
    std::vector<std::uint16_t> mmcList;
    ASSERT_TRUE(mmc::GetWriteSpeeds("V", mmcList));
    // The raw list carries bit 15 on its first entry (7056 + 32768 = 39824); the clsDriveInf list
    // has the same speeds with that bit removed.
    EXPECT_EQ(mmcList, (std::vector<std::uint16_t>{7056 + 32768, 5645, 4234, 2822, 7056}));
    EXPECT_EQ(clsDriveInf().GetWriteSpeeds("V"), (std::vector<std::uint16_t>{7056, 5645, 4234, 2822, 7056}));
}

TEST_F(DriveInfo, WriteAndReadSpeedsWithoutDescriptors) {
    VirtualDriveOptions options;
    options.speedDescriptors = false;
    Attach(options);
    // Without descriptors both lists become multiples of 708 up to the drive's maximum, and 7056
    // closes the ladder in place of 708 × 10 = 7080.
    const std::vector<std::uint16_t> ladder = {708, 1416, 2124, 2832, 3540, 4248, 4956, 5664, 6372, 7056};
    EXPECT_EQ(clsDriveInf().GetWriteSpeeds("V"), ladder);
    EXPECT_EQ(clsDriveInf().GetReadSpeeds("V"), ladder);
}

TEST_F(DriveInfo, SpeedListsOfSlowAndSilentDrives) {
    // Four times 176 gives no step at all; nine times gives one step of 708.
    EXPECT_TRUE(mmc::SpeedLadder(176 * 4).empty());
    EXPECT_EQ(mmc::SpeedLadder(176 * 9), (std::vector<std::uint16_t>{708}));
    auto drive = AttachRecorder('S');
    std::vector<std::uint16_t> speeds;
    drive->respond = [](const ScsiCommand&, Bytes& out) {
        Bytes page(32, 0);
        page[0] = 0x2A;
        // Byte 1 is the page length, 30 bytes after the page's first two; bytes 18–19 hold the
        // maximum, here 150.
        page[1] = 30;
        page[18] = 0;
        page[19] = 150;  // below 1×
        out = testing::ModeAnswer(page);
        return ScsiOutcome::Good();
    };
    ASSERT_TRUE(mmc::GetWriteSpeeds("S", speeds));
    // A maximum below 1× yields a one-entry list holding 0, and the call still succeeds.
    EXPECT_EQ(speeds, std::vector<std::uint16_t>{0});
    drive->respond = [](const ScsiCommand&, Bytes&) { return ScsiOutcome::Check(5, 0x24, 0); };
    // A refused mode sense makes the call fail and leaves the list empty rather than holding the
    // previous result.
    EXPECT_FALSE(mmc::GetWriteSpeeds("S", speeds));
    EXPECT_TRUE(speeds.empty());
}

TEST_F(DriveInfo, DescriptorCountBeyondTheAnswerIsLimited) {
    auto drive = AttachRecorder('S');
    drive->respond = [](const ScsiCommand&, Bytes& out) {
        Bytes page(36, 0);
        page[0] = 0x2A;
        page[1] = 34;
        // Bytes 18–19 give 0x00E0 = 224.
        page[19] = 0xE0;
        page[31] = 200;  // claims 200 descriptors, one arrives
        page[34] = 0x0B;
        page[35] = 0x06;
        out = testing::ModeAnswer(page);
        return ScsiOutcome::Good();
    };
    std::vector<std::uint16_t> speeds;
    ASSERT_TRUE(mmc::GetWriteSpeeds("S", speeds));
    // Only the descriptor that fits in the 36 bytes is read, 0x0B06 = 2822 from bytes 34–35,
    // followed by 224 from bytes 18–19; counting all 200 would run far past the answer.
    EXPECT_EQ(speeds, (std::vector<std::uint16_t>{2822, 224}));
}

TEST_F(DriveInfo, SpeedSettingSendsTheRotationTheDriveReports) {
    auto drive = Attach();
    clsManager manager;
    // Read 8000 and write 2822 both go to the virtual drive, which keeps the write speed as asked.
    ASSERT_TRUE(manager.SetCDRomSpeed("V", 8000, 2822));
    EXPECT_EQ(drive->CurrentWriteSpeed(), 2822);
    EXPECT_EQ(drive->CurrentReadSpeed(), 7056);  // above the maximum: the maximum
    // Replaces the virtual drive under V with a recorder so the SET CD SPEED block itself can be
    // checked.
    auto recorder = AttachRecorder('V');
    recorder->respond = [](const ScsiCommand& c, Bytes& out) {
        // Only mode sense (0x5A) gets the capabilities page; every other command, SET CD SPEED
        // included, just succeeds.
        if (c.cdb[0] != 0x5A) return ScsiOutcome::Good();
        Bytes page(36, 0);
        page[0] = 0x2A;
        page[1] = 34;
        // Maximum 0x1B90 = 7056 in bytes 18–19, and one descriptor in bytes 32–35 with the same
        // speed.
        page[18] = 0x1B;
        page[19] = 0x90;
        page[31] = 1;
        page[33] = 1;  // constant angular velocity
        page[34] = 0x1B;
        page[35] = 0x90;
        out = testing::ModeAnswer(page);
        return ScsiOutcome::Good();
    };
    ASSERT_TRUE(manager.SetCDRomSpeed("V", 65535, 7056));
    // Byte 1 carries the descriptor's rotation value 1, bytes 2–3 the read speed 65535 and bytes
    // 4–5 the write speed 7056.
    EXPECT_EQ(recorder->commands.back().cdb, (Bytes{0xBB, 1, 0xFF, 0xFF, 0x1B, 0x90, 0, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(manager.SetCDRomSpeed("V", 65535, 1764));
    // 1764 matches no descriptor, so byte 1 stays 0.
    EXPECT_EQ(recorder->commands.back().cdb[1], 0);
}

TEST_F(DriveInfo, TrayDiscAndLockStates) {
    auto drive = Attach();
    // With the tray open, no disc is reported and GetInfo sees the drive as not closed.
    drive->OpenTray();
    EXPECT_TRUE(IsTrayOpen("V"));
    EXPECT_FALSE(IsDiscPresent("V"));
    clsDriveInf info;
    ASSERT_TRUE(info.GetInfo("V"));
    EXPECT_FALSE(info.DriveClosed);
    // Removing the disc also leaves the tray closed, as the next check shows.
    drive->RemoveDisc();
    EXPECT_FALSE(IsTrayOpen("V"));
    drive->InsertFinishedDisc();
    EXPECT_TRUE(IsDiscPresent("V"));
    clsManager manager;
    EXPECT_TRUE(manager.LockDrive("V"));
    EXPECT_TRUE(IsDriveLocked("V"));
    EXPECT_TRUE(drive->Locked());
    // Ejecting a locked drive fails, and cCDROM reports the drive's last additional sense code,
    // 0x53.
    EXPECT_FALSE(manager.UnLoadDrive("V"));  // removal prevented
    EXPECT_EQ(cCDROM::Instance().LastASC(), 0x53);
    EXPECT_TRUE(manager.UnLockDrive("V"));
    // Once unlocked, eject opens the tray and load closes it again.
    EXPECT_TRUE(manager.UnLoadDrive("V"));
    EXPECT_TRUE(IsTrayOpen("V"));
    EXPECT_TRUE(manager.LoadDrive("V"));
    EXPECT_FALSE(IsTrayOpen("V"));
}

TEST_F(DriveInfo, TrayStateFromSenseAndEvents) {
    auto drive = AttachRecorder('S');
    // Event answer whose byte 5 is the media status; it starts at 0x01 and the test changes it
    // between calls.
    Bytes event = {0, 6, 4, 0x10, 0, 0x01, 0, 0};
    drive->respond = [&](const ScsiCommand& c, Bytes& out) {
        // TEST UNIT READY (0x00) always reports 3A/00, so the tray answer comes from the event
        // bytes.
        if (c.cdb[0] == 0x00) return ScsiOutcome::Check(2, 0x3A, 0);
        out = event;
        return ScsiOutcome::Good();
    };
    EXPECT_TRUE(IsTrayOpen("S"));
    event[5] = 0x00;
    EXPECT_FALSE(IsTrayOpen("S"));
    // Four header bytes with no event after them.
    event = {0, 0, 0, 0};
    EXPECT_TRUE(IsTrayOpen("S"));  // no event data: open
    // Every command now fails with 05/24.
    drive->respond = [](const ScsiCommand&, Bytes&) { return ScsiOutcome::Check(5, 0x24, 0); };
    EXPECT_TRUE(IsDriveLocked("S"));  // cannot say: locked
    EXPECT_FALSE(IsTrayOpen("S"));    // other sense: not open
}

TEST_F(DriveInfo, TrayStateOfEveryMediumNotPresentQualifier) {
    // The media event's byte 5: 0x01 door or tray open, 0x02 media present.
    const struct {
        // Qualifier of the 3A sense returned by TEST UNIT READY.
        std::uint8_t ascq;
        int eventStatus;  // -1: the drive refuses the event request
        // Expected IsTrayOpen result.
        bool open;
    } cases[] = {
        {0x01, 0x01, false}, {0x02, 0x00, true}, {0x00, 0x01, true},  {0x00, 0x02, false},
        {0x00, 0x03, true},  {0x00, -1, true},   {0x03, 0x01, false},
    };
    auto drive = AttachRecorder('S');
    // Qualifier 01 gives closed and 02 gives open whatever the event says, and 03 gives closed.
    // With qualifier 00 the event decides: 0x01 set means open, 0x02 alone means closed, and a
    // refused request means open.
    for (const auto& c : cases) {
        // Captures c by reference; the responder is replaced on each pass before the call that
        // uses it.
        drive->respond = [&](const ScsiCommand& command, Bytes& out) {
            if (command.cdb[0] == 0x00) return ScsiOutcome::Check(2, 0x3A, c.ascq);
            if (c.eventStatus < 0) return ScsiOutcome::Check(5, 0x20, 0);
            out = {0, 6, 4, 0x10, 0, std::uint8_t(c.eventStatus), 0, 0};
            return ScsiOutcome::Good();
        };
        EXPECT_EQ(IsTrayOpen("S"), c.open) << int(c.ascq) << " " << c.eventStatus;
    }
}

TEST_F(DriveInfo, DiscPresenceFallsBackToTheReadyTestWithoutEventData) {
    auto drive = AttachRecorder('S');
    bool ready = true;
    drive->respond = [&](const ScsiCommand& c, Bytes& out) {
        if (c.cdb[0] == 0x4A) {
            // Zero length in bytes 0–1, so presence has to come from TEST UNIT READY.
            out = {0, 0, 0x80, 0x10};  // no event data
            return ScsiOutcome::Good();
        }
        // Every other command follows the ready flag, failing with 02/3A/01 once it is cleared.
        return ready ? ScsiOutcome::Good() : ScsiOutcome::Check(2, 0x3A, 1);
    };
    EXPECT_TRUE(IsDiscPresent("S"));
    ready = false;
    EXPECT_FALSE(IsDiscPresent("S"));
}

TEST_F(DriveInfo, PhysicalInterfaceFallsBackToInquiry) {
    auto drive = AttachRecorder('S');
    std::uint32_t standard = 8;
    drive->respond = [&](const ScsiCommand& c, Bytes& out) {
        // Every answer is 16 zero bytes; only GET CONFIGURATION (0x46) gets the standard in byte
        // 15.
        out.assign(16, 0);
        if (c.cdb[0] == 0x46) out[15] = static_cast<std::uint8_t>(standard);
        return ScsiOutcome::Good();
    };
    // Standard 8 maps to 3 and 7 to 1, straight from the configuration answer.
    EXPECT_EQ(PhysicalInterfaceOf("S"), 3);
    standard = 7;
    EXPECT_EQ(PhysicalInterfaceOf("S"), 1);
    standard = 5;
    EXPECT_EQ(PhysicalInterfaceOf("S"), 1);  // INQUIRY byte 5 is 0: ATAPI
    drive->respond = [&](const ScsiCommand&, Bytes& out) {
        out.assign(16, 0x01);
        return ScsiOutcome::Good();
    };
    // With all sixteen bytes 0x01 in every answer, the result is 4.
    EXPECT_EQ(PhysicalInterfaceOf("S"), 4);
}

TEST_F(DriveInfo, UnknownIdentifierIsNoDrive) {
    clsDriveInf info;
    // No drive is attached under Q, so GetInfo fails.
    EXPECT_FALSE(info.GetInfo("Q"));
}

}  // namespace
}  // namespace tavrin
