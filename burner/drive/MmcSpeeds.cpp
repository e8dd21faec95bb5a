/*
 * Reads the capabilities page 2Ah for a drive's read and write speeds and for its list of write
 * speeds. ReadDriveSpeeds takes four fixed fields from the page that ModePageOf locates.
 * GetWriteSpeeds first asks only to learn the mode data length, then asks for the whole page. It
 * takes the page's descriptors, or else a computed ladder. The list ends with the maximum write
 * speed, or is a single 0 when that maximum is below 1×.
 */
#include "burner/drive/MmcSpeeds.h"

#include <algorithm>

#include "burner/drive/ModePage.h"
#include "burner/drive/MmcCommands.h"

namespace tavrin::mmc {

namespace {
constexpr std::uint8_t kCapabilitiesPage = 0x2A;
constexpr std::uint16_t kOneX = 176;
constexpr std::uint16_t kLadderStep = 177;
}  // namespace

bool ReadDriveSpeeds(const std::string& DrvID, DriveSpeeds& speeds) {
    speeds = {};
    Answer answer;
    if (!ModeSense10(DrvID, kCapabilitiesPage, answer, 32, true, true)) return false;
    const ByteView page = ModePageOf(ByteView(answer));
    speeds.readMax = page.be16(8);
    speeds.readCurrent = page.be16(14);
    speeds.writeMax = page.be16(18);
    speeds.writeCurrent = page.be16(20);
    return true;
}

std::vector<std::uint16_t> SpeedLadder(std::uint16_t maxSpeed) {
    std::vector<std::uint16_t> ladder;
    const int x = maxSpeed / kOneX;
    // For example, maxSpeed 8467 gives x = 48, so k runs 4…44 and the ladder is 708, 1416, …,
    // 7788.
    for (int k = 4; k <= x - 4; k += 4) ladder.push_back(static_cast<std::uint16_t>(k * kLadderStep));
    return ladder;
}

bool GetWriteSpeeds(const std::string& DrvID, std::vector<std::uint16_t>& speeds) {
    speeds.clear();
    Answer answer;
    if (!ModeSense10(DrvID, kCapabilitiesPage, answer, 512, true, true)) return false;
    const std::uint16_t modeDataLength = ByteView(answer).be16(0);
    // The +2 counts the length field itself, which the mode data length excludes.
    const auto whole = static_cast<std::uint16_t>(std::min<std::uint32_t>(modeDataLength + 2u, 0xFFFF));
    if (!ModeSense10(DrvID, kCapabilitiesPage, answer, whole, true, true)) return false;
    DriveSpeeds drive;
    ReadDriveSpeeds(DrvID, drive);

    const ByteView view(answer);
    if (modeDataLength > 38) {
        // Only descriptors that lie wholly within what arrived count.
        const std::size_t announced = view.be16(38);
        const std::size_t present = view.size() > 40 ? (view.size() - 40) / 4 : 0;
        const std::size_t n = std::min(announced, present);
        for (std::size_t i = 1; i <= n; ++i) {
            // Offsets count from the answer start. Block descriptors are off, so the page begins
            // at byte 8; byte 38 holds the descriptor count and i = 1 is the first descriptor at
            // byte 40.
            const std::size_t at = 36 + 4 * i;
            std::uint16_t speed = view.be16(at + 2);
            if (view.at(at + 1) & 0x07) speed |= kSpeedRotationFlag;
            speeds.push_back(speed);
        }
        speeds.push_back(drive.writeMax);
        return true;
    }
    if (drive.writeMax / kOneX == 0) {
        speeds.push_back(0);
        return true;
    }
    speeds = SpeedLadder(drive.writeMax);
    speeds.push_back(drive.writeMax);
    return true;
}

}  // namespace tavrin::mmc
