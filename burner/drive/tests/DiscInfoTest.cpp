/*
 * Runs the disc information readers against a scripted drive. It covers media type detection from
 * disc information, ATIP, DVD book type and current profile, the ATIP manufacturer lookup, the
 * whole clsCDInf record, and what failed or not-ready answers leave behind. Each test sets only
 * the answers it needs, and every other command is refused, which drives the readers into their
 * fallbacks.
 */
#include <map>

#include "burner/drive/DiscInfo.h"
#include "burner/drive/clsCDInf.h"
#include "burner/drive/tests/DriveTestSupport.h"

namespace tavrin {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A drive whose answers are set per command: READ DISC INFORMATION, ATIP, DVD structure,
// configuration, capacity. A missing answer is refused with 05/24/00.
class ScriptedDisc : public testing::DriveTest {
protected:
    void SetUp() override {
        DriveTest::SetUp();
        drive = AttachRecorder('V');
        drive->respond = [this](const ScsiCommand& c, Bytes& out) {
            const auto it = answers.find(Key(c.cdb));
            if (it == answers.end()) return ScsiOutcome::Check(5, 0x24, 0);
            out = it->second;
            return ScsiOutcome::Good();
        };
        // Opcode 0x00 answers good with no data, so the drive reports ready.
        answers[0x00] = {};  // ready
    }
    // Opcode 0x43 carries a format in cdb[2], so its answers are keyed as 0x4300 | format (0x4304
    // for ATIP). Every other command is keyed by its opcode alone.
    static int Key(const std::uint8_t* cdb) { return cdb[0] == 0x43 ? 0x4300 | cdb[2] : cdb[0]; }
    void DiscInformation(std::uint8_t statusByte, std::uint8_t discType = 0, bool noLeadOut = false) {
        Bytes d(34, 0);
        d[1] = 32;
        d[2] = statusByte;
        d[4] = 1;
        d[6] = 3;
        d[8] = discType;
        if (noLeadOut) d[21] = d[22] = d[23] = 0xFF;
        answers[0x51] = d;
    }
    void Atip(std::uint8_t m, std::uint8_t s, std::uint8_t f, bool rewritable = false) {
        Bytes a(28, 0);
        a[1] = 26;
        a[6] = static_cast<std::uint8_t>(0x80 | (rewritable ? 0x40 : 0));
        a[8] = m;
        a[9] = s;
        a[10] = f;
        // The lead-out 79:59:74 is sector 359849, which the expected capacity in RecordOfABlankCdR
        // is built from.
        a[12] = 79;
        a[13] = 59;
        a[14] = 74;
        answers[0x4304] = a;
    }
    void DvdBookType(std::uint8_t bookType) {
        Bytes d(2052, 0);
        d[0] = 0x08;
        d[1] = 0x02;
        // The book type sits in the high nibble of byte 4. The length field 0x0802 is 2050, which
        // is the answer size minus its two length bytes.
        d[4] = static_cast<std::uint8_t>(bookType << 4);
        answers[0xAD] = d;
    }
    std::shared_ptr<testing::RecordingDrive> drive;
    std::map<int, Bytes> answers;
};

TEST_F(ScriptedDisc, MediaTypes) {
    DiscInformation(0x0E, 0, true);  // complete, no ATIP, lead-out FF FF FF: pressed
    EXPECT_EQ(GetDiscMediaType("V"), kMediaCdRom);
    DiscInformation(0x0E);
    EXPECT_EQ(GetDiscMediaType("V"), kMediaUnknown);
    Atip(97, 24, 7);
    EXPECT_EQ(GetDiscMediaType("V"), kMediaCdR);
    Atip(97, 26, 60, true);
    EXPECT_EQ(GetDiscMediaType("V"), kMediaCdRw);
    // An ATIP whose lead-in is FF:FF:FF is taken as pressed media, not as a recordable disc.
    Atip(0xFF, 0xFF, 0xFF);
    EXPECT_EQ(GetDiscMediaType("V"), kMediaCdRom);
}

TEST_F(ScriptedDisc, DvdBookTypesAndProfiles) {
    DiscInformation(0x0E, 0, true);
    const std::pair<std::uint8_t, int> books[] = {{0, kMediaDvdRom}, {1, kMediaDvdRam},    {2, kMediaDvdR},
                                                  {3, kMediaDvdRw},  {9, kMediaDvdPlusRw}, {10, kMediaDvdPlusR}};
    for (auto [book, type] : books) {
        DvdBookType(book);
        EXPECT_EQ(GetDiscMediaType("V"), type) << int(book);
    }
    // An unknown book type falls back to the current profile.
    DvdBookType(7);
    Bytes config(16, 0);
    config[7] = 0x14;
    answers[0x46] = config;
    EXPECT_EQ(GetDiscMediaType("V"), kMediaDvdRw);
    const testing::RecordedCommand& second = drive->commands[drive->commands.size() - 2];
    EXPECT_EQ(second.cdb[8], 0x08);  // re-read with allocation 2051
    EXPECT_EQ(second.cdb[9], 0x03);
    answers.erase(0x46);
    EXPECT_EQ(GetDiscMediaType("V"), kMediaUnknown);
}

TEST(AtipManufacturer, KeysAndTable) {
    // Frames are cut down to tens (07 → 00, 74 → 70) and printed with two digits, while minutes
    // and seconds are not padded.
    EXPECT_EQ(AtipManufacturerKey(97, 24, 7), "97,24,00");
    EXPECT_EQ(AtipManufacturerKey(0, 0, 0), "0,0,00");
    EXPECT_EQ(AtipManufacturerKey(97, 46, 74), "97,46,70");
    EXPECT_EQ(ManufacturerForKey("97,24,00"), "Taiyo Yuden Company Limited");
    EXPECT_EQ(ManufacturerForKey("97,46,00"), "Taiyo Yuden Company Limited");      // second code
    EXPECT_EQ(ManufacturerForKey("97,29,00"), "Harmonic Hall Optical Disc Ltd.");  // first of two rows
    EXPECT_EQ(ManufacturerForKey("97,17,00"), "Moser Baer India Limited");         // the last row
    EXPECT_EQ(ManufacturerForKey("0,0,00"), "Unbekannt");
}

TEST_F(ScriptedDisc, ManufacturerFromTheDrive) {
    Atip(97, 29, 5);
    EXPECT_EQ(GetDiscManufacturer("V"), "Harmonic Hall Optical Disc Ltd.");
    answers.erase(0x4304);
    EXPECT_EQ(GetDiscManufacturer("V"), "Unbekannt");
}

TEST_F(ScriptedDisc, RecordOfABlankCdR) {
    DiscInformation(0x00);
    Atip(97, 24, 0);
    // The READ CAPACITY answer reports address 0 and block length 0x0800. The expected Capacity is
    // the ATIP lead-out sector 359849 times 2048.
    answers[0x25] = {0, 0, 0, 0, 0, 0, 8, 0};
    clsCDInf info;
    ASSERT_TRUE(info.GetInfo("V"));
    EXPECT_EQ(info.MediaType(), kMediaCdR);
    EXPECT_EQ(info.MediaStatus(), 0);
    EXPECT_EQ(info.LastSessionState(), 0);
    EXPECT_EQ(info.Capacity(), 359849 * 2048);
    EXPECT_EQ(info.LeadInMSF().MSF(), "97:24:00");
    EXPECT_EQ(info.LeadOutMSF().MSF(), "79:59:74");
    EXPECT_EQ(info.CDRWVendor(), "Taiyo Yuden Company Limited");
    EXPECT_EQ(info.Sessions(), 1);
    // Sessions comes from byte 4 and Tracks from byte 6 of the disc information.
    EXPECT_EQ(info.Tracks(), 3);
    EXPECT_EQ(info.size(), 0);
    EXPECT_FALSE(info.Erasable());
}

TEST_F(ScriptedDisc, SessionStatesAndDiscTypes) {
    Atip(97, 24, 0);
    // Bits 3–2 of the status byte give the session state, with raw values 2 and 3 swapped: 0x0E
    // (raw 3) gives 2, and 0x0A (raw 2) gives 3.
    const std::pair<std::uint8_t, int> states[] = {{0x00, 0}, {0x05, 1}, {0x0E, 2}, {0x0A, 3}};
    for (auto [bits, state] : states) {
        DiscInformation(bits);
        EXPECT_EQ(ReadDiscInfoRecord("V").LastSessionState, state) << int(bits);
    }
    DiscInformation(0x0A);  // damaged session: the disc status comes from its own bits
    EXPECT_EQ(ReadDiscInfoRecord("V").MediaStatus, 2);
    // 0x13 sets bit 4, which is read as erasable, and its low two bits give disc status 3.
    DiscInformation(0x13);
    EXPECT_TRUE(ReadDiscInfoRecord("V").Erasable);
    EXPECT_EQ(ReadDiscInfoRecord("V").MediaStatus, 3);
    // Disc types 0x00, 0x10 and 0x20 map to 0, 1 and 2, and 0xFF maps to 3.
    const std::pair<std::uint8_t, int> types[] = {{0x00, 0}, {0x10, 1}, {0x20, 2}, {0xFF, 3}};
    for (auto [type, code] : types) {
        DiscInformation(0, type);
        EXPECT_EQ(ReadDiscInfoRecord("V").CDRWType, code);
    }
}

TEST_F(ScriptedDisc, FailedReadsLeaveZerosAndNoCapacity) {
    answers.erase(0x51);
    const DiscInfoRecord r = ReadDiscInfoRecord("V");
    EXPECT_EQ(r.Capacity, 0);  // lead-out 0:0:0 is a negative address
    EXPECT_EQ(r.Vendor, "Unbekannt");
    EXPECT_EQ(r.Size, -1);
    EXPECT_EQ(r.MediaType, kMediaUnknown);
}

TEST_F(ScriptedDisc, NotReadyKeepsTheOldValues) {
    DiscInformation(0x00);
    Atip(97, 24, 0);
    clsCDInf info;
    ASSERT_TRUE(info.GetInfo("V"));
    answers.erase(0x00);
    // From here on every command, including the readiness check, answers not ready.
    drive->respond = [](const ScsiCommand&, Bytes&) { return ScsiOutcome::Check(2, 0x3A, 1); };
    EXPECT_FALSE(info.GetInfo("V"));
    EXPECT_EQ(info.MediaType(), kMediaCdR);
    // No sleep is recorded, so not ready is reported at once, without waiting and retrying.
    EXPECT_TRUE(sleeps.empty());
}

}  // namespace
}  // namespace tavrin
