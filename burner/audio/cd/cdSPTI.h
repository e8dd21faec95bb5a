#pragma once
// CD drives reached by their drive letter: SG_IO on the optical block device (/dev/srN) behind
// each letter, or an in-process drive (a virtual one) attached under a letter.
#include <memory>

#include "burner/audio/cd/cdScsiAccess.h"
#include "burner/drive/DriveTable.h"

namespace tavrin::audio {

class cdSPTI final : public cdScsiAccess {
public:
    explicit cdSPTI(std::shared_ptr<DeviceSystem> devices);
    ~cdSPTI() override { DeInitMe(); }
    int32_t InitMe() override;

private:
    void CloseDrives() override { drives_.Close(); }
    DriveTable drives_;
};

}  // namespace tavrin::audio
