#pragma once
// The drives of the machine as the control sees them: transport choice, the list of CD
// drives, letters and identifiers, speed and tray.

#include <cstdint>
#include <string>
#include <vector>

namespace tavrin {

class clsManager {
public:
    bool Init(bool blnForceASPI);
    void Goodbye();
    // Letters of the CD/DVD drives in letter order, with one empty element at the end.
    std::vector<std::string> GetCDVDROMs();
    // Sets read and write speed (kilobytes per second); the rotation control follows what the
    // drive reports for that write speed.
    bool SetCDRomSpeed(const std::string& DriveID, std::int32_t ReadSpeed, std::int32_t WriteSpeed);
    bool ASPISupport();
    bool SPTISupport();
    int CurrentInterface();
    bool IsCDVDDrive(const std::string& letter);
    std::string DrvChr2DrvID(const std::string& letter);
    std::string DrvID2DrvChr(const std::string& DrvID);
    bool TestUnitReady(const std::string& DrvID);
    bool LoadDrive(const std::string& DrvID);
    bool UnLoadDrive(const std::string& DrvID);
    bool LockDrive(const std::string& DrvID);
    bool UnLockDrive(const std::string& DrvID);
};

}  // namespace tavrin
