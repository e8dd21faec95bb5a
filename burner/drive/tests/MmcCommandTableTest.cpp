// Every command the burner sends, byte for byte, with its length, direction, data size and
// time-out as the drive receives them.

#include <functional>

#include "burner/drive/MmcCommands.h"
#include "burner/drive/tests/DriveTestSupport.h"

namespace tavrin {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One row of the table: a call that must send exactly one command, and the command block,
// direction, buffer length and time-out the drive must receive.
struct CommandCase {
    const char* name;
    // Runs one mmc function against drive V; its answer, if any, lands in the shared mmc::Answer.
    std::function<void()> send;
    Bytes cdb;
    bool dataIn;
    // Length of the buffer the drive sees, which may differ from the allocation length in the
    // block: a mode sense of 32 bytes arrives with 33.
    std::uint32_t bufferLength;
    std::uint32_t timeout;  // as sent: a long wait arrives as 9999 s
};

class MmcCommandTable : public testing::DriveTest {};

// Walks every row against one RecordingDrive that answers GOOD with no data, so only the outgoing
// shape is checked.
TEST_F(MmcCommandTable, EveryCommandBlock) {
    auto drive = AttachRecorder('V');
    mmc::Answer a;
    // Zero data: 2 × 2352 bytes for WRITE(10) and a 60-byte list for MODE SELECT; their contents
    // are not compared here.
    static const std::uint8_t data[2 * 2352] = {};
    static const std::uint8_t list[60] = {};
    const std::string id = "V";
    // Mode sense sets byte 1 to 0x08 when descriptors are off and adds 0x80 to the page code for
    // defaults, with the allocation length in bytes 7–8 (0x0020 = 32, 0x0200 = 512). WRITE(10)
    // puts the address in bytes 2–5 and the count in byte 8. READ TOC puts track 3 in byte 6 and
    // 804 = 0x0324 in bytes 7–8. SET CD SPEED puts the rotation in byte 1, the read speed in bytes
    // 2–3 and the write speed in 4–5 (1764 = 0x06E4).
    const CommandCase cases[] = {
        {"TEST UNIT READY", [&] { mmc::TestUnitReadyOnce(id); }, {0, 0, 0, 0, 0, 0}, true, 0, 5},
        {"load", [&] { mmc::LoadDrive(id); }, {0x1B, 0, 0, 0, 0x03, 0}, true, 0, 5},
        {"eject", [&] { mmc::UnLoadDrive(id); }, {0x1B, 0, 0, 0, 0x02, 0}, true, 0, 5},
        {"lock", [&] { mmc::LockDrive(id); }, {0x1E, 0, 0, 0, 0x01, 0}, true, 0, 5},
        {"unlock", [&] { mmc::UnLockDrive(id); }, {0x1E, 0, 0, 0, 0x00, 0}, true, 0, 5},
        {"MODE SENSE current, no descriptors",
         [&] { mmc::ModeSense10(id, 0x2A, a, 32, true, true); },
         {0x5A, 0x08, 0x2A, 0, 0, 0, 0, 0x00, 0x20, 0},
         true,
         33,
         5},
        {"MODE SENSE defaults with descriptors",
         [&] { mmc::ModeSense10(id, 0x05, a, 512, false, false); },
         {0x5A, 0x00, 0x85, 0, 0, 0, 0, 0x02, 0x00, 0},
         true,
         513,
         5},
        {"MODE SELECT",
         [&] { mmc::ModeSelect10(id, list, 60); },
         {0x55, 0x10, 0, 0, 0, 0, 0, 0x00, 0x3C, 0},
         false,
         60,
         9999},
        {"GET EVENT STATUS",
         [&] { mmc::GetEventStatus(id, 0x10, a, 8); },
         {0x4A, 0x01, 0, 0, 0x10, 0, 0, 0, 0x08, 0},
         true,
         8,
         5},
        {"READ TOC ATIP",
         [&] { mmc::ReadTOC(id, 4, true, 0, a, 28); },
         {0x43, 0x02, 0x04, 0, 0, 0, 0, 0x00, 0x1C, 0},
         true,
         28,
         5},
        {"READ TOC tracks",
         [&] { mmc::ReadTOC(id, 0, false, 3, a, 804); },
         {0x43, 0x00, 0x00, 0, 0, 0, 3, 0x03, 0x24, 0},
         true,
         804,
         5},
        {"READ DISC INFORMATION",
         [&] { mmc::ReadDiscInformation(id, a, 30); },
         {0x51, 0, 0, 0, 0, 0, 0, 0x00, 0x1E, 0},
         true,
         30,
         10},
        {"READ TRACK INFORMATION",
         [&] { mmc::ReadTrackInfo(id, 1, 2, a, 35); },
         {0x52, 0x01, 0, 0, 0, 0x02, 0, 0x00, 0x23, 0},
         true,
         35,
         5},
        {"WRITE(10)",
         [&] { mmc::Write10(id, 0x01020304, 2, data, sizeof data); },
         {0x2A, 0, 0x01, 0x02, 0x03, 0x04, 0, 0x00, 0x02, 0},
         false,
         4704,
         9999},
        {"SYNCHRONIZE CACHE", [&] { mmc::SyncCache(id); }, {0x35, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false, 0, 9999},
        {"CLOSE TRACK",
         [&] { mmc::CloseTrackSession(id, 1, 7); },
         {0x5B, 0, 0x01, 0, 0, 0x07, 0, 0, 0, 0},
         false,
         0,
         9999},
        {"CLOSE SESSION",
         [&] { mmc::CloseTrackSession(id, 2, 0); },
         {0x5B, 0, 0x02, 0, 0, 0, 0, 0, 0, 0},
         false,
         0,
         9999},
        {"READ BUFFER CAPACITY",
         [&] { mmc::ReadBufferCapacity(id, a, 11); },
         {0x5C, 0, 0, 0, 0, 0, 0, 0, 0x0B, 0},
         true,
         12,
         5},
        {"GET CONFIGURATION",
         [&] { mmc::GetConfiguration(id, 0x2B, 2, a, 15); },
         {0x46, 0x02, 0x00, 0x2B, 0, 0, 0, 0x00, 0x0F, 0},
         true,
         16,
         10},
        {"SET CD SPEED",
         [&] { mmc::SetCDSpeed(id, 65535, 1764, 1); },
         {0xBB, 0x01, 0xFF, 0xFF, 0x06, 0xE4, 0, 0, 0, 0, 0, 0},
         false,
         0,
         5},
        {"READ CAPACITY", [&] { mmc::ReadCapacityBytes(id); }, {0x25, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true, 8, 10},
        {"READ DVD STRUCTURE",
         [&] { mmc::ReadDVDStructure(id, 0, 0, 0, a, 2051); },
         {0xAD, 0, 0, 0, 0, 0, 0, 0, 0x08, 0x03, 0, 0},
         true,
         2051,
         10},
        {"INQUIRY", [&] { mmc::Inquiry(id, a, false, 10); }, {0x12, 0, 0, 0, 56, 0}, true, 57, 10},
        {"READ CD audio",
         [&] {
             // Receive buffer for two 2352-byte sectors, matching the 4704 bytes the row expects.
             std::uint8_t sectors[2 * 2352];
             mmc::ReadCdAudio(id, 0x00010203, 2, sectors);
         },
         {0xBE, 0x04, 0x00, 0x01, 0x02, 0x03, 0, 0, 0x02, 0x10, 0, 0},
         true,
         4704,
         10},
    };
    // The record is cleared before each row, so the count shows the call sent one command and no
    // extra probe.
    for (const CommandCase& c : cases) {
        drive->commands.clear();
        c.send();
        // ASSERT stops at the first row that sends a different number of commands, before front()
        // is read.
        ASSERT_EQ(drive->commands.size(), 1u) << c.name;
        const testing::RecordedCommand& sent = drive->commands.front();
        EXPECT_EQ(sent.cdb, c.cdb) << c.name;
        EXPECT_EQ(sent.dataIn, c.dataIn) << c.name;
        EXPECT_EQ(sent.bufferLength, c.bufferLength) << c.name;
        EXPECT_EQ(sent.timeoutSeconds, c.timeout) << c.name;
    }
}

// Speeds above 65535 go out as 0xFFFF in both fields, while a write speed of 0 goes out as 0.
TEST_F(MmcCommandTable, SpeedsAreClampedToSixteenBits) {
    auto drive = AttachRecorder('V');
    mmc::SetCDSpeed("V", 70000, 70000, 0);
    mmc::SetCDSpeed("V", 65535, 0, 0);
    ASSERT_EQ(drive->commands.size(), 2u);
    EXPECT_EQ(drive->commands[0].cdb[2], 0xFF);
    EXPECT_EQ(drive->commands[0].cdb[3], 0xFF);
    EXPECT_EQ(drive->commands[0].cdb[4], 0xFF);
    EXPECT_EQ(drive->commands[0].cdb[5], 0xFF);
    EXPECT_EQ(drive->commands[1].cdb[4], 0x00);
    EXPECT_EQ(drive->commands[1].cdb[5], 0x00);
}

// The answer's own length field is not trusted; only the bytes the drive delivered are kept.
TEST_F(MmcCommandTable, AnswersAreCutToWhatArrived) {
    auto drive = AttachRecorder('V');
    drive->respond = [](const ScsiCommand&, std::vector<std::uint8_t>& answer) {
        answer = {0x00, 0x20, 0x0E};  // claims 34 bytes, sends 3
        return ScsiOutcome::Good();
    };
    mmc::Answer a;
    EXPECT_TRUE(mmc::ReadDiscInformation("V", a, 30));
    // All three delivered bytes are kept, although 0x0020 claims more.
    EXPECT_EQ(a, (mmc::Answer{0x00, 0x20, 0x0E}));
    drive->respond = [](const ScsiCommand&, std::vector<std::uint8_t>&) { return ScsiOutcome::Check(5, 0x24, 0); };
    // A check condition makes the call fail and clears the answer instead of keeping the earlier
    // three bytes.
    EXPECT_FALSE(mmc::ReadDiscInformation("V", a, 30));
    EXPECT_TRUE(a.empty());
    // ReadCapacityBytes signals the same failure with -1.
    EXPECT_EQ(mmc::ReadCapacityBytes("V"), -1);
}

TEST_F(MmcCommandTable, ReadCapacityCountsBytesOfTwoKilobyteBlocks) {
    auto drive = AttachRecorder('V');
    drive->respond = [](const ScsiCommand&, std::vector<std::uint8_t>& answer) {
        answer = {0x00, 0x05, 0x7C, 0x49, 0, 0, 8, 0};  // last LBA 359 497
        return ScsiOutcome::Good();
    };
    // The value in bytes 0–3, 0x00057C49 = 359497, times 2048; bytes 4–7 hold 0x00000800.
    EXPECT_EQ(mmc::ReadCapacityBytes("V"), 359497.0 * 2048);
}

// Checks the 60-byte parameter list that SetWriteMode sends with MODE SELECT.
TEST_F(MmcCommandTable, ProbePageLayout) {
    auto drive = AttachRecorder('V');
    // The first call sends write type 2 with both leading flags true, track mode 0, data block
    // type 8 and 150. The second sends write type 1 with both flags false, track mode 4, data
    // block type 0, 0x1234 and the last flag true.
    mmc::SetWriteMode("V", true, true, 150, 2, 0, 8, false);
    mmc::SetWriteMode("V", false, false, 0x1234, 1, 4, 0, true);
    ASSERT_EQ(drive->commands.size(), 2u);
    // An 8-byte header comes first, with byte 1 holding 0x3A = 58, the list length minus two. The
    // page starts at byte 8 with code 0x05 and length 0x32 = 50.
    Bytes expected(60, 0);
    expected[1] = 0x3A;
    expected[8] = 0x05;
    expected[9] = 0x32;
    // Write type 2 sits in the low bits, with 0x10 and 0x40 added by the two leading true flags.
    expected[10] = 0x40 | 0x10 | 0x02;
    expected[11] = 0x00;
    expected[12] = 0x08;
    // 150 fits in byte 23, so byte 22 stays 0.
    expected[23] = 150;
    EXPECT_EQ(drive->commands[0].dataOut, expected);
    const Bytes& second = drive->commands[1].dataOut;
    // With both flags false, byte 10 holds only write type 1.
    EXPECT_EQ(second[10], 0x01);
    EXPECT_EQ(second[11], 0xC0);  // multi-session overrides the track mode
    // 0x1234 is stored big-endian across bytes 22–23.
    EXPECT_EQ(second[22], 0x12);
    EXPECT_EQ(second[23], 0x34);
}

}  // namespace
}  // namespace tavrin
