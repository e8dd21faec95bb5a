/*
 * Emulates an optical drive that answers SCSI commands against the VirtualDisc in its tray.
 * Execute holds the command mutex, counts the opcode, then applies the injected faults (endless
 * timeouts, a pending unit attention, not-ready states, a missing medium) before Dispatch routes
 * the CDB by opcode to a handler. Each handler returns a Reply, an outcome plus data, which
 * Execute copies into the host's buffer and trims to what the host allowed. The Insert, Remove and
 * tray methods replace disc_ and trayOpen_. The fault setters only arm state that later Execute
 * calls consume.
 */
#include "burner/drive/virtual/VirtualDrive.h"

#include <algorithm>
#include <cstring>

#include "burner/drive/ByteView.h"
#include "burner/drive/SenseCodes.h"

namespace tavrin {

namespace {

// Opcodes that need a disc: only these get the injected not-ready faults and the missing-medium
// check in Execute, so the rest still answer with the tray empty.
bool IsMediaCommand(std::uint8_t opcode) {
    switch (opcode) {
        case 0x00:
        case 0x25:
        case 0x2A:
        case 0x35:
        case 0x43:
        case 0x51:
        case 0x52:
        case 0x5B:
        case 0x5D:
        case 0xAD:
        case 0xBE:
            return true;
        default:
            return false;
    }
}

// Commands that report no pending unit attention (they are how a host finds out what happened).
bool PassesUnitAttention(std::uint8_t opcode) { return opcode == 0x12 || opcode == 0x46 || opcode == 0x4A; }

// How many reply bytes the host allows, read from where each command keeps that field. For 0xBE,
// bytes 6 to 8 hold a 24-bit block count; 3 blocks allow 3 × 2352 = 7056 bytes. 0x25 has no field
// and always gets 8; the other opcodes use the 16 bits at byte 7.
std::uint32_t AllocationLength(const ScsiCommand& c) {
    const ByteView cdb(c.cdb, static_cast<std::size_t>(c.cdbLength));
    switch (cdb.at(0)) {
        case 0x12:
            return cdb.be16(3);
        case 0x25:
            return 8;
        case 0xAD:
            return cdb.be16(8);
        case 0xBE:
            return (cdb.be32(5) & 0xFFFFFF) * kCdSectorBytes;
        default:
            return cdb.be16(7);
    }
}

}  // namespace

// Both speeds start at the maximum the options allow.
VirtualDrive::VirtualDrive(VirtualDriveOptions options)
    : options_(std::move(options)), page05_(DefaultWriteParameters()) {
    readSpeed_ = options_.maxReadSpeed;
    writeSpeed_ = options_.maxWriteSpeed;
}

VirtualDrive::~VirtualDrive() = default;

void VirtualDrive::InsertBlank(bool rewritable, const std::string& imagePath) {
    disc_ = VirtualDisc::Blank(rewritable, imagePath);
    trayOpen_ = false;
}

bool VirtualDrive::InsertAudioImage(const std::string& cuePath, std::string& error) {
    std::optional<VirtualDisc> disc = VirtualDisc::FromAudioImage(cuePath, error);
    if (!disc) return false;
    disc_ = std::move(disc);
    trayOpen_ = false;
    return true;
}

void VirtualDrive::InsertFinishedDisc() {
    disc_ = VirtualDisc::Finished();
    trayOpen_ = false;
}

void VirtualDrive::InsertDvd() {
    disc_ = VirtualDisc::Dvd();
    trayOpen_ = false;
}

void VirtualDrive::RemoveDisc() {
    disc_.reset();
    trayOpen_ = false;
}

void VirtualDrive::OpenTray() { trayOpen_ = true; }

// With freshBlankAfterEject, closing an opened tray on a recordable CD whose session has closed
// swaps in a new blank of the same kind for the same requested image path. A finished disc, or a
// tray that was never opened, keeps its disc.
void VirtualDrive::CloseTray() {
    if (trayOpen_ && options_.freshBlankAfterEject && disc_ && disc_->Recordable() && disc_->SessionClosed() &&
        disc_->kind() != DiscKind::FinishedCd)
        disc_ = VirtualDisc::Blank(disc_->Rewritable(), disc_->RequestedImagePath());
    trayOpen_ = false;
}

// A recordable disc reports FinishedCd once its session closes. The final return is reached only
// if kind() holds a value outside the enum.
VirtualMedium VirtualDrive::Medium() const {
    if (trayOpen_) return VirtualMedium::TrayOpen;
    if (!disc_) return VirtualMedium::NoDisc;
    switch (disc_->kind()) {
        case DiscKind::BlankCdR:
            return disc_->SessionClosed() ? VirtualMedium::FinishedCd : VirtualMedium::BlankCdR;
        case DiscKind::BlankCdRw:
            return disc_->SessionClosed() ? VirtualMedium::FinishedCd : VirtualMedium::BlankCdRw;
        case DiscKind::FinishedCd:
            return VirtualMedium::FinishedCd;
        case DiscKind::PressedAudioCd:
            return VirtualMedium::PressedAudioCd;
        case DiscKind::Dvd:
            return VirtualMedium::Dvd;
    }
    return VirtualMedium::NoDisc;
}

// The host asks where the image went while a burn on another thread may be writing it.
std::string VirtualDrive::WrittenCuePath() const {
    std::lock_guard lock(commandMutex_);
    return lastCue_;
}
std::string VirtualDrive::ImageError() const {
    std::lock_guard lock(commandMutex_);
    return disc_ ? disc_->ImageError() : std::string{};
}
std::string VirtualDrive::WrittenBinPath() const {
    std::lock_guard lock(commandMutex_);
    return lastBin_;
}

void VirtualDrive::SetNotReady(bool on) { notReady_ = on; }
// Negative counts become 0. MediaFault fails one media command per unit of the count.
void VirtualDrive::BecomeReadyAfter(int times) { becomingReady_ = std::max(times, 0); }
void VirtualDrive::RaiseUnitAttention() { unitAttention_ = true; }
void VirtualDrive::FillBuffer(int writes) { bufferFull_ = std::max(writes, 0); }
void VirtualDrive::FailWriteAt(std::int32_t lba) { failWriteAt_ = lba; }
// Execute decrements only positive counts, so a negative times makes the opcode time out forever
// and 0 lets it run.
void VirtualDrive::NeverComplete(std::uint8_t opcode, int times) { neverComplete_[opcode] = times; }
void VirtualDrive::ClearFaults() {
    notReady_ = unitAttention_ = false;
    becomingReady_ = bufferFull_ = 0;
    bufferBusy_ = false;
    failWriteAt_.reset();
    neverComplete_.clear();
}

int VirtualDrive::CommandCount(std::uint8_t opcode) const {
    const auto it = counts_.find(opcode);
    return it == counts_.end() ? 0 : it->second;
}

// An injected not-ready wins over becoming-ready. The becoming-ready count is used up only by
// media commands.
std::optional<ScsiOutcome> VirtualDrive::MediaFault(bool mediaCommand) {
    if (!mediaCommand) return std::nullopt;
    if (notReady_) return ScsiOutcome::Check(sense::kNotReady, sense::kAscNotReady, sense::kAscqNotReportable);
    if (becomingReady_ > 0) {
        --becomingReady_;
        return ScsiOutcome::Check(sense::kNotReady, sense::kAscNotReady, sense::kAscqBecomingReady);
    }
    return std::nullopt;
}

// An open tray is checked first, so it is reported even with a disc inside. The two cases differ
// only in their qualifier.
std::optional<ScsiOutcome> VirtualDrive::NotReadyForMedia() const {
    if (trayOpen_) return ScsiOutcome::Check(sense::kNotReady, sense::kAscMediumNotPresent, 0x02);
    if (!disc_) return ScsiOutcome::Check(sense::kNotReady, sense::kAscMediumNotPresent, 0x01);
    return std::nullopt;
}

ScsiOutcome VirtualDrive::Execute(const ScsiCommand& c) {
    std::unique_lock lock(commandMutex_);
    // A missing or short CDB is refused before counting, so CommandCount never sees it.
    if (!c.cdb || c.cdbLength < 6) return ScsiOutcome::Check(sense::kIllegalRequest, sense::kAscInvalidOpcode, 0);
    const std::uint8_t opcode = c.cdb[0];
    ++counts_[opcode];
    // A timed-out command is counted but has no other effect, and a pending unit attention stays
    // pending.
    if (auto it = neverComplete_.find(opcode); it != neverComplete_.end() && it->second != 0) {
        if (it->second > 0) --it->second;
        return ScsiOutcome::TimedOut();
    }
    // The unit attention goes to just one command. The commands that pass it leave it set for the
    // next one.
    if (unitAttention_ && !PassesUnitAttention(opcode)) {
        unitAttention_ = false;
        return ScsiOutcome::Check(sense::kUnitAttention, sense::kAscMediumChanged, 0x00);
    }
    // MediaFault comes first, so an injected not-ready is reported even when the tray is open.
    if (auto fault = MediaFault(IsMediaCommand(opcode))) return *fault;
    if (IsMediaCommand(opcode))
        if (auto missing = NotReadyForMedia()) return *missing;

    // With a real-time buffer, a write first calls FeedRealtimeBuffer with 0 bytes and fails with
    // any outcome it returns, before Dispatch runs. Only a successful write feeds its buffer
    // length, and only a successful 0x35 drains the buffer.
    const bool realtime = options_.realtimeBufferSeconds > 0;
    if (realtime && opcode == 0x2A)
        if (auto lost = FeedRealtimeBuffer(0, lock)) return *lost;
    Reply reply = Dispatch(c);
    if (realtime && reply.outcome.status == 0) {
        if (opcode == 0x2A) FeedRealtimeBuffer(c.bufferLength, lock);
        if (opcode == 0x35) DrainRealtimeBuffer(lock);
    }
    // A closed track (or session) ends the stream; the next track starts a new one.
    if (opcode == 0x5B) streaming_ = streamLost_ = false;
    // Data is copied only for a successful data-in command with a buffer. n is the least of reply,
    // allocation and buffer size: a 36-byte reply, 96 allowed and a 255-byte buffer copy 36, and
    // transferred reports that.
    if (reply.outcome.status == 0 && c.dataIn && c.buffer && !reply.data.empty()) {
        const std::size_t n = std::min<std::size_t>({reply.data.size(), AllocationLength(c), c.bufferLength});
        std::memcpy(c.buffer, reply.data.data(), n);
        reply.outcome.transferred = static_cast<std::uint32_t>(n);
    }
    // The last published image names stay after CloseTray swaps in a blank whose CuePath is empty.
    // A pressed audio disc's own paths are never reported.
    if (disc_ && !disc_->CuePath().empty() && disc_->kind() != DiscKind::PressedAudioCd) {
        lastCue_ = disc_->CuePath();
        lastBin_ = disc_->BinPath();
    }
    return reply.outcome;
}

// 0x2A, 0x55 and 0x5D must send data out, and any other opcode with a non-empty buffer must read
// data in. A command with no buffer or a zero length skips the check.
VirtualDrive::Reply VirtualDrive::Dispatch(const ScsiCommand& c) {
    const bool dataCommandWithWrongDirection =
        c.buffer && c.bufferLength > 0 &&
        ((c.cdb[0] == 0x2A || c.cdb[0] == 0x55 || c.cdb[0] == 0x5D) ? c.dataIn : !c.dataIn);
    if (dataCommandWithWrongDirection)
        return {ScsiOutcome::Check(sense::kIllegalRequest, sense::kAscInvalidFieldInCdb, 0), {}};
    switch (c.cdb[0]) {
        case 0x00:
            return {ScsiOutcome::Good(), {}};
        case 0x12:
            return Inquiry(c);
        case 0x1B:
            return StartStop(c);
        case 0x1E:
            // Only bit 0 of byte 4 is used, to set locked_.
            locked_ = c.cdb[4] & 0x01;
            return {ScsiOutcome::Good(), {}};
        case 0x25:
            return ReadCapacity();
        case 0x2A:
            return Write(c);
        case 0x35:
            return SynchronizeCache();
        case 0x43:
            return ReadToc(c);
        case 0x46:
            return GetConfiguration(c);
        case 0x4A:
            return EventStatus(c);
        case 0x51:
            return ReadDiscInformation();
        case 0x52:
            return ReadTrackInformation(c);
        case 0x55:
            return ModeSelect(c);
        case 0x5A:
            return ModeSense(c);
        case 0x5B:
            return CloseTrackSession(c);
        case 0x5C:
            return ReadBufferCapacity();
        case 0x5D:
            return SendCueSheet(c);
        case 0xAD:
            return ReadDvdStructure(c);
        case 0xBB:
            return SetSpeed(c);
        case 0xBE:
            return ReadCd(c);
        default:
            return {ScsiOutcome::Check(sense::kIllegalRequest, sense::kAscInvalidOpcode, 0), {}};
    }
}

}  // namespace tavrin
