#pragma once
// CD drives reached through the kernel's CD-ROM requests (linux/cdrom.h) on the optical block
// devices: reading the table of contents entry by entry, CD audio reads, drive status and the
// tray. Works where SG_IO is not allowed. Drives take the letters the burner gives them
// (/dev/sr0 is D, /dev/sr1 is E, …); they all have the same name, as the kernel does not say.
#include <memory>
#include <vector>

#include "burner/audio/cd/cCDAccess.h"
#include "burner/drive/sg/DeviceSystem.h"

namespace tavrin::audio {

class cdIOCTL final : public cCDAccess {
public:
    explicit cdIOCTL(std::shared_ptr<DeviceSystem> devices) : devices_(std::move(devices)) {}
    ~cdIOCTL() override { DeInitMe(); }

    int32_t InitMe() override;
    void DeInitMe() override;
    int32_t SelectDevice(int index) override;
    char DeviceChar(int index) const override;
    std::string DeviceName(int index) const override;
    int DeviceCount() const override { return static_cast<int>(drives_.size()); }
    int32_t GetTOC(cTOC& toc) override;
    int32_t ReadSectorsRAW(int32_t lba, uint32_t sectors, uint8_t* buffer) override;
    int32_t OpenCD() override;
    int32_t CloseCD() override;
    bool IsDiscPresent() override;

private:
    struct Drive {
        char letter = 0;
        int fd = -1;
    };
    // The selected drive's descriptor, or -1.
    int SelectedFd() const;
    int32_t Tray(unsigned long request);

    std::shared_ptr<DeviceSystem> devices_;
    std::vector<Drive> drives_;
    int selected_ = -1;
};

}  // namespace tavrin::audio
