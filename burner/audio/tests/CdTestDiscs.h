#pragma once
// Pressed audio CDs for the CD track source tests: BIN/CUE images written at test time whose
// every sector says which disc and sector it is, played by virtual drives. A drive's READ CD
// commands are recorded, and device nodes can be served from virtual drives, so the SG_IO and
// kernel CD-ROM routes run without a device.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "burner/audio/cSoundSTRM.h"
#include "burner/drive/ScsiTarget.h"
#include "burner/drive/virtual/VirtualDrive.h"

namespace tavrin::audio::testing {

using Bytes = std::vector<uint8_t>;

// Makes folder the current one while it lives: track files given by a bare name are found there.
class InFolder {
public:
    explicit InFolder(const std::filesystem::path& folder);
    ~InFolder();
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::filesystem::path before_;
};

// The 44 bytes of a track file, written to path.
void WriteTrackFile(const std::filesystem::path& path, uint8_t track, int32_t start, int32_t length);

// One raw sector: 588 stereo frames, left = the sector number, right = disc + frame number.
Bytes SectorBytes(uint16_t disc, int32_t lba);
// Sectors first..first+count-1 one after the other.
Bytes SectorRange(uint16_t disc, int32_t first, int32_t count);

struct ImageTrack {
    int32_t pauseStart;  // INDEX 00, or the same as start for no pause
    int32_t start;       // INDEX 01
};

// disc.cue + disc.bin in folder with the tracks and `sectors` sectors in all. Images longer than
// a few thousand sectors are left sparse (silence) to keep the test fast.
std::string WriteAudioImage(const std::filesystem::path& folder, uint16_t disc, const std::vector<ImageTrack>& tracks,
                            int32_t sectors);

// A virtual drive holding such an image, which records every READ CD it is sent.
class RecordingCdDrive final : public ScsiTarget {
public:
    RecordingCdDrive(const std::string& cuePath, VirtualDriveOptions options = {});
    ScsiOutcome Execute(const ScsiCommand& command) override;
    VirtualDrive& drive() { return drive_; }
    // (first sector, count) of every READ CD, in order.
    std::vector<std::pair<int32_t, int32_t>> reads;

private:
    VirtualDrive drive_;
};

// Answers the ioctls of device nodes from the drives behind them: SG_IO (when sgIo), the
// generic driver's identity query, and the kernel's CD-ROM requests.
struct DeviceNodes {
    std::map<std::string, std::shared_ptr<ScsiTarget>> drives;
    bool sgIo = true;                    // false: SG_IO is refused on the optical block devices (/dev/srN)
    std::vector<uint32_t> sgIoTimeouts;  // milliseconds of every SG_IO request
    int Ioctl(const std::string& path, unsigned long request, void* argument);
};

// Reads a source in pieces of `piece` bytes until Read returns non-zero: what arrived and that
// code.
std::pair<Bytes, int32_t> ReadToEnd(cSoundSTRM& source, uint32_t piece);

}  // namespace tavrin::audio::testing
