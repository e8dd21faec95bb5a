#pragma once
// The drives the transport can reach, by letter and by host adapter and target.
//
// Letters: the optical block devices /dev/sr0, /dev/sr1, … get D, E, F, … in device order
// (A to C stay free, as a user of the Windows letters would expect). Attached in-process drives
// (virtual writers) keep the letter they were attached with unless a real drive has it.
// Addresses: real drives answer with their SCSI host and target; in-process drives sit on host
// kInProcessHost, target 0, 1, … in letter order.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "burner/drive/ScsiTarget.h"
#include "burner/drive/sg/DeviceSystem.h"

namespace tavrin {

inline constexpr char kFirstOpticalLetter = 'D';
inline constexpr int kInProcessHost = 200;

struct ScsiAddress {
    int host = 0;
    int target = 0;
    bool operator==(const ScsiAddress&) const = default;
};

class DriveTable {
public:
    explicit DriveTable(std::shared_ptr<DeviceSystem> devices) : devices_(std::move(devices)) {}

    // Letter table (the pass-through route on /dev/srN). Filled once until Close.
    void FillLetters();
    bool IsOptical(char letter);                        // upper-case 'A'..'Z'
    std::shared_ptr<ScsiTarget> ByLetter(char letter);  // nullptr: no handle
    std::optional<ScsiAddress> AddressOf(char letter);
    std::optional<char> LetterAt(const ScsiAddress& address);

    // Generic table (the host/target route on /dev/sgN): only CD-ROM/WORM typed devices.
    void FillGeneric();
    std::shared_ptr<ScsiTarget> ByAddress(const ScsiAddress& address);
    // Every drive of the generic table, in the order it was listed.
    std::vector<ScsiAddress> GenericAddresses();

    void Close();

private:
    struct LetterSlot {
        bool optical = false;
        std::shared_ptr<ScsiTarget> target;
        std::optional<ScsiAddress> address;
    };
    struct GenericSlot {
        ScsiAddress address;
        std::shared_ptr<ScsiTarget> target;
    };
    static int Index(char letter);
    std::optional<ScsiAddress> QueryBlockAddress(int fd);

    std::shared_ptr<DeviceSystem> devices_;
    std::array<LetterSlot, 26> letters_{};
    bool lettersFilled_ = false;
    std::vector<GenericSlot> generic_;
    bool genericFilled_ = false;
};

}  // namespace tavrin
