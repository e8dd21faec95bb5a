/*
 * Answers single questions about a drive, each from its own MMC command and each with a fallback
 * when the drive gives no usable answer. The commands used are media event status, the sense of
 * TEST UNIT READY, the capabilities mode page, GET CONFIGURATION and INQUIRY.
 */
#include "burner/drive/DriveState.h"

#include "burner/drive/ByteView.h"
#include "burner/drive/MmcCommands.h"
#include "burner/drive/ModePage.h"
#include "burner/drive/SenseCodes.h"
#include "burner/drive/cCDROM.h"

namespace tavrin {

namespace {
constexpr std::uint8_t kMediaEventClass = 0x10;

// Media event status byte (answer byte 5), or nothing when the drive gives no event data.
bool MediaEventStatus(const std::string& DrvID, std::uint8_t& status) {
    mmc::Answer answer;
    if (!mmc::GetEventStatus(DrvID, kMediaEventClass, answer, 8)) return false;
    const ByteView view(answer);
    // A zero event data length means no media event data, and fewer than 6 bytes would leave the
    // status byte missing.
    if (view.be16(0) == 0 || view.size() < 6) return false;
    status = view.at(5);
    return true;
}
}  // namespace

bool IsDiscPresent(const std::string& DrvID) {
    std::uint8_t status = 0;
    if (!MediaEventStatus(DrvID, status)) return mmc::TestUnitReady(DrvID);
    return status & 0x02;
}

bool IsTrayOpen(const std::string& DrvID) {
    if (mmc::TestUnitReadyOnce(DrvID)) return false;
    const cCDROM& transport = cCDROM::Instance();
    // Reads the sense of the TEST UNIT READY just sent, so no command may come in between. Only
    // "medium not present" can mean open: ASCQ 2 is open and 1 is closed, while 0 asks bit 0 of
    // the media event status and counts as open when there is none.
    if (transport.LastASC() != sense::kAscMediumNotPresent) return false;
    switch (transport.LastASCQ()) {
        case 0x01:
            return false;
        case 0x02:
            return true;
        case 0x00: {
            std::uint8_t status = 0;
            return MediaEventStatus(DrvID, status) ? (status & 0x01) != 0 : true;
        }
        default:
            return false;
    }
}

bool IsDriveLocked(const std::string& DrvID) {
    mmc::Answer answer;
    if (!mmc::ModeSense10(DrvID, 0x2A, answer, 32, true, true)) return true;
    return ModePageOf(ByteView(answer)).bit(6, 1);
}

FeatureAnswer QueryFeature(const std::string& DrvID, std::uint16_t feature) {
    mmc::Answer answer;
    FeatureAnswer result;
    if (!mmc::GetConfiguration(DrvID, feature, 2, answer, 15)) return result;
    const ByteView view(answer);
    // The descriptor must have arrived for its code to count.
    if (view.size() < 10 || view.be16(8) != feature) return result;
    result.reported = true;
    result.firstDataByte = view.at(12);
    return result;
}

std::int32_t PhysicalInterfaceOf(const std::string& DrvID) {
    mmc::Answer answer;
    std::int32_t result = 4;
    // Allocation 16: the standard's last byte is answer byte 15, which an allocation of 15
    // would never let arrive.
    if (mmc::GetConfiguration(DrvID, 1, 2, answer, 16)) {
        switch (ByteView(answer).be32(12)) {
            case 1:
                result = 0;
                break;
            case 2:
            case 7:
                result = 1;
                break;
            case 3:
            case 4:
            case 6:
                result = 2;
                break;
            case 8:
                result = 3;
                break;
            default:
                result = 4;
                break;
        }
    }
    // A failed or unmapped configuration answer leaves 4, and then an INQUIRY whose byte 5 is zero
    // makes the result 1.
    if (result == 4) {
        mmc::Answer inquiry;
        if (mmc::Inquiry(DrvID, inquiry, false, 10) && inquiry.size() > 5 && inquiry[5] == 0) result = 1;
    }
    return result;
}

}  // namespace tavrin
