#pragma once
// The one transport of the burner: every command block the burner sends to a drive passes
// through ExecCMD of the process-wide instance.
//
// Two routes, both SG_IO: the letter route (interface 2) sends to the optical block device of a
// drive letter (/dev/srN); the address route (interface 1) sends to the SCSI generic device of a
// host adapter and target (/dev/sgN). Drive identifiers (DrvID) are the letter itself on the
// letter route and two characters (host code, target code) on the address route.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "burner/drive/DriveTable.h"
#include "burner/drive/sg/DeviceSystem.h"

namespace tavrin {

inline constexpr int kInterfaceAddressRoute = 1;  // "ASPI" in the control's vocabulary
inline constexpr int kInterfaceLetterRoute = 2;   // "SPTI"

class cCDROM {
public:
    static cCDROM& Instance();

    // True only when the command completed with GOOD status. LastSK/LastASC/LastASCQ then hold
    // the sense of this command; a command that did not complete (no drive, time-out) leaves
    // them as they were. longWait gives the command 9999 s; otherwise TimeOut seconds, 10 when 0.
    // Safe from any thread. The sense data (and LastTransferred) are those of the calling
    // thread's last command: a burn on a worker thread and a host asking about a drive meanwhile
    // each read their own.
    bool ExecCMD(const std::string& strDrvID, const std::uint8_t* cdb, int CmdLen, bool longWait, int eDir,
                 void* BufPtr, std::uint32_t buflen, std::uint32_t TimeOut);
    std::uint16_t LastSK() const;
    std::uint16_t LastASC() const;
    std::uint16_t LastASCQ() const;
    // Data bytes that arrived with the last completed command (0 after one that did not complete).
    std::uint32_t LastTransferred() const;

    bool ChooseInterface(bool ForceASPI);
    int CurrentInterface() const { return addressRoute_ ? kInterfaceAddressRoute : kInterfaceLetterRoute; }
    bool InterfaceAvailable(int which);
    bool IsCDROM(const std::string& drive);
    std::string DrvIDFromDrvChr(const std::string& letter);
    std::string DrvChrFromDrvID(const std::string& DrvID);
    std::string HAIDFromDrvChr(const std::string& letter);
    // Flags: bit 0 vendor, bit 1 product, bit 2 revision (joined in that order, padding kept).
    std::string CDROMGetName(const std::string& DrvID, int Flags);

    static std::int32_t MSF2LBA(std::int32_t mins, std::int32_t secs, std::int32_t Frames, bool positive);
    static std::string LBA2MSF(std::int32_t lba);
    static std::int32_t LShift(std::int32_t lThis, std::int32_t lBits);
    static std::int32_t RShift(std::int32_t lThis, std::int32_t lBits);
    static bool IsBitSet(std::uint8_t InByte, int bit);

    // Closes every drive; the next use lists them again.
    void Goodbye();

    // Replaces the operating system's device services (tests); also closes every drive and
    // selects the letter route.
    void SetDeviceSystem(std::shared_ptr<DeviceSystem> devices);

private:
    cCDROM();
    DriveTable& Table();
    bool LetterRouteWorks();
    std::shared_ptr<ScsiTarget> TargetOf(const std::string& DrvID);

    // Guards the device services and the drive table: threads list and open drives through them.
    std::recursive_mutex tableMutex_;
    std::shared_ptr<DeviceSystem> devices_;
    std::unique_ptr<DriveTable> table_;
    std::uint64_t attachedGeneration_ = 0;
    std::atomic<bool> addressRoute_{false};
};

}  // namespace tavrin
