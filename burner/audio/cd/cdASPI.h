#pragma once
// CD drives reached by SCSI host adapter and target: SG_IO on the SCSI generic devices
// (/dev/sgN) that say they are CD drives, plus the in-process drives on their own host.
#include <memory>

#include "burner/audio/cd/cdScsiAccess.h"
#include "burner/drive/DriveTable.h"

namespace tavrin::audio {

class cdASPI final : public cdScsiAccess {
public:
    explicit cdASPI(std::shared_ptr<DeviceSystem> devices);
    ~cdASPI() override { DeInitMe(); }
    // kCdFailed without the SCSI generic driver.
    int32_t InitMe() override;

private:
    void CloseDrives() override { drives_.Close(); }
    std::shared_ptr<DeviceSystem> devices_;
    DriveTable drives_;
};

}  // namespace tavrin::audio
