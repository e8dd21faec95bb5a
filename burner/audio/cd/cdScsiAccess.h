#pragma once
// The part of cdSPTI and cdASPI that is the same: both send command blocks to a drive (SG_IO
// on its block device or on its SCSI generic device, or an in-process drive) and read the same
// answers. They differ only in how they find the drives.
#include <memory>
#include <string>
#include <vector>

#include "burner/audio/cd/cCDAccess.h"
#include "burner/drive/ScsiTarget.h"

namespace tavrin::audio {

class cdScsiAccess : public cCDAccess {
public:
    void DeInitMe() override;
    int32_t SelectDevice(int index) override;
    char DeviceChar(int index) const override;
    std::string DeviceName(int index) const override;
    int DeviceCount() const override { return static_cast<int>(devices_.size()); }
    int32_t GetTOC(cTOC& toc) override;
    int32_t ReadSectorsRAW(int32_t lba, uint32_t sectors, uint8_t* buffer) override;
    int32_t OpenCD() override { return StartStop(false); }
    int32_t CloseCD() override { return StartStop(true); }
    bool IsDiscPresent() override;

protected:
    explicit cdScsiAccess(uint32_t timeoutSeconds) : timeoutSeconds_(timeoutSeconds) {}
    // Asks the drive who it is and keeps it, unless the command could not even be sent (this
    // way of reaching drives does not work for it). letter 0: none known.
    bool AddDevice(char letter, std::shared_ptr<ScsiTarget> target);
    // Called by DeInitMe after the device list is gone: the route closes its device handles.
    virtual void CloseDrives() {}

private:
    struct Device {
        char letter = 0;
        std::shared_ptr<ScsiTarget> target;
        std::string name;
    };
    ScsiOutcome Send(ScsiTarget& target, const uint8_t* cdb, int cdbLength, uint8_t* buffer, uint32_t length) const;
    // GOOD status and every byte asked for.
    bool Succeeds(const uint8_t* cdb, int cdbLength, uint8_t* buffer = nullptr, uint32_t length = 0) const;
    int32_t StartStop(bool load);

    uint32_t timeoutSeconds_;
    std::vector<Device> devices_;
    int selected_ = -1;
};

}  // namespace tavrin::audio
