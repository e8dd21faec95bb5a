#pragma once
// Builds the SG_IO request for one command and reads its result back. Kept apart from the
// ioctl so that tests check every field without a device.

#include <scsi/sg.h>

#include <array>
#include <cstdint>

#include "burner/drive/ScsiTarget.h"

namespace tavrin {

// The request plus the storage it points into (command block and sense area), so the header
// never points at a caller's temporary.
struct SgIoExchange {
    sg_io_hdr_t header{};
    std::array<std::uint8_t, 16> cdb{};
    std::array<std::uint8_t, 32> sense{};
};

// senseLength: how many sense bytes the route asks for (at most 32).
// The header's pointers refer into exchange itself, so it must stay where it was built.
void BuildSgIoRequest(const ScsiCommand& command, std::uint8_t senseLength, SgIoExchange& exchange);

// ioctlResult: what ioctl(SG_IO) returned.
ScsiOutcome OutcomeOfSgIo(int ioctlResult, const SgIoExchange& exchange);

}  // namespace tavrin
