#pragma once
// One way of reaching the CD drives to read audio: the list of drives it found, and the few
// operations the CD track source needs on the selected one. Three ways exist (cdSPTI, cdIOCTL,
// cdASPI); cdManager uses the first that finds a drive.
//
// Codes: 0 success; 3 a device index or track outside its list; 4 the method is unavailable or
// a command failed (also a disc without tracks); 5 a raw read failed; 9 no device is selected.
#include <cstdint>
#include <string>

#include "burner/audio/cTOC.h"

namespace tavrin::audio {

constexpr int32_t kCdOk = 0;
constexpr int32_t kCdOutOfRange = 3;
constexpr int32_t kCdFailed = 4;
constexpr int32_t kCdReadFailed = 5;
constexpr int32_t kCdNoDeviceSelected = 9;

// Audio sectors as READ CD delivers them with every main-channel field: 588 stereo frames.
constexpr uint32_t kRawSectorBytes = 2352;
constexpr int32_t kSectorsPerSecond = 75;

class cCDAccess {
public:
    virtual ~cCDAccess() = default;
    // kCdOk when the method works here and found at least one CD drive, else kCdFailed.
    virtual int32_t InitMe() = 0;
    // Closes the drives and forgets them.
    virtual void DeInitMe() = 0;
    // 0-based; kCdOutOfRange outside the list.
    virtual int32_t SelectDevice(int index) = 0;
    // The drive's letter; 0 when it has none or the index is outside the list.
    virtual char DeviceChar(int index) const = 0;
    // vendor + " " + product + " " + revision.
    virtual std::string DeviceName(int index) const = 0;
    virtual int DeviceCount() const = 0;
    // The selected drive's disc: kCdOk with the table filled, kCdFailed when it could not be read
    // or lists no track, kCdNoDeviceSelected.
    virtual int32_t GetTOC(cTOC& toc) = 0;
    // `sectors` raw sectors from `lba` into buffer (sectors × kRawSectorBytes bytes): kCdOk, or
    // kCdReadFailed unless every byte arrived.
    virtual int32_t ReadSectorsRAW(int32_t lba, uint32_t sectors, uint8_t* buffer) = 0;
    // Eject / load the tray.
    virtual int32_t OpenCD() = 0;
    virtual int32_t CloseCD() = 0;
    virtual bool IsDiscPresent() = 0;
};

}  // namespace tavrin::audio
