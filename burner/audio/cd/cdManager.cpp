/*
 * Uses the first CD access route whose InitMe finds a drive and presents one selected audio track
 * as a 44.1 kHz, 16-bit stereo PCM stream. SelectTrack reads the table of contents to fix the
 * track's start and length in sectors. Read hands out bytes from a buffer that Refill loads in
 * blocks of raw sectors, and SeekTo moves the sector position and discards buffered bytes.
 * EndOfStream, Position and Duration all derive from these sector counters.
 */
#include "burner/audio/cd/cdManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "burner/audio/cd/cdASPI.h"
#include "burner/audio/cd/cdIOCTL.h"
#include "burner/audio/cd/cdSPTI.h"

namespace tavrin::audio {

cdManager::cdManager(std::shared_ptr<DeviceSystem> devices) : devices_(std::move(devices)) {
    format_.wFormatTag = 1;
    format_.nChannels = 2;
    format_.nSamplesPerSec = 44100;
    format_.wBitsPerSample = 16;
    // Four bytes per stereo 16-bit frame; 4 × 44100 = 176400 bytes per second.
    format_.nBlockAlign = 4;
    format_.nAvgBytesPerSec = 176400;
    format_.cbSize = 0;
}

cdManager::~cdManager() {
    if (access_) access_->DeInitMe();
}

bool cdManager::InitManager(bool DisableIOCTL) {
    std::vector<std::unique_ptr<cCDAccess>> candidates;
    candidates.push_back(std::make_unique<cdSPTI>(devices_));
    // Candidates are tried in this order; DisableIOCTL only drops the kernel route.
    if (!DisableIOCTL) candidates.push_back(std::make_unique<cdIOCTL>(devices_));
    candidates.push_back(std::make_unique<cdASPI>(devices_));
    return InitManager(std::move(candidates));
}

bool cdManager::InitManager(std::vector<std::unique_ptr<cCDAccess>> candidates) {
    // The old route's drives are closed before a new one is chosen; candidates that fail InitMe
    // are destroyed with the vector.
    if (access_) access_->DeInitMe();
    access_.reset();
    // Sector positions of the old route's track mean nothing on the new one.
    DeselectTrack();
    for (auto& candidate : candidates) {
        if (candidate && candidate->InitMe() == kCdOk) {
            access_ = std::move(candidate);
            break;
        }
    }
    return access_ != nullptr;
}

int cdManager::DeviceCount() const { return access_ ? access_->DeviceCount() : 0; }

std::string cdManager::DeviceName(int index) const { return access_ ? access_->DeviceName(index) : std::string(); }

char cdManager::DeviceChar(int index) const { return access_ ? access_->DeviceChar(index) : '\0'; }

bool cdManager::SelectDevice(int index) { return access_ && access_->SelectDevice(index) == kCdOk; }

std::optional<cTOC> cdManager::GetTOC() {
    cTOC toc;
    if (!access_ || access_->GetTOC(toc) != kCdOk) return std::nullopt;
    return toc;
}

int32_t cdManager::SelectTrack(size_t track) {
    const std::optional<cTOC> toc = GetTOC();
    if (!toc) return kCdFailed;
    // A track needs a following entry to have a length: three tracks give TrackCount 4, so only 1
    // to 3 pass.
    if (track < 1 || track + 1 > toc->TrackCount()) return kCdOutOfRange;
    // Cleared only after the checks, so a failed selection keeps the current track.
    DeselectTrack();
    trackStart_ = toc->Track(track)->StartLBA();
    // A damaged table can put the next entry first; such a track has nothing to read.
    trackLength_ = std::max(toc->TrackLength(track), 0);
    return kCdOk;
}

void cdManager::DeselectTrack() {
    trackStart_ = trackLength_ = position_ = 0;
    readFailed_ = false;
    valid_ = offset_ = 0;
}

bool cdManager::IsDiscPresent() { return access_ && access_->IsDiscPresent(); }

int32_t cdManager::OpenCD() { return access_ ? access_->OpenCD() : kCdFailed; }

int32_t cdManager::CloseCD() { return access_ ? access_->CloseCD() : kCdFailed; }

bool cdManager::EndOfStream() const { return offset_ >= valid_ && (readFailed_ || position_ >= trackLength_); }

bool cdManager::Refill() {
    if (!access_ || readFailed_ || position_ >= trackLength_) return false;
    // At most kSectorsPerRead sectors, fewer for the track's last block.
    const auto sectors = static_cast<uint32_t>(std::min<int32_t>(kSectorsPerRead, trackLength_ - position_));
    if (access_->ReadSectorsRAW(trackStart_ + position_, sectors, buffer_.data()) != kCdOk) {
        // The rest of the track is lost; the stream ends here rather than retrying every call.
        readFailed_ = true;
        valid_ = offset_ = 0;
        return false;
    }
    valid_ = sectors * kRawSectorBytes;
    offset_ = 0;
    position_ += static_cast<int32_t>(sectors);
    return true;
}

int32_t cdManager::Read(void* pBuffer, uint32_t cBytes, uint32_t& cBytesRead) {
    cBytesRead = 0;
    auto* out = static_cast<uint8_t*>(pBuffer);
    // A null buffer is refused only when bytes are asked for; a zero-byte request succeeds.
    if (!out && cBytes > 0) return 1;
    while (cBytesRead < cBytes) {
        const uint32_t take = std::min(cBytes - cBytesRead, valid_ - offset_);
        if (take > 0) std::memcpy(out + cBytesRead, buffer_.data() + offset_, take);
        offset_ += take;
        cBytesRead += take;
        if (cBytesRead == cBytes) break;
        // Bytes copied before the end stay counted in cBytesRead, as the Read contract requires.
        if (!Refill()) return kReadEnd;
    }
    return 0;
}

int32_t cdManager::SeekTo(int32_t value, int32_t mode) {
    int32_t target;
    if (mode == kSeekSeconds) {
        // Seconds past the duration return 3; otherwise 10 s becomes sector 750, clamped to the
        // track length.
        if (value < 0 || value > Duration() / 1000.0) return 3;
        target = std::min(value * kSectorsPerSecond, trackLength_);
    } else if (mode == kSeekPercent) {
        if (value < 0 || value > 100) return 3;
        // 50 percent of a 20000-sector track rounds to sector 10000.
        target = static_cast<int32_t>(std::lround(value / 100.0 * trackLength_));
    } else {
        // Any other mode returns success without moving.
        return 0;
    }
    // Bytes read ahead from the old position must not reach the caller after the jump.
    valid_ = offset_ = 0;
    // Cleared so a seek after a failed read tries again from the new position.
    readFailed_ = false;
    position_ = target;
    return 0;
}

// At 75 sectors per second, position 150 gives 2000 ms.
uint32_t cdManager::Position() const { return RoundedMilliseconds(position_, kSectorsPerSecond); }

uint32_t cdManager::Duration() const { return RoundedMilliseconds(trackLength_, kSectorsPerSecond); }

}  // namespace tavrin::audio
