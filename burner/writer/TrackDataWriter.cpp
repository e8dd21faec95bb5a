#include "burner/writer/TrackDataWriter.h"

#include <algorithm>
#include <cmath>

#include "burner/drive/HostWait.h"
#include "burner/drive/MmcCommands.h"
#include "burner/writer/BurnResult.h"
#include "burner/writer/SectorSum.h"

namespace tavrin {

TrackDataWriter::TrackDataWriter(std::string DrvID, std::int16_t track, std::uint32_t trackStart,
                                 const std::atomic<bool>& cancel, clsCDCDWriterEvents& events)
    : id_(std::move(DrvID)),
      track_(track),
      trackStart_(trackStart),
      current_(trackStart),
      cancel_(cancel),
      events_(events) {}

bool TrackDataWriter::Open(const std::string& path) {
    readOffset_ = 0;
    endFlag_ = false;
    std::uint64_t length = 0;
    if (!file_.Open(path, length)) return false;
    // A padded track's progress counts its silence too, so that it ends at 100 %.
    fileLength_ =
        static_cast<double>(std::max<std::uint64_t>(length, std::uint64_t{kMinTrackSectors} * kSectorBytes)) + 1;
    // An empty file still makes a track of one silent sector.
    emptyFile_ = length == 0;
    if (emptyFile_) length = kSectorBytes;
    roundedLength_ = (length + kSectorBytes - 1) / kSectorBytes * kSectorBytes;
    return true;
}

void TrackDataWriter::Make(ReadBuffer& b) {
    // Zero-filled, so that a short last chunk is padded with silence.
    b.data.assign(kChunkBytes, 0);
    b.offset = readOffset_;
    b.bytesRead = 0;
    b.ready = false;
}

void TrackDataWriter::StartRead(ReadBuffer& b) {
    b.reading = false;
    if (endFlag_) return;
    if (emptyFile_)
        b.bytesRead = kSectorBytes;
    else
        file_.StartRead(b.data.data(), kChunkBytes, b.offset);
    b.reading = !emptyFile_;
    readOffset_ += kChunkBytes;
    endFlag_ = roundedLength_ < readOffset_;
}

void TrackDataWriter::WaitRead(ReadBuffer& b) {
    // A buffer made after the last chunk was asked for holds nothing and is ready at once.
    if (!b.reading) {
        b.ready = true;
        if (emptyFile_ && b.offset == 0) b.bytesRead = kMinTrackSectors * kSectorBytes;
        return;
    }
    b.reading = false;
    b.ready = file_.Wait(b.bytesRead);
    // A track under four seconds fits in its first chunk, whose zeros beyond the file's end
    // are the silence that makes it four seconds long.
    if (b.offset == 0 && b.bytesRead < kMinTrackSectors * kSectorBytes) b.bytesRead = kMinTrackSectors * kSectorBytes;
}

bool TrackDataWriter::Send(const std::uint8_t* data, std::uint32_t sectors) {
    if (!mmc::WriteBlocks(id_, current_, static_cast<std::uint16_t>(sectors), data, sectors * kSectorBytes))
        return false;
    if (sums_)
        for (std::uint32_t s = 0; s < sectors; ++s) sums_->push_back(SectorSum(data + std::size_t{s} * kSectorBytes));
    return true;
}

bool TrackDataWriter::WriteBuffer(ReadBuffer& b) {
    const std::uint32_t base = current_;
    while (current_ <= base + kSectorsPerChunk) {
        // A cancelled track ends at the next write, not at the end of its 13-second chunk.
        if (cancel_) break;
        const std::size_t offset = std::size_t{current_ - base} * kSectorBytes;
        const std::int64_t remaining = std::int64_t{b.bytesRead} - static_cast<std::int64_t>(offset);
        if (remaining < std::int64_t{kSectorsPerWrite * kSectorBytes}) {
            const auto sectors =
                static_cast<std::uint32_t>((std::max<std::int64_t>(remaining, 0) + kSectorBytes - 1) / kSectorBytes);
            if (sectors > 0) {
                if (!Send(b.data.data() + offset, sectors)) return false;
                current_ += sectors;
            }
            break;
        }
        if (!Send(b.data.data() + offset, kSectorsPerWrite)) return false;
        const double percent = double(current_ - trackStart_) * kSectorBytes / fileLength_ * 100;
        events_.WriteProgress(static_cast<std::int16_t>(std::clamp(std::nearbyint(percent), -32768.0, 32767.0)),
                              track_);
        LetHostMessagesRun();
        current_ += kSectorsPerWrite;
    }
    b.ready = false;
    return true;
}

bool TrackDataWriter::Turn(ReadBuffer& first, ReadBuffer& other, bool& lastChunk, Outcome& outcome) {
    if (lastChunk) {
        outcome = WriteBuffer(first) ? Outcome::Written : Outcome::WriteFailed;
        return true;
    }
    Make(other);
    StartRead(other);
    if (!WriteBuffer(first)) {
        outcome = Outcome::WriteFailed;
        return true;
    }
    lastChunk = endFlag_;
    WaitRead(other);
    return false;
}

TrackDataWriter::Outcome TrackDataWriter::Write() {
    Make(a_);
    StartRead(a_);
    WaitRead(a_);
    bool lastChunk = false;
    Outcome outcome = Outcome::Written;
    for (;;) {
        if (cancel_) return Outcome::Written;
        if (a_.ready) {
            if (Turn(a_, b_, lastChunk, outcome)) return outcome;
        } else if (b_.ready) {
            if (Turn(b_, a_, lastChunk, outcome)) return outcome;
        } else {
            // The file could not be read: neither chunk will ever be ready.
            return Outcome::ReadFailed;
        }
    }
}

}  // namespace tavrin
