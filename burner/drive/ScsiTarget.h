#pragma once
// One drive as the transport sees it: something that takes a command block and answers with a
// SCSI status, sense bytes and data. Real drives (SG_IO on a device node) and the software
// drives of burner/drive/virtual both sit behind this, so everything above the transport runs
// the same against either.

#include <array>
#include <cstdint>

namespace tavrin {

// Data directions as ExecCMD's callers pass them.
inline constexpr int kDirIn = 0x08;
inline constexpr int kDirOut = 0x10;

struct ScsiCommand {
    const std::uint8_t* cdb = nullptr;
    int cdbLength = 0;
    bool dataIn = true;              // false: the buffer goes to the drive
    std::uint8_t* buffer = nullptr;  // nullptr or bufferLength 0: no data phase
    std::uint32_t bufferLength = 0;
    std::uint32_t timeoutSeconds = 0;
};

struct ScsiOutcome {
    // The request reached the drive and came back (the ioctl itself worked).
    bool sent = false;
    // The drive ended the command (false: time-out, abort or a host/driver failure). Only a
    // completed command has a status and sense data worth keeping.
    bool completed = false;
    std::uint8_t status = 0;  // SCSI status byte: 0 GOOD, 2 CHECK CONDITION
    std::array<std::uint8_t, 32> sense{};
    std::uint32_t transferred = 0;  // data bytes that actually moved

    static ScsiOutcome Good(std::uint32_t bytes = 0) {
        ScsiOutcome o;
        o.sent = o.completed = true;
        o.transferred = bytes;
        return o;
    }
    // Fixed-format sense data (response code 70h) with the given key, ASC and ASCQ.
    static ScsiOutcome Check(std::uint8_t senseKey, std::uint8_t asc, std::uint8_t ascq) {
        ScsiOutcome o;
        o.sent = o.completed = true;
        o.status = 2;
        o.sense[0] = 0x70;
        o.sense[2] = senseKey & 0x0F;
        o.sense[7] = 10;
        o.sense[12] = asc;
        o.sense[13] = ascq;
        return o;
    }
    static ScsiOutcome TimedOut() {
        ScsiOutcome o;
        o.sent = true;
        return o;
    }
};

class ScsiTarget {
public:
    virtual ~ScsiTarget() = default;
    virtual ScsiOutcome Execute(const ScsiCommand& command) = 0;
};

}  // namespace tavrin
