#pragma once
// A real drive reached with SG_IO on an open device node.

#include <memory>

#include "burner/drive/ScsiTarget.h"
#include "burner/drive/sg/DeviceSystem.h"

namespace tavrin {

class SgIoTarget final : public ScsiTarget {
public:
    // Takes ownership of fd and closes it through devices.
    SgIoTarget(std::shared_ptr<DeviceSystem> devices, int fd, std::uint8_t senseLength);
    ~SgIoTarget() override;
    SgIoTarget(const SgIoTarget&) = delete;
    SgIoTarget& operator=(const SgIoTarget&) = delete;

    ScsiOutcome Execute(const ScsiCommand& command) override;

private:
    std::shared_ptr<DeviceSystem> devices_;
    int fd_;
    std::uint8_t senseLength_;
};

}  // namespace tavrin
