/*
 * Gives each openable optical device the next drive letter and keeps its descriptor; the selected
 * descriptor then serves kernel CD-ROM requests. The table of contents is rebuilt entry by entry
 * as a READ TOC answer with minute/second/frame addresses, so cTOC parses it as it does for the
 * SCSI routes. Audio is read in requests of at most one second, and tray and disc status each take
 * a single ioctl.
 */
#include "burner/audio/cd/cdIOCTL.h"

#include <linux/cdrom.h>

#include <algorithm>

#include "burner/drive/DriveTable.h"

namespace tavrin::audio {
namespace {

constexpr const char* kGenericName = "Generic CD-ROM drive v1";
// The kernel takes at most one second of audio per request.
constexpr uint32_t kMostSectorsPerRequest = CD_FRAMES;

// ioctl requests whose argument is a number, not an address.
void* NumberArgument(unsigned long value) { return reinterpret_cast<void*>(value); }

}  // namespace

int32_t cdIOCTL::InitMe() {
    DeInitMe();
    char letter = kFirstOpticalLetter;
    for (const std::string& path : devices_->OpticalDevices()) {
        // Devices past Z get no letter and are not listed.
        if (letter > 'Z') break;
        // The letter advances even when the open fails, so an unopenable /dev/sr0 still uses D and
        // /dev/sr1 keeps E.
        const char thisLetter = letter++;
        const int fd = devices_->Open(path, false);
        if (fd >= 0) drives_.push_back({thisLetter, fd});
    }
    return drives_.empty() ? kCdFailed : kCdOk;
}

void cdIOCTL::DeInitMe() {
    for (const Drive& drive : drives_) devices_->Close(drive.fd);
    drives_.clear();
    // Reset with the list so SelectedFd never indexes a cleared vector.
    selected_ = -1;
}

int32_t cdIOCTL::SelectDevice(int index) {
    if (index < 0 || index >= DeviceCount()) return kCdOutOfRange;
    selected_ = index;
    return kCdOk;
}

char cdIOCTL::DeviceChar(int index) const {
    return index >= 0 && index < DeviceCount() ? drives_[static_cast<size_t>(index)].letter : '\0';
}

std::string cdIOCTL::DeviceName(int index) const {
    return index >= 0 && index < DeviceCount() ? kGenericName : std::string();
}

// Safe to index because selected_ is set only by SelectDevice within range and reset by DeInitMe.
int cdIOCTL::SelectedFd() const { return selected_ >= 0 ? drives_[static_cast<size_t>(selected_)].fd : -1; }

int32_t cdIOCTL::GetTOC(cTOC& toc) {
    const int fd = SelectedFd();
    if (fd < 0) return kCdNoDeviceSelected;
    cdrom_tochdr header{};
    if (devices_->Ioctl(fd, CDROMREADTOCHDR, &header) != 0) return kCdFailed;
    // A reversed range or a track number above 99 cannot fit a CD table, so the disc counts as
    // unreadable.
    if (header.cdth_trk1 < header.cdth_trk0 || header.cdth_trk1 > 99) return kCdFailed;
    // The same answer READ TOC gives with minute/second/frame addresses, one entry at a time.
    std::vector<uint8_t> answer = {0, 0, header.cdth_trk0, header.cdth_trk1};
    // Builds one 8-byte descriptor: ADR in the high nibble and control in the low, then minute,
    // second and frame in bytes 5 to 7, which FromReadTocMsfAnswer turns into a sector number.
    auto addEntry = [&](int track) {
        cdrom_tocentry entry{};
        entry.cdte_track = static_cast<uint8_t>(track);
        entry.cdte_format = CDROM_MSF;
        if (devices_->Ioctl(fd, CDROMREADTOCENTRY, &entry) != 0) return false;
        answer.insert(answer.end(),
                      {0, static_cast<uint8_t>(entry.cdte_adr << 4 | entry.cdte_ctrl), static_cast<uint8_t>(track), 0,
                       0, entry.cdte_addr.msf.minute, entry.cdte_addr.msf.second, entry.cdte_addr.msf.frame});
        return true;
    };
    for (int track = header.cdth_trk0; track <= header.cdth_trk1; ++track)
        if (!addEntry(track)) return kCdFailed;
    // The lead-out goes last so cTOC files it in the final slot, giving the last track a length.
    if (!addEntry(CDROM_LEADOUT)) return kCdFailed;
    // The length field excludes its own two bytes: tracks 1 to 3 plus the lead-out make 4 + 4 × 8
    // = 36 bytes, so 34 is stored.
    const size_t length = answer.size() - 2;
    answer[0] = static_cast<uint8_t>(length >> 8);
    answer[1] = static_cast<uint8_t>(length);
    return toc.FromReadTocMsfAnswer(answer.data(), answer.size()) ? kCdOk : kCdFailed;
}

int32_t cdIOCTL::ReadSectorsRAW(int32_t lba, uint32_t sectors, uint8_t* buffer) {
    const int fd = SelectedFd();
    if (fd < 0) return kCdNoDeviceSelected;
    if (!buffer || sectors == 0) return kCdReadFailed;
    for (uint32_t done = 0; done < sectors;) {
        // With CD_FRAMES at 75, a 200-sector read becomes requests of 75, 75 and 50, each written
        // at done × 2352 bytes into the buffer.
        const uint32_t count = std::min(sectors - done, kMostSectorsPerRequest);
        cdrom_read_audio request{};
        request.addr.lba = lba + static_cast<int32_t>(done);
        request.addr_format = CDROM_LBA;
        request.nframes = static_cast<int>(count);
        request.buf = buffer + static_cast<size_t>(done) * kRawSectorBytes;
        // A failed chunk ends the call; earlier chunks stay in the buffer, but the whole read
        // reports failure.
        if (devices_->Ioctl(fd, CDROMREADAUDIO, &request) != 0) return kCdReadFailed;
        done += count;
    }
    return kCdOk;
}

int32_t cdIOCTL::Tray(unsigned long request) {
    const int fd = SelectedFd();
    if (fd < 0) return kCdNoDeviceSelected;
    return devices_->Ioctl(fd, request, nullptr) == 0 ? kCdOk : kCdFailed;
}

int32_t cdIOCTL::OpenCD() { return Tray(CDROMEJECT); }

int32_t cdIOCTL::CloseCD() { return Tray(CDROMCLOSETRAY); }

bool cdIOCTL::IsDiscPresent() {
    const int fd = SelectedFd();
    // The argument is the slot number itself; only CDS_DISC_OK counts, so an open tray or unknown
    // status reads as no disc.
    return fd >= 0 && devices_->Ioctl(fd, CDROM_DRIVE_STATUS, NumberArgument(CDSL_CURRENT)) == CDS_DISC_OK;
}

}  // namespace tavrin::audio
