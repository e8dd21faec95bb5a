// Feeds random answers to every parser of drive data: mode pages (write parameters,
// capabilities with speed descriptors, timers), disc information, ATIP, TOC, configuration,
// track information, buffer capacity, INQUIRY, audio sectors read back. The fuzzing drive
// answers each command from the input: a control byte (good with data / check condition /
// time-out), then a length and data.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "burner/drive/AttachedDrives.h"
#include "burner/drive/ByteView.h"
#include "burner/drive/DiscInfo.h"
#include "burner/drive/DriveState.h"
#include "burner/drive/HostWait.h"
#include "burner/drive/MmcCommands.h"
#include "burner/drive/MmcSpeeds.h"
#include "burner/drive/cCDROM.h"
#include "burner/drive/clsCDInf.h"
#include "burner/drive/clsDriveInf.h"
#include "burner/drive/clsManager.h"
#include "burner/drive/clsWriterParams.h"
#include "burner/drive/sg/DeviceSystem.h"

namespace {

using namespace tavrin;

class NoDevices final : public DeviceSystem {
public:
    std::vector<std::string> OpticalDevices() override { return {}; }
    std::vector<std::string> GenericDevices() override { return {}; }
    bool GenericDriverPresent() override { return false; }
    int Open(const std::string&, bool) override { return -1; }
    int Ioctl(int, unsigned long, void*) override { return -1; }
    void Close(int) override {}
};

class FuzzingDrive final : public ScsiTarget {
public:
    FuzzingDrive(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    ScsiOutcome Execute(const ScsiCommand& c) override {
        if (pos_ >= size_) return ScsiOutcome::Check(2, 0x3A, 0);  // out of input: no disc
        const std::uint8_t control = data_[pos_++];
        switch (control & 0x03) {
            case 1:
                return ScsiOutcome::Check(Next(), Next(), Next());
            case 2:
                return ScsiOutcome::TimedOut();
            default:
                break;
        }
        ScsiOutcome outcome = ScsiOutcome::Good();
        if (c.dataIn && c.buffer && c.bufferLength > 0) {
            std::size_t length = (std::size_t{Next()} << 8) | Next();
            length = std::min({length, std::size_t{c.bufferLength}, size_ - std::min(pos_, size_)});
            if (length > 0) std::memcpy(c.buffer, data_ + pos_, length);
            pos_ += length;
            // A drive may claim more than it sent; the transport must cope either way.
            outcome.transferred = (control & 0x04) ? c.bufferLength : static_cast<std::uint32_t>(length);
        }
        return outcome;
    }

private:
    std::uint8_t Next() { return pos_ < size_ ? data_[pos_++] : 0; }
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool once = [] {
        cCDROM::Instance().SetDeviceSystem(std::make_shared<NoDevices>());
        SetSleepFunction([](unsigned) {});
        return true;
    }();
    (void)once;
    AttachDrive('F', std::make_shared<FuzzingDrive>(data, size));
    const std::string id = "F";

    clsDriveInf drive;
    drive.GetInfo(id);
    drive.GetWriteSpeeds(id);
    drive.GetReadSpeeds(id);
    clsCDInf disc;
    disc.GetInfo(id);
    clsWriterParams page;
    if (page.GetData(id)) {
        page.ExtractData();
        page.AudioPauseLength = 150;
        page.SendData(id);
        page.PageBytes();
    }
    clsManager().SetCDRomSpeed(id, 65535, 7056);
    mmc::Answer toc;
    mmc::ReadTOC(id, 0, false, 0, toc, 804);
    mmc::Answer track;
    mmc::ReadTrackInfo(id, 1, 1, track, 35);
    static const std::uint8_t sectors[2352 * 2] = {};
    mmc::WriteBlocks(id, ByteView(track).be32(12), 2, sectors, sizeof sectors);
    std::uint8_t readBack[2352 * 2];
    mmc::ReadCdAudio(id, 0, 2, readBack);
    IsTrayOpen(id);
    IsDiscPresent(id);
    DetachDrive('F');
    return 0;
}
