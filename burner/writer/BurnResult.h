#pragma once
// Result codes of a burn, shared by the writing engine and the control that turns them into
// messages.

#include <cstdint>

namespace tavrin {

enum BurnResult : std::int32_t {
    kBurnWriteParametersFailed = 0,
    kBurnWriteError = 1,
    kBurnFileError = 2,
    kBurnCloseTrackFailed = 3,
    kBurnCloseSessionFailed = 4,
    kBurnSynchronizeFailed = 5,
    kBurnInvalidMedium = 6,
    kBurnDiscNotEmpty = 7,
    kBurnNoWritableAddress = 9,
    kBurnDone = 10,
    // The checks a host asks for: a test write on a drive that has none, and a disc that does
    // not read back as it was written.
    kBurnTestWriteUnsupported = 11,
    kBurnVerifyFailed = 12,
};

// One raw CD audio sector, one WRITE(10) and one file chunk.
inline constexpr std::uint32_t kSectorBytes = 2352;
inline constexpr std::uint32_t kSectorsPerWrite = 20;
inline constexpr std::uint32_t kSectorsPerChunk = 1001;
inline constexpr std::uint32_t kChunkBytes = kSectorsPerChunk * kSectorBytes;  // 2 354 352
// The shortest track a CD may hold, four seconds: writers refuse a shorter one, so a shorter
// track is padded with silence to this length.
inline constexpr std::uint32_t kMinTrackSectors = 300;

}  // namespace tavrin
