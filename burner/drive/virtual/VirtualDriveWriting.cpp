// The virtual drive's side of a burn: write parameters, writes, closing, buffer, speed, tray.

#include <algorithm>
#include <thread>

#include "burner/drive/ByteView.h"
#include "burner/drive/SenseCodes.h"
#include "burner/drive/virtual/SessionCueSheet.h"
#include "burner/drive/virtual/VirtualDrive.h"

namespace tavrin {

namespace {

ScsiOutcome Refused(std::uint8_t key, std::uint8_t asc, std::uint8_t ascq = 0) {
    return ScsiOutcome::Check(key, asc, ascq);
}
ScsiOutcome InvalidInList() { return Refused(sense::kIllegalRequest, sense::kAscInvalidFieldInList); }

constexpr std::uint32_t kBufferBytes = 2 * 1024 * 1024;
constexpr std::uint8_t kDataBlockRawAudio = 0;

}  // namespace

VirtualDrive::Reply VirtualDrive::ModeSelect(const ScsiCommand& c) {
    if (!(c.cdb[1] & 0x10)) return {Refused(sense::kIllegalRequest, sense::kAscInvalidFieldInCdb), {}};
    const std::uint16_t length = ByteView(c.cdb, 10).be16(7);
    if (length > c.bufferLength || !c.buffer)
        return {Refused(sense::kIllegalRequest, sense::kAscInvalidFieldInCdb), {}};
    const ByteView list(c.buffer, length);
    const std::size_t pageAt = 8 + std::size_t{list.be16(6)};
    const ByteView page = list.from(pageAt);
    if (page.size() < 2) return {ScsiOutcome::Good(), {}};  // header only: nothing to change
    const std::uint8_t pageLength = page.at(1);
    if ((page.at(0) & 0x3F) != 0x05 || (pageLength != 0x32 && pageLength != 0x36) || page.size() < pageLength + 2u)
        return {InvalidInList(), {}};

    const int writeType = page.at(2) & 0x0F;
    const bool testWrite = page.bit(2, 4);
    const int dataBlockType = page.at(4) & 0x0F;
    bool accepted = false;
    switch (writeType) {
        case 1:
            accepted = options_.trackAtOnce && (dataBlockType <= 3 || (dataBlockType >= 8 && dataBlockType <= 13));
            break;
        case 2:
            accepted = options_.sessionAtOnce && (dataBlockType == 0 || (dataBlockType >= 8 && dataBlockType <= 13));
            break;
        case 3:
            accepted = options_.raw && (dataBlockType >= 1 && dataBlockType <= 3);
            break;
        default:
            accepted = false;
            break;
    }
    if (testWrite && !options_.testWrite) accepted = false;
    if (!accepted) return {InvalidInList(), {}};
    // Keep the long form of the page; a short page leaves the tail as it was.
    for (std::size_t i = 2; i < std::size_t{pageLength} + 2 && i < page05_.size(); ++i) page05_[i] = page.at(i);
    return {ScsiOutcome::Good(), {}};
}

VirtualDrive::Reply VirtualDrive::SendCueSheet(const ScsiCommand& c) {
    const std::uint32_t length = (std::uint32_t{c.cdb[6]} << 16) | (std::uint32_t{c.cdb[7]} << 8) | c.cdb[8];
    if (length > c.bufferLength || (length > 0 && !c.buffer) || length > kMaxCueSheetBytes)
        return {Refused(sense::kIllegalRequest, sense::kAscInvalidFieldInCdb), {}};
    // Only after the write parameters asked for a session at once.
    if ((page05_[2] & 0x0F) != 2) return {Refused(sense::kIllegalRequest, sense::kAscSequenceError), {}};
    std::string error;
    std::optional<SessionPlan> plan = ParseSessionCueSheet(ByteView(c.buffer, length), error);
    if (!plan) return {InvalidInList(), {}};
    // The lead-in's CD-TEXT is written from its start, which the disc's ATIP gives.
    std::optional<std::int32_t> cdTextFrom;
    if (plan->cdTextInLeadIn) cdTextFrom = LeadInStart();
    if (auto refusal = disc_->PlanSessionAtOnce(std::move(plan->tracks), plan->firstSector, plan->leadOut, cdTextFrom))
        return {Refused(refusal->key, refusal->asc, refusal->ascq), {}};
    return {ScsiOutcome::Good(), {}};
}

VirtualDrive::Reply VirtualDrive::SynchronizeCache() {
    // The last sector of a session written at once is in: flushing writes the lead-out.
    if (disc_ && disc_->SessionAtOnceWritten())
        if (auto refusal = disc_->CloseSession()) return {Refused(refusal->key, refusal->asc, refusal->ascq), {}};
    return {ScsiOutcome::Good(), {}};
}

VirtualDrive::Reply VirtualDrive::Write(const ScsiCommand& c) {
    const ByteView cdb(c.cdb, 10);
    const auto lba = static_cast<std::int32_t>(cdb.be32(2));
    const std::uint16_t blocks = cdb.be16(7);
    VirtualDisc& disc = *disc_;
    if (!disc.CanAppend()) return {Refused(sense::kIllegalRequest, sense::kAscIncompatibleMedium, 0x05), {}};
    // Only what the write parameters page set up: track at once, raw audio sectors, an audio track.
    const int writeType = page05_[2] & 0x0F;
    const int trackMode = page05_[3] & 0x0F;
    const int dataBlockType = page05_[4] & 0x0F;
    if (writeType == 2 && !disc.SessionAtOncePlanned())
        return {Refused(sense::kIllegalRequest, sense::kAscSequenceError), {}};  // no cue sheet sent
    if ((writeType != 1 && writeType != 2) || dataBlockType != kDataBlockRawAudio || (trackMode & 0x04))
        return {Refused(sense::kIllegalRequest, sense::kAscIllegalModeForTrack), {}};
    if (std::uint64_t{blocks} * disc.BlockBytesAt(lba) != c.bufferLength || (blocks > 0 && !c.buffer))
        return {Refused(sense::kIllegalRequest, sense::kAscInvalidFieldInCdb), {}};
    if (bufferFull_ > 0) {
        --bufferFull_;
        bufferBusy_ = true;
        return {Refused(sense::kNotReady, sense::kAscNotReady, sense::kAscqLongWriteInProgress), {}};
    }
    if (failWriteAt_ && *failWriteAt_ >= lba && *failWriteAt_ < lba + blocks)
        return {Refused(sense::kMediumError, sense::kAscWriteError), {}};
    const bool simulate = page05_[2] & 0x10;
    if (auto refusal = disc.Write(lba, blocks, c.buffer, simulate))
        return {Refused(refusal->key, refusal->asc, refusal->ascq), {}};
    bufferBusy_ = false;
    return {ScsiOutcome::Good(), {}};
}

namespace {
using Clock = std::chrono::steady_clock;
// kB/s as drives count them (1x = 176.4 kB/s = 176 400 bytes of audio per second).
double BytesPerSecond(std::uint16_t kBps) { return std::max<double>(kBps, 1) * 1000; }
}  // namespace

void VirtualDrive::LeakRealtimeBuffer() {
    const Clock::time_point now = Clock::now();
    if (streaming_) {
        bufferedBytes_ -= std::chrono::duration<double>(now - bufferCheckedAt_).count() * BytesPerSecond(writeSpeed_);
        if (bufferedBytes_ < 0) {
            bufferedBytes_ = 0;
            // With underrun protection on (BUFE in the write parameters page) the laser waits
            // for data; without it the track is ruined from here on.
            if (!(page05_[2] & 0x40)) streamLost_ = true;
        }
    }
    bufferCheckedAt_ = now;
}

std::optional<ScsiOutcome> VirtualDrive::FeedRealtimeBuffer(std::uint64_t bytes, std::unique_lock<std::mutex>& lock) {
    LeakRealtimeBuffer();
    if (bytes == 0) {
        if (!streamLost_) return std::nullopt;
        ++underruns_;
        return Refused(sense::kMediumError, sense::kAscWriteError, sense::kAscqLossOfStreaming);
    }
    bufferedBytes_ += static_cast<double>(bytes);
    streaming_ = true;
    const double rate = BytesPerSecond(writeSpeed_);
    const double capacity = options_.realtimeBufferSeconds * rate;
    if (bufferedBytes_ > capacity) {
        // The command completes once its data fits: the host is held back to the write speed.
        // Other commands (a host asking about the drive meanwhile) are answered during the wait.
        const auto wait = std::chrono::duration<double>((bufferedBytes_ - capacity) / rate);
        lock.unlock();
        std::this_thread::sleep_for(wait);
        lock.lock();
        LeakRealtimeBuffer();
    }
    return std::nullopt;
}

void VirtualDrive::DrainRealtimeBuffer(std::unique_lock<std::mutex>& lock) {
    LeakRealtimeBuffer();
    const auto wait = std::chrono::duration<double>(bufferedBytes_ / BytesPerSecond(writeSpeed_));
    lock.unlock();
    std::this_thread::sleep_for(wait);
    lock.lock();
    bufferedBytes_ = 0;
    streaming_ = false;
}

int VirtualDrive::Underruns() const {
    std::lock_guard lock(commandMutex_);
    return underruns_;
}

VirtualDrive::Reply VirtualDrive::CloseTrackSession(const ScsiCommand& c) {
    const int function = c.cdb[2] & 0x07;
    const int track = ByteView(c.cdb, 10).be16(4);
    std::optional<DiscRefusal> refusal;
    if (function == 1) {
        refusal = disc_->CloseTrack(track, ByteView(page05_.data(), page05_.size()).be16(14));
    } else if (function == 2) {
        refusal = disc_->CloseSession();
    } else {
        return {Refused(sense::kIllegalRequest, sense::kAscInvalidFieldInCdb), {}};
    }
    if (refusal) return {Refused(refusal->key, refusal->asc, refusal->ascq), {}};
    return {ScsiOutcome::Good(), {}};
}

VirtualDrive::Reply VirtualDrive::ReadBufferCapacity() const {
    std::vector<std::uint8_t> d(12, 0);
    PutBE16(&d[0], 10);
    PutBE32(&d[4], kBufferBytes);
    // After a write was refused for a full buffer it still holds data to burn; otherwise it
    // has run empty.
    PutBE32(&d[8], bufferBusy_ ? kBufferBytes / 8 : kBufferBytes);
    return {ScsiOutcome::Good(), d};
}

VirtualDrive::Reply VirtualDrive::SetSpeed(const ScsiCommand& c) {
    const ByteView cdb(c.cdb, 12);
    auto pick = [](std::uint16_t wanted, std::uint16_t max) -> std::uint16_t {
        if (wanted == 0xFFFF || wanted >= max) return max;
        return std::max<std::uint16_t>(wanted, 176);
    };
    readSpeed_ = pick(cdb.be16(2), options_.maxReadSpeed);
    writeSpeed_ = pick(cdb.be16(4), options_.maxWriteSpeed);
    rotation_ = cdb.at(1) & 0x01;
    return {ScsiOutcome::Good(), {}};
}

VirtualDrive::Reply VirtualDrive::StartStop(const ScsiCommand& c) {
    const bool loadEject = c.cdb[4] & 0x02;
    const bool start = c.cdb[4] & 0x01;
    if (!loadEject) return {ScsiOutcome::Good(), {}};
    if (start) {
        CloseTray();
        return {ScsiOutcome::Good(), {}};
    }
    if (locked_) return {Refused(sense::kIllegalRequest, sense::kAscRemovalPrevented, 0x02), {}};
    OpenTray();
    return {ScsiOutcome::Good(), {}};
}

}  // namespace tavrin
