/*
 * Holds the command layer shared by the drive routes. Each operation builds a SCSI command block,
 * and Send wraps it as a data-in ScsiCommand with the route's timeout for the target to execute.
 * AddDevice probes each target with INQUIRY and records it under a name built from the answer.
 * DeInitMe empties that list and then lets the subclass close its handles. SelectDevice must come
 * first: until then GetTOC, ReadSectorsRAW, OpenCD and CloseCD answer kCdNoDeviceSelected, and
 * IsDiscPresent answers false.
 */
#include "burner/audio/cd/cdScsiAccess.h"

#include <vector>

namespace tavrin::audio {
namespace {

// Allocation length asked of INQUIRY; the identification fields read below end at byte 35, well
// inside it.
constexpr uint8_t kInquiryLength = 76;
// Room for 100 track descriptors: every track a CD can have and the lead-out.
constexpr uint16_t kTocAllocation = 804;
// The most sectors one buffer length can hold.
constexpr uint32_t kMostSectors = 0xFFFFFFFFu / kRawSectorBytes;

// An identification field of the INQUIRY answer, up to its first zero byte (padding kept).
std::string Field(const std::vector<uint8_t>& answer, size_t from, size_t to, size_t received) {
    std::string text;
    // Stops at the inclusive end index, at the first byte not received, or at a zero byte. With
    // received 20, the product field 16..31 yields at most bytes 16..19, and a zero at byte 18
    // leaves only bytes 16..17.
    for (size_t i = from; i <= to && i < received && answer[i] != 0; ++i) text += static_cast<char>(answer[i]);
    return text;
}

}  // namespace

ScsiOutcome cdScsiAccess::Send(ScsiTarget& target, const uint8_t* cdb, int cdbLength, uint8_t* buffer,
                               uint32_t length) const {
    ScsiCommand command;
    command.cdb = cdb;
    command.cdbLength = cdbLength;
    command.dataIn = true;
    command.buffer = buffer;
    // A null buffer is sent with length 0 whatever length says; StartStop and IsDiscPresent issue
    // their commands this way, with no data phase.
    command.bufferLength = buffer ? length : 0;
    command.timeoutSeconds = timeoutSeconds_;
    return target.Execute(command);
}

bool cdScsiAccess::Succeeds(const uint8_t* cdb, int cdbLength, uint8_t* buffer, uint32_t length) const {
    if (selected_ < 0) return false;
    // SelectDevice range-checks selected_, and DeInitMe resets it to -1 together with the list, so
    // the index is inside devices_ here.
    const ScsiOutcome outcome = Send(*devices_[static_cast<size_t>(selected_)].target, cdb, cdbLength, buffer, length);
    // When a buffer is given, a short transfer counts as failure: a raw read that brings back 3 of
    // 4 sectors is refused as a whole.
    return outcome.completed && outcome.status == 0 && (!buffer || outcome.transferred == length);
}

bool cdScsiAccess::AddDevice(char letter, std::shared_ptr<ScsiTarget> target) {
    if (!target) return false;
    std::vector<uint8_t> answer(kInquiryLength, 0);
    const uint8_t inquiry[6] = {0x12, 0, 0, 0, kInquiryLength, 0};
    const ScsiOutcome outcome = Send(*target, inquiry, 6, answer.data(), kInquiryLength);
    // Only a command that could not be sent drops the drive. A drive that answers INQUIRY with an
    // error is still kept, with a name that is just the two separating spaces.
    if (!outcome.sent) return false;
    // received bounds every Field call, so the bytes of a failed or short answer are never taken
    // as name text.
    const size_t received = outcome.completed && outcome.status == 0 ? outcome.transferred : 0;
    Device device{letter, std::move(target), {}};
    // Vendor, product and revision come from bytes 8-15, 16-31 and 32-35, joined by single spaces;
    // spaces padding a field are kept, as in "ACME     CD READER        2.0 ".
    device.name =
        Field(answer, 8, 15, received) + " " + Field(answer, 16, 31, received) + " " + Field(answer, 32, 35, received);
    devices_.push_back(std::move(device));
    return true;
}

void cdScsiAccess::DeInitMe() {
    // The list and the selection go before CloseDrives, so the subclass closes its handles only
    // once the device list is gone.
    devices_.clear();
    selected_ = -1;
    CloseDrives();
}

int32_t cdScsiAccess::SelectDevice(int index) {
    // An index out of range leaves the previous selection as it was.
    if (index < 0 || index >= DeviceCount()) return kCdOutOfRange;
    selected_ = index;
    return kCdOk;
}

char cdScsiAccess::DeviceChar(int index) const {
    return index >= 0 && index < DeviceCount() ? devices_[static_cast<size_t>(index)].letter : '\0';
}

std::string cdScsiAccess::DeviceName(int index) const {
    return index >= 0 && index < DeviceCount() ? devices_[static_cast<size_t>(index)].name : std::string();
}

int32_t cdScsiAccess::GetTOC(cTOC& toc) {
    if (selected_ < 0) return kCdNoDeviceSelected;
    std::vector<uint8_t> answer(kTocAllocation, 0);
    // READ TOC with the MSF bit clear, so start addresses come as LBAs. The allocation length is
    // big-endian in bytes 7-8: 804 (0x324) becomes 0x03, 0x24.
    const uint8_t readToc[10] = {0x43, 0, 0, 0, 0, 0, 0, kTocAllocation >> 8, kTocAllocation & 0xFF, 0};
    const ScsiOutcome outcome =
        Send(*devices_[static_cast<size_t>(selected_)].target, readToc, 10, answer.data(), kTocAllocation);
    // Unlike Succeeds, this accepts a short transfer and hands FromReadTocAnswer only the bytes
    // that arrived.
    if (!outcome.completed || outcome.status != 0) return kCdFailed;
    return toc.FromReadTocAnswer(answer.data(), outcome.transferred) ? kCdOk : kCdFailed;
}

int32_t cdScsiAccess::ReadSectorsRAW(int32_t lba, uint32_t sectors, uint8_t* buffer) {
    if (selected_ < 0) return kCdNoDeviceSelected;
    // The cap keeps sectors * kRawSectorBytes inside the 32-bit length. Zero sectors or a null
    // buffer fail as a read error and send no command.
    if (!buffer || sectors == 0 || sectors > kMostSectors) return kCdReadFailed;
    // The LBA goes in big-endian in bytes 2-5 and the count in bytes 6-8: 4 sectors at LBA 451
    // give 00 00 01 C3 and 00 00 04.
    const auto start = static_cast<uint32_t>(lba);
    // Any sector type; sync, headers, user data and error fields (all 2352 bytes); no sub-channel.
    const uint8_t readCd[12] = {0xBE,
                                0,
                                static_cast<uint8_t>(start >> 24),
                                static_cast<uint8_t>(start >> 16),
                                static_cast<uint8_t>(start >> 8),
                                static_cast<uint8_t>(start),
                                static_cast<uint8_t>(sectors >> 16),
                                static_cast<uint8_t>(sectors >> 8),
                                static_cast<uint8_t>(sectors),
                                0xF8,
                                0,
                                0};
    // Four sectors ask for 4 * 2352 = 9408 bytes, and every one of them must arrive.
    return Succeeds(readCd, 12, buffer, sectors * kRawSectorBytes) ? kCdOk : kCdReadFailed;
}

int32_t cdScsiAccess::StartStop(bool load) {
    if (selected_ < 0) return kCdNoDeviceSelected;
    // START STOP UNIT with LoEj set: value 3 also sets Start and loads the tray, while value 2
    // ejects it.
    const uint8_t startStop[6] = {0x1B, 0, 0, 0, static_cast<uint8_t>(load ? 3 : 2), 0};
    return Succeeds(startStop, 6) ? kCdOk : kCdFailed;
}

bool cdScsiAccess::IsDiscPresent() {
    // An all-zero six-byte block is TEST UNIT READY. No selected drive and a drive that is not
    // ready both read as no disc.
    const uint8_t testUnitReady[6] = {};
    return Succeeds(testUnitReady, 6);
}

}  // namespace tavrin::audio
