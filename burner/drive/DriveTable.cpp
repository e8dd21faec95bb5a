#include "burner/drive/DriveTable.h"

#include <scsi/scsi.h>
#include <scsi/sg.h>

#include "burner/drive/AttachedDrives.h"
#include "burner/drive/sg/SgIoTarget.h"

namespace tavrin {

namespace {
// Sense bytes asked for on each route (the pass-through route's 31, the generic route's 14).
constexpr std::uint8_t kLetterRouteSense = 31;
constexpr std::uint8_t kGenericRouteSense = 14;
constexpr int kTypeWorm = 0x04;
constexpr int kTypeRom = 0x05;

struct IdLun {
    int devId = 0;
    int hostUniqueId = 0;
};
}  // namespace

int DriveTable::Index(char letter) {
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    return (letter >= 'A' && letter <= 'Z') ? letter - 'A' : -1;
}

std::optional<ScsiAddress> DriveTable::QueryBlockAddress(int fd) {
    IdLun idlun;
    if (devices_->Ioctl(fd, SCSI_IOCTL_GET_IDLUN, &idlun) != 0) return std::nullopt;
    int host = 0;
    if (devices_->Ioctl(fd, SCSI_IOCTL_GET_BUS_NUMBER, &host) != 0) host = (idlun.devId >> 24) & 0xFF;
    return ScsiAddress{host, idlun.devId & 0xFF};
}

void DriveTable::FillLetters() {
    if (lettersFilled_) return;
    lettersFilled_ = true;
    int index = Index(kFirstOpticalLetter);
    for (const std::string& path : devices_->OpticalDevices()) {
        if (index >= 26) break;
        LetterSlot& slot = letters_[index++];
        slot.optical = true;
        // Read-write so that writing commands pass the block layer's command filter; the node
        // is an optical drive (the sr driver binds nothing else), and it is opened without
        // blocking so an empty drive does not stall us.
        int fd = devices_->Open(path, true);
        if (fd < 0) fd = devices_->Open(path, false);
        if (fd < 0) continue;
        slot.address = QueryBlockAddress(fd);
        slot.target = std::make_shared<SgIoTarget>(devices_, fd, kLetterRouteSense);
    }
    int inProcessTarget = 0;
    for (auto& [letter, drive] : AttachedDrives()) {
        LetterSlot& slot = letters_[Index(letter)];
        if (slot.optical) continue;
        slot.optical = true;
        slot.target = drive;
        slot.address = ScsiAddress{kInProcessHost, inProcessTarget++};
    }
}

bool DriveTable::IsOptical(char letter) {
    FillLetters();
    const int i = Index(letter);
    return i >= 0 && letters_[i].optical;
}

std::shared_ptr<ScsiTarget> DriveTable::ByLetter(char letter) {
    FillLetters();
    const int i = Index(letter);
    return i >= 0 ? letters_[i].target : nullptr;
}

std::optional<ScsiAddress> DriveTable::AddressOf(char letter) {
    FillLetters();
    const int i = Index(letter);
    return i >= 0 ? letters_[i].address : std::nullopt;
}

std::optional<char> DriveTable::LetterAt(const ScsiAddress& address) {
    FillLetters();
    for (int i = 0; i < 26; ++i)
        if (letters_[i].optical && letters_[i].address == address) return static_cast<char>('A' + i);
    return std::nullopt;
}

void DriveTable::FillGeneric() {
    if (genericFilled_) return;
    genericFilled_ = true;
    for (const std::string& path : devices_->GenericDevices()) {
        // The identity query needs no write access; only a device that says it is an optical
        // drive is reopened for commands. Disks, tapes and the rest are never sent anything.
        const int probe = devices_->Open(path, false);
        if (probe < 0) continue;
        sg_scsi_id id{};
        const bool known = devices_->Ioctl(probe, SG_GET_SCSI_ID, &id) == 0;
        devices_->Close(probe);
        if (!known || (id.scsi_type != kTypeRom && id.scsi_type != kTypeWorm) || id.lun != 0) continue;
        const int fd = devices_->Open(path, true);
        if (fd < 0) continue;
        generic_.push_back(
            {ScsiAddress{id.host_no, id.scsi_id}, std::make_shared<SgIoTarget>(devices_, fd, kGenericRouteSense)});
    }
    FillLetters();
    for (int i = 0; i < 26; ++i) {
        const LetterSlot& slot = letters_[i];
        if (slot.target && slot.address && slot.address->host == kInProcessHost)
            generic_.push_back({*slot.address, slot.target});
    }
}

std::shared_ptr<ScsiTarget> DriveTable::ByAddress(const ScsiAddress& address) {
    FillGeneric();
    for (const GenericSlot& slot : generic_)
        if (slot.address == address) return slot.target;
    return nullptr;
}

std::vector<ScsiAddress> DriveTable::GenericAddresses() {
    FillGeneric();
    std::vector<ScsiAddress> addresses;
    for (const GenericSlot& slot : generic_) addresses.push_back(slot.address);
    return addresses;
}

void DriveTable::Close() {
    letters_ = {};
    generic_.clear();
    lettersFilled_ = genericFilled_ = false;
}

}  // namespace tavrin
