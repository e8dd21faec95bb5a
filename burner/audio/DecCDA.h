#pragma once
// Audio CD tracks as a source: a ".cda" track file names a track by its start and length on the
// disc; the track is looked for on the discs of every CD drive in turn and read raw from the
// first drive whose disc has a track of exactly that start and length.
//
// Track files on Linux (see CdaTrackPath.h): "D:/Track01.cda" names track 1 of the disc in
// drive D; any other path must be a track file on disk. Either way the path may have at most
// one separator: a track file belongs at the root of a drive.
//
// Codes: OpenSource 4 when no CD drive can be reached or no disc has the track, 1 for a path not
// at a drive root or a file that is missing or not a track file; Read and SeekTo as cdManager.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "burner/audio/CdaTrackFile.h"
#include "burner/audio/cSoundSTRM.h"
#include "burner/audio/cTOC.h"
#include "burner/audio/cd/cdManager.h"
#include "burner/drive/sg/DeviceSystem.h"

namespace tavrin::audio {

class DecCDA final : public cSoundSource {
public:
    // The machine's drives, with the virtual drives the user set up.
    DecCDA();
    // The drives of the given device system (and the in-process drives attached meanwhile).
    explicit DecCDA(std::shared_ptr<DeviceSystem> devices);
    ~DecCDA() override;

    // --- the drives, through the way of reaching them chosen at first use ---
    int DeviceCount();
    std::string DeviceName(int index);
    char DeviceChar(int index);
    bool SelectDevice(int index);
    // The selected drive's table of contents.
    std::optional<cTOC> toc();
    bool DiscPresent();
    int32_t OpenCD();
    int32_t CloseCD();
    // "D:/Track01.cda", … for the audio tracks of the disc in the drive with this letter; empty
    // when there is no such drive or its disc cannot be read. An open track stays open.
    std::vector<std::string> TrackFiles(char letter);

    // --- the source ---
    std::vector<std::string> Extensions() const override { return {"cda"}; }
    bool EndOfStream() const override { return manager_.EndOfStream(); }
    const WAVEFORMATEX* WFXPointer() const override { return manager_.WFXPointer(); }
    int32_t OpenSource(const std::string& source) override;
    int32_t CloseSource() override;
    int32_t Read(void* pBuffer, uint32_t cBytes, uint32_t& cBytesRead) override {
        return manager_.Read(pBuffer, cBytes, cBytesRead);
    }
    int32_t SeekTo(int32_t value, int32_t mode) override { return manager_.SeekTo(value, mode); }
    bool Force16Bit() const override { return manager_.Force16Bit(); }
    uint32_t SampleRate() const override { return manager_.SampleRate(); }
    uint16_t Channels() const override { return manager_.Channels(); }
    uint16_t BitsPerSample() const override { return manager_.BitsPerSample(); }
    uint32_t Bitrate() const override { return manager_.Bitrate(); }
    uint32_t Position() const override { return manager_.Position(); }
    uint32_t Duration() const override { return manager_.Duration(); }

private:
    // Chooses the way of reaching the drives once, when it is first needed: creating the source
    // (the writing engine creates every source up front) never touches a drive.
    bool Ready();
    int DeviceWithLetter(char letter);
    // The 44 bytes of the track file the path names; nullopt when there are none.
    std::optional<std::array<uint8_t, kCdaTrackFileSize>> TrackFileBytes(const std::string& path);

    cdManager manager_;
    bool userDrives_ = false;
    bool chosen_ = false;
    bool available_ = false;
    uint64_t attachedGeneration_ = 0;  // the in-process drives as they were at the choice
    int openDevice_ = -1;              // the drive the open track is read from
};

}  // namespace tavrin::audio
