#pragma once
// One drive examined: names, tray and lock, timers, capability bit sets, speeds, interface.

#include <cstdint>
#include <string>
#include <vector>

namespace tavrin {

// ReadCapabilities bits.
enum ReadCapabilityBit : int {
    kReadCdR = 0,
    kReadCdRw = 1,
    kReadDvdR = 2,
    kReadDvdRam = 3,
    kReadDvdRom = 4,
    kReadC2Pointers = 5,
    kReadCdDa = 6,
    kReadBarCode = 7,
    kReadIsrc = 8,
    kReadMode2Form1 = 9,
    kReadMode2Form2 = 10,
    kReadMultiSession = 11,
    kReadRwSubchannels = 12,
    kReadRwCorrected = 13,
    kReadRwInLeadIn = 14,
    kReadCdText = 15,
    kReadDvdPlusRw = 16,
    kReadDvdPlusR = 17,
    kReadDvdPlusRDualLayer = 18,
    kReadMountRainier = 19,
};
// WriteCapabilities bits.
enum WriteCapabilityBit : int {
    kWriteCdR = 0,
    kWriteCdRw = 1,
    kWriteDvdR = 2,
    kWriteDvdRam = 3,
    kWriteTestWrite = 4,
    kWriteUnderrunProtection = 5,
    kWriteTrackAtOnce = 6,
    kWriteTrackAtOnceTest = 7,
    kWriteSessionAtOnce = 8,
    kWriteSessionAtOnceTest = 9,
    kWriteRaw1 = 10,
    kWriteRaw1Test = 11,
    kWriteRaw3 = 12,
    kWriteRaw3Test = 13,
    kWriteDvdPlusRw = 14,
    kWriteDvdPlusR = 15,
    kWriteDvdMinusR = 16,
    kWriteDvdPlusRDualLayer = 17,
    kWriteMountRainier = 18,
};

class clsDriveInf {
public:
    // False only when the identifier names no drive; a command that fails leaves its field
    // zero (locked and open for the lock and tray questions).
    bool GetInfo(const std::string& DrvID);
    // Write speeds in kilobytes per second, without the rotation flag.
    std::vector<std::uint16_t> GetWriteSpeeds(const std::string& DrvID);
    std::vector<std::uint16_t> GetReadSpeeds(const std::string& DrvID);

    std::string vendor, product, revision;
    std::int16_t HostAdapter = 0, Target = 0;
    bool DiscPresent = false, DriveClosed = false, DriveLocked = false;
    std::int32_t IdleTimer100MS = 0, StandbyTimer100MS = 0, SpinDownTimerMS = 0;
    bool AnalogAudioPlayback = false, JitterEffectCorrection = false, Lockable = false;
    std::int32_t BufferSizeKB = 0, LoadingMechanism = 0, PhysicalInterface = 0;
    std::uint16_t ReadSpeedMax = 0, WriteSpeedMax = 0, ReadSpeedCur = 0, WriteSpeedCur = 0;
    std::uint32_t ReadCapabilities = 0, WriteCapabilities = 0;

private:
    void ReadTimers(const std::string& DrvID);
    void ReadCapabilityPage(const std::string& DrvID, std::uint32_t& read, std::uint32_t& write);
    void ProbeWriteModes(const std::string& DrvID, std::uint32_t& write);
};

}  // namespace tavrin
