/*
 * Examines one drive by sending commands through the shared transport and storing what it learns
 * in public fields. GetInfo first resolves the letter and address, then asks for names, tray, lock
 * and timers. It then builds the two capability bit sets in three passes: feature queries, the
 * capabilities mode page, and write-mode probes, each of which only adds bits. The probes change
 * the drive's write parameters page, so ProbeWriteModes saves and restores that page around them.
 * Speeds and the physical interface come last, and the bit sets are stored in their fields only at
 * the very end.
 */
#include "burner/drive/clsDriveInf.h"

#include <array>

#include "burner/drive/ByteView.h"
#include "burner/drive/DriveState.h"
#include "burner/drive/MmcCommands.h"
#include "burner/drive/MmcSpeeds.h"
#include "burner/drive/ModePage.h"
#include "burner/drive/cCDROM.h"
#include "burner/drive/clsWriterParams.h"

namespace tavrin {

namespace {
// Indexed by the low four bits of byte 3 of mode page 0Dh: index 0 yields -1, and index 5 yields
// 2000.
constexpr std::array<std::int32_t, 16> kSpinDownMs = {-1,    125,   250,   500,    1000,   2000,   4000,   8000,
                                                      16000, 32000, 60000, 120000, 240000, 480000, 960000, 1920000};

// Uses the top three bits of byte 6 of the capabilities page: codes 0 to 2 pass through, 4 and 5
// both become 3, and 3, 6 and 7 become 4; byte 0xA1 gives code 5, so the result is 3.
std::int32_t LoadingMechanismOf(std::uint8_t byte6) {
    switch (byte6 >> 5) {
        case 0:
            return 0;
        case 1:
            return 1;
        case 2:
            return 2;
        case 4:
        case 5:
            return 3;
        default:
            return 4;
    }
}

// Only ever sets a bit; a false leaves the bit as it was, so every set must start at zero.
void SetBit(std::uint32_t& set, int bit, bool on) {
    if (on) set |= 1u << bit;
}
}  // namespace

void clsDriveInf::ReadTimers(const std::string& DrvID) {
    mmc::Answer answer;
    // Each timer field is assigned only when its mode sense succeeds; the idle and standby timers
    // are big-endian words at page bytes 4 and 8.
    if (mmc::ModeSense10(DrvID, 0x1A, answer, 20, true, true)) {
        const ByteView page = ModePageOf(ByteView(answer));
        IdleTimer100MS = static_cast<std::int32_t>(page.be32(4));
        StandbyTimer100MS = static_cast<std::int32_t>(page.be32(8));
    }
    if (mmc::ModeSense10(DrvID, 0x0D, answer, 255, true, true))
        SpinDownTimerMS = kSpinDownMs[ModePageOf(ByteView(answer)).at(3) & 0x0F];
}

void clsDriveInf::ReadCapabilityPage(const std::string& DrvID, std::uint32_t& read, std::uint32_t& write) {
    mmc::Answer answer;
    // A failed mode sense leaves both sets, and the drive fields assigned below, untouched.
    if (!mmc::ModeSense10(DrvID, 0x2A, answer, 32, true, true)) return;
    const ByteView p = ModePageOf(ByteView(answer));
    SetBit(read, kReadCdR, p.bit(2, 0));
    SetBit(read, kReadCdRw, p.bit(2, 1));
    SetBit(read, kReadDvdR, p.bit(2, 4));
    SetBit(read, kReadDvdRam, p.bit(2, 5));
    SetBit(read, kReadDvdRom, p.bit(2, 3));
    SetBit(read, kReadC2Pointers, p.bit(5, 4));
    SetBit(read, kReadCdDa, p.bit(5, 0));
    SetBit(read, kReadBarCode, p.bit(5, 7));
    SetBit(read, kReadIsrc, p.bit(5, 5));
    SetBit(read, kReadMode2Form1, p.bit(4, 4));
    SetBit(read, kReadMode2Form2, p.bit(4, 5));
    SetBit(read, kReadMultiSession, p.bit(4, 6));
    SetBit(read, kReadRwSubchannels, p.bit(5, 2));
    SetBit(read, kReadRwCorrected, p.bit(5, 3));
    SetBit(read, kReadRwInLeadIn, p.bit(7, 5));
    SetBit(write, kWriteCdR, p.bit(3, 0));
    SetBit(write, kWriteCdRw, p.bit(3, 1));
    SetBit(write, kWriteDvdR, p.bit(3, 4));
    SetBit(write, kWriteDvdRam, p.bit(3, 5));
    SetBit(write, kWriteTestWrite, p.bit(3, 2));
    SetBit(write, kWriteUnderrunProtection, p.bit(4, 7));
    AnalogAudioPlayback = p.bit(4, 0);
    JitterEffectCorrection = p.bit(5, 1);
    Lockable = p.bit(6, 0);
    BufferSizeKB = p.be16(12);
    LoadingMechanism = LoadingMechanismOf(p.at(6));
}

void clsDriveInf::ProbeWriteModes(const std::string& DrvID, std::uint32_t& write) {
    struct Probe {
        std::uint8_t writeType, dataBlockType;
        int bit, testBit;
    };
    static constexpr Probe kProbes[] = {{1, 0, kWriteTrackAtOnce, kWriteTrackAtOnceTest},
                                        {2, 8, kWriteSessionAtOnce, kWriteSessionAtOnceTest},
                                        {3, 1, kWriteRaw1, kWriteRaw1Test},
                                        {3, 3, kWriteRaw3, kWriteRaw3Test}};
    // The probes overwrite the drive's write parameters; put its current page back afterwards
    // so that looking at a drive leaves it as it was.
    clsWriterParams saved;
    // When the current page cannot be read, nothing is restored after the probes.
    const bool haveSaved = saved.GetData(DrvID, true);
    if (haveSaved) saved.ExtractData();
    for (const Probe& probe : kProbes) {
        SetBit(write, probe.bit,
               mmc::SetWriteMode(DrvID, false, false, 150, probe.writeType, 0, probe.dataBlockType, false));
        // The second call differs only in its first argument, and its success alone sets the test
        // bit of the same write mode.
        SetBit(write, probe.testBit,
               mmc::SetWriteMode(DrvID, true, false, 150, probe.writeType, 0, probe.dataBlockType, false));
    }
    if (haveSaved) saved.SendData(DrvID);
}

bool clsDriveInf::GetInfo(const std::string& DrvID) {
    cCDROM& transport = cCDROM::Instance();
    const std::string letter = transport.DrvChrFromDrvID(DrvID);
    const std::string address = transport.HAIDFromDrvChr(letter);
    // Host and target are set before the drive check, so even a call that returns false updates
    // them; with no address both are 0.
    HostAdapter = address.empty() ? 0 : static_cast<unsigned char>(address.front());
    Target = address.empty() ? 0 : static_cast<unsigned char>(address.back());
    if (letter.empty() || !transport.IsCDROM(letter)) return false;

    vendor = transport.CDROMGetName(DrvID, 1);
    product = transport.CDROMGetName(DrvID, 2);
    revision = transport.CDROMGetName(DrvID, 4);
    DiscPresent = IsDiscPresent(DrvID);
    DriveClosed = !IsTrayOpen(DrvID);
    DriveLocked = IsDriveLocked(DrvID);
    ReadTimers(DrvID);

    // Both sets start at zero because SetBit only adds bits; the feature queries, the capability
    // page and the probes below all OR into them.
    std::uint32_t read = 0, write = 0;
    const FeatureAnswer cdRead = QueryFeature(DrvID, 0x1E);
    const FeatureAnswer plusRw = QueryFeature(DrvID, 0x2A);
    const FeatureAnswer plusR = QueryFeature(DrvID, 0x2B);
    const FeatureAnswer minusR = QueryFeature(DrvID, 0x2F);
    const FeatureAnswer plusRDl = QueryFeature(DrvID, 0x3B);
    const FeatureAnswer mountRainier = QueryFeature(DrvID, 0x28);
    SetBit(read, kReadCdText, cdRead.reported && (cdRead.firstDataByte & 1));
    SetBit(read, kReadDvdPlusRw, plusRw.reported);
    SetBit(read, kReadDvdPlusR, plusR.reported);
    SetBit(read, kReadDvdPlusRDualLayer, plusRDl.reported);
    SetBit(read, kReadMountRainier, mountRainier.reported);
    SetBit(write, kWriteDvdPlusRw, plusRw.reported && (plusRw.firstDataByte & 1));
    SetBit(write, kWriteDvdPlusR, plusR.reported && (plusR.firstDataByte & 1));
    // The DVD-R feature is judged by bit 1 of its first data byte, the other features by bit 0.
    SetBit(write, kWriteDvdMinusR, minusR.reported && (minusR.firstDataByte & 2));
    SetBit(write, kWriteDvdPlusRDualLayer, plusRDl.reported && (plusRDl.firstDataByte & 1));
    SetBit(write, kWriteMountRainier, mountRainier.reported && (mountRainier.firstDataByte & 1));

    ReadCapabilityPage(DrvID, read, write);
    ProbeWriteModes(DrvID, write);
    mmc::DriveSpeeds speeds;
    mmc::ReadDriveSpeeds(DrvID, speeds);
    ReadSpeedMax = speeds.readMax;
    ReadSpeedCur = speeds.readCurrent;
    WriteSpeedMax = speeds.writeMax;
    WriteSpeedCur = speeds.writeCurrent;
    PhysicalInterface = PhysicalInterfaceOf(DrvID);
    ReadCapabilities = read;
    WriteCapabilities = write;
    return true;
}

std::vector<std::uint16_t> clsDriveInf::GetWriteSpeeds(const std::string& DrvID) {
    std::vector<std::uint16_t> speeds;
    mmc::GetWriteSpeeds(DrvID, speeds);
    // Each listed speed loses the rotation flag, leaving the plain kilobytes-per-second value.
    for (auto& s : speeds) s &= static_cast<std::uint16_t>(~mmc::kSpeedRotationFlag);
    return speeds;
}

std::vector<std::uint16_t> clsDriveInf::GetReadSpeeds(const std::string& DrvID) {
    mmc::DriveSpeeds speeds;
    mmc::ReadDriveSpeeds(DrvID, speeds);
    // The ladder below the maximum, with the maximum itself appended as the last element.
    std::vector<std::uint16_t> list = mmc::SpeedLadder(speeds.readMax);
    list.push_back(speeds.readMax);
    return list;
}

}  // namespace tavrin
