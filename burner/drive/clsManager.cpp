/*
 * Forwards the control's drive requests to the shared transport or to the MMC command helpers,
 * keeping no state of its own. Letters are reduced to a single letter and colon before they reach
 * the transport.
 */
#include "burner/drive/clsManager.h"

#include <algorithm>

#include "burner/drive/MmcCommands.h"
#include "burner/drive/MmcSpeeds.h"
#include "burner/drive/cCDROM.h"

namespace tavrin {

namespace {
// Keeps only the first character: "E" and "Efoo" both become "E:", and an empty letter stays
// empty.
std::string FirstLetterWithColon(const std::string& letter) {
    return letter.empty() ? std::string{} : std::string{letter[0], ':'};
}
}  // namespace

bool clsManager::Init(bool blnForceASPI) { return cCDROM::Instance().ChooseInterface(blnForceASPI); }

void clsManager::Goodbye() { cCDROM::Instance().Goodbye(); }

std::vector<std::string> clsManager::GetCDVDROMs() {
    std::vector<std::string> letters;
    for (char c = 'A'; c <= 'Z'; ++c) {
        const std::string letter(1, c);
        if (IsCDVDDrive(letter)) letters.push_back(letter);
    }
    // The trailing empty element is appended even when no drive was found, so the list is never
    // empty.
    letters.emplace_back();
    return letters;
}

bool clsManager::SetCDRomSpeed(const std::string& DriveID, std::int32_t ReadSpeed, std::int32_t WriteSpeed) {
    // Its result is ignored; the speed list is read either way.
    mmc::TestUnitReady(DriveID);
    std::vector<std::uint16_t> speeds;
    mmc::GetWriteSpeeds(DriveID, speeds);
    // True when some listed speed carries the rotation flag and its lower 15 bits equal the
    // requested write speed; 0x8000|1385 matches 1385 and sends rotation argument 1.
    const bool otherRotation = std::any_of(speeds.begin(), speeds.end(), [&](std::uint16_t s) {
        return (s & mmc::kSpeedRotationFlag) && (s & 0x7FFF) == WriteSpeed;
    });
    // Negative speeds are sent as 0.
    auto speedArgument = [](std::int32_t speed) { return static_cast<std::uint32_t>(std::max(speed, 0)); };
    return mmc::SetCDSpeed(DriveID, speedArgument(ReadSpeed), speedArgument(WriteSpeed), otherRotation ? 1 : 0);
}

bool clsManager::ASPISupport() { return cCDROM::Instance().InterfaceAvailable(kInterfaceAddressRoute); }
bool clsManager::SPTISupport() { return cCDROM::Instance().InterfaceAvailable(kInterfaceLetterRoute); }
int clsManager::CurrentInterface() { return cCDROM::Instance().CurrentInterface(); }

bool clsManager::IsCDVDDrive(const std::string& letter) {
    return !letter.empty() && cCDROM::Instance().IsCDROM(FirstLetterWithColon(letter));
}
std::string clsManager::DrvChr2DrvID(const std::string& letter) {
    return cCDROM::Instance().DrvIDFromDrvChr(FirstLetterWithColon(letter));
}
std::string clsManager::DrvID2DrvChr(const std::string& DrvID) { return cCDROM::Instance().DrvChrFromDrvID(DrvID); }

bool clsManager::TestUnitReady(const std::string& DrvID) { return mmc::TestUnitReady(DrvID); }
bool clsManager::LoadDrive(const std::string& DrvID) { return mmc::LoadDrive(DrvID); }
bool clsManager::UnLoadDrive(const std::string& DrvID) { return mmc::UnLoadDrive(DrvID); }
bool clsManager::LockDrive(const std::string& DrvID) { return mmc::LockDrive(DrvID); }
bool clsManager::UnLockDrive(const std::string& DrvID) { return mmc::UnLockDrive(DrvID); }

}  // namespace tavrin
