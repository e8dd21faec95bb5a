#pragma once
// Reads one track of an audio CD as a stream of CD audio (44 100 Hz, 16-bit stereo), four raw
// sectors per drive command, through the first way of reaching the drives that works here.
//
// Codes: SelectTrack 3 for a track the disc does not have, 4 when its table of contents cannot
// be read; Read 5 at the end of the track or when a raw read fails (the bytes before are still
// delivered); SeekTo 3 for a value out of range. OpenSource always returns 1: tracks are chosen
// with SelectDevice and SelectTrack (DecCDA does that from a track file).
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "burner/audio/cSoundSTRM.h"
#include "burner/audio/cTOC.h"
#include "burner/audio/cd/cCDAccess.h"
#include "burner/drive/sg/DeviceSystem.h"

namespace tavrin::audio {

// Sectors read per drive command.
constexpr uint32_t kSectorsPerRead = 4;

class cdManager final : public cPcmSoundSource {
public:
    explicit cdManager(std::shared_ptr<DeviceSystem> devices);
    ~cdManager() override;
    cdManager(const cdManager&) = delete;
    cdManager& operator=(const cdManager&) = delete;

    // Tries cdSPTI, cdIOCTL (unless DisableIOCTL) and cdASPI in that order and keeps the first that
    // finds a CD drive. False when none does.
    bool InitManager(bool DisableIOCTL);
    // The same over the given ways, in order.
    bool InitManager(std::vector<std::unique_ptr<cCDAccess>> candidates);

    int DeviceCount() const;
    std::string DeviceName(int index) const;
    char DeviceChar(int index) const;
    bool SelectDevice(int index);
    // The selected drive's disc; nullopt when it cannot be read.
    std::optional<cTOC> GetTOC();
    int32_t SelectTrack(size_t track);
    // Forgets the track: nothing more is read until one is selected again.
    void DeselectTrack();
    bool IsDiscPresent();
    int32_t OpenCD();
    int32_t CloseCD();

    // --- the selected track as a source ---
    std::vector<std::string> Extensions() const override { return {"cda"}; }
    bool EndOfStream() const override;
    int32_t OpenSource(const std::string&) override { return 1; }
    int32_t CloseSource() override { return 0; }
    int32_t Read(void* pBuffer, uint32_t cBytes, uint32_t& cBytesRead) override;
    int32_t SeekTo(int32_t value, int32_t mode) override;
    bool Force16Bit() const override { return true; }
    uint32_t Bitrate() const override { return 1411200; }
    uint32_t Position() const override;
    uint32_t Duration() const override;

private:
    bool Refill();

    std::shared_ptr<DeviceSystem> devices_;
    std::unique_ptr<cCDAccess> access_;
    int32_t trackStart_ = 0;   // first sector of the selected track
    int32_t trackLength_ = 0;  // sectors up to the next entry of the table
    int32_t position_ = 0;     // sectors from the track start already read into the buffer
    bool readFailed_ = false;  // the track ended early: a raw read failed
    std::array<uint8_t, kSectorsPerRead * kRawSectorBytes> buffer_{};
    uint32_t valid_ = 0;   // bytes of buffer_ that hold sectors
    uint32_t offset_ = 0;  // bytes of them already delivered
};

}  // namespace tavrin::audio
