// The three procedures whose retry rules matter: the ready test, the block writer's buffer wait
// and the probe page for the write modes.

#include "burner/drive/ByteView.h"
#include "burner/drive/HostWait.h"
#include "burner/drive/MmcCommands.h"
#include "burner/drive/SenseCodes.h"
#include "burner/drive/cCDROM.h"

namespace tavrin::mmc {

namespace {
constexpr int kReadyRetries = 5;
constexpr unsigned kReadyRetryPauseMs = 1000;
constexpr int kWriteRetries = 20;
constexpr unsigned kBufferWaitMs = 50;
}  // namespace

bool TestUnitReady(const std::string& DrvID) {
    if (TestUnitReadyOnce(DrvID)) return true;
    const cCDROM& transport = cCDROM::Instance();
    if (transport.LastASC() == sense::kAscMediumNotPresent) return false;
    const bool becomingReady =
        transport.LastASC() == sense::kAscNotReady && transport.LastASCQ() == sense::kAscqBecomingReady;
    const bool mediumChanged =
        transport.LastASC() == sense::kAscMediumChanged && transport.LastSK() == sense::kUnitAttention;
    if (!becomingReady && !mediumChanged) return false;
    // Give the drive time to spin up between tries; the pause comes after each failed try.
    for (int attempt = 0; attempt < kReadyRetries; ++attempt) {
        SleepMilliseconds(kReadyRetryPauseMs);
        if (TestUnitReadyOnce(DrvID)) return true;
    }
    return TestUnitReadyOnce(DrvID);
}

bool WriteBlocks(const std::string& DrvID, std::uint32_t lba, std::uint16_t blocks, const std::uint8_t* data,
                 std::uint32_t bytes) {
    const cCDROM& transport = cCDROM::Instance();
    for (int attempt = 0;; ++attempt) {
        if (Write10(DrvID, lba, blocks, data, bytes)) return true;
        if (transport.LastASC() == sense::kAscWriteError && transport.LastSK() == sense::kMediumError) return false;
        if (attempt >= kWriteRetries) return false;
        Answer capacity;
        if (!ReadBufferCapacity(DrvID, capacity, 11)) return false;
        const ByteView view(capacity);
        const std::uint32_t total = view.be32(4);
        const std::uint32_t free = view.be32(8);
        // An empty buffer means the refusal was not about a full buffer: waiting will not help.
        if (free == total || total == 0 || free > total) return false;
        SleepMilliseconds(kBufferWaitMs);
        LetHostMessagesRun();
    }
}

bool SetWriteMode(const std::string& DrvID, bool testWrite, bool underrunProtection, std::uint16_t audioPauseLength,
                  std::uint8_t writeType, std::uint8_t trackMode, std::uint8_t dataBlockType, bool multiSession) {
    std::uint8_t list[60] = {};
    list[1] = 0x3A;
    list[8] = 0x05;
    list[9] = 0x32;
    list[10] = static_cast<std::uint8_t>((underrunProtection ? 0x40 : 0) | (testWrite ? 0x10 : 0) | (writeType & 0x0F));
    list[11] = multiSession ? 0xC0 : trackMode;
    list[12] = dataBlockType;
    PutBE16(list + 22, audioPauseLength);
    return ModeSelect10(DrvID, list, sizeof list);
}

}  // namespace tavrin::mmc
