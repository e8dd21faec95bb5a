#include "burner/audio/cd/cdSPTI.h"

namespace tavrin::audio {
namespace {
// A raw read of four sectors takes a drive well under a second; five seconds cover a spin-up.
constexpr uint32_t kLetterRouteSeconds = 5;
}  // namespace

cdSPTI::cdSPTI(std::shared_ptr<DeviceSystem> devices)
    : cdScsiAccess(kLetterRouteSeconds), drives_(std::move(devices)) {}

int32_t cdSPTI::InitMe() {
    DeInitMe();
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        if (drives_.IsOptical(letter)) AddDevice(letter, drives_.ByLetter(letter));
    return DeviceCount() > 0 ? kCdOk : kCdFailed;
}

}  // namespace tavrin::audio
