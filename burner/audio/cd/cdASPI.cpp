#include "burner/audio/cd/cdASPI.h"

namespace tavrin::audio {
namespace {
// The generic route has no time limit of its own; a minute (the generic driver's usual
// default) keeps a drive that never answers from holding the host for ever.
constexpr uint32_t kAddressRouteSeconds = 60;
}  // namespace

cdASPI::cdASPI(std::shared_ptr<DeviceSystem> devices)
    : cdScsiAccess(kAddressRouteSeconds), devices_(devices), drives_(std::move(devices)) {}

int32_t cdASPI::InitMe() {
    DeInitMe();
    if (!devices_->GenericDriverPresent()) return kCdFailed;
    for (const ScsiAddress& address : drives_.GenericAddresses())
        AddDevice(drives_.LetterAt(address).value_or('\0'), drives_.ByAddress(address));
    return DeviceCount() > 0 ? kCdOk : kCdFailed;
}

}  // namespace tavrin::audio
