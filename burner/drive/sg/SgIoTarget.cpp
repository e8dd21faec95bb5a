/*
 * Runs each command through the shared DeviceSystem. The SG_IO exchange is built on the stack and
 * lasts only for that call, and the destructor closes the descriptor through the same
 * DeviceSystem.
 */
#include "burner/drive/sg/SgIoTarget.h"

#include "burner/drive/sg/SgIoRequest.h"

namespace tavrin {

SgIoTarget::SgIoTarget(std::shared_ptr<DeviceSystem> devices, int fd, std::uint8_t senseLength)
    : devices_(std::move(devices)), fd_(fd), senseLength_(senseLength) {}

SgIoTarget::~SgIoTarget() { devices_->Close(fd_); }

ScsiOutcome SgIoTarget::Execute(const ScsiCommand& command) {
    SgIoExchange exchange;
    BuildSgIoRequest(command, senseLength_, exchange);
    const int result = devices_->Ioctl(fd_, SG_IO, &exchange.header);
    return OutcomeOfSgIo(result, exchange);
}

}  // namespace tavrin
