/*
 * Writes a session-at-once disc from kFirstSector up to the lead-out, one block of at most 20
 * sectors at a time. Each block is zeroed first, Fill copies in the audio of every track that
 * overlaps it, Report raises progress events, and mmc::WriteBlocks sends the block. When asked,
 * KeepSums then records a fingerprint of each sector per track. One OverlappedFile stays open
 * across blocks, and it is closed on every way out of Write.
 */
#include "burner/writer/DiscAtOnceWriter.h"

#include <algorithm>
#include <cmath>

#include "burner/drive/HostWait.h"
#include "burner/drive/MmcCommands.h"
#include "burner/writer/BurnResult.h"
#include "burner/writer/SectorSum.h"

namespace tavrin {

DiscAtOnceWriter::DiscAtOnceWriter(std::string DrvID, const DiscLayout& layout, std::vector<std::string> files,
                                   const std::atomic<bool>& cancel, clsCDCDWriterEvents& events)
    : id_(std::move(DrvID)), layout_(layout), files_(std::move(files)), cancel_(cancel), events_(events) {}

bool DiscAtOnceWriter::Fill(std::uint64_t from, std::uint8_t* out, std::size_t bytes) {
    const std::uint64_t to = from + bytes;
    for (std::size_t i = 0; i < layout_.tracks.size(); ++i) {
        const PlacedTrack& t = layout_.tracks[i];
        // This intersects the block's byte range [from, to) with the track's audio range: a track
        // at bytes 0–1000 and a block from 940 give bytes 940–1000, copied to out + 0.
        const std::uint64_t begin = std::max(from, t.audioStart);
        const std::uint64_t end = std::min(to, t.audioStart + t.audioBytes);
        if (begin >= end) continue;
        // The file is reopened only when the track's file differs, so tracks cut from one long
        // file share one open file.
        if (open_ != t.file) {
            file_.Close();
            std::uint64_t length = 0;
            open_ = t.file;
            if (!file_.Open(files_[t.file], length)) {
                failedFile_ = files_[t.file];
                return false;
            }
        }
        const auto wanted = static_cast<std::uint32_t>(end - begin);
        // The read position within the file is the offset into the track's audio plus the track's
        // fileOffset.
        file_.StartRead(out + (begin - from), wanted, begin - t.audioStart + t.fileOffset);
        std::uint32_t got = 0;
        // A file shorter than when it was measured is a failed read, not silence.
        if (!file_.Wait(got) || got != wanted) {
            failedFile_ = files_[t.file];
            return false;
        }
    }
    return true;
}

void DiscAtOnceWriter::Report(std::int32_t sector) {
    // The track being written: the last one whose pause has begun.
    int track = 0;
    while (track < static_cast<int>(layout_.tracks.size()) && layout_.tracks[track].index0 <= sector) ++track;
    // Sectors before track 1's index 00, such as the silence from kFirstSector, are reported as
    // track 1.
    if (track == 0) track = 1;
    // No track is closed between two tracks' stages here: the progress names the track.
    while (reported_ < track) {
        ++reported_;
        events_.WriteProgress(0, static_cast<std::int16_t>(reported_));
        events_.StartWriting();
    }
    const PlacedTrack& t = layout_.tracks[track - 1];
    const std::int32_t end =
        track < static_cast<int>(layout_.tracks.size()) ? layout_.tracks[track].index0 : layout_.leadOut;
    const std::int32_t first = track == 1 ? DiscLayout::kFirstSector : t.index0;
    // For example, with first 0, end 1000 and sector 250, the progress is 25%; the max keeps the
    // divisor at least 1.
    const double percent = double(sector - first) / std::max(end - first, 1) * 100;
    events_.WriteProgress(static_cast<std::int16_t>(std::clamp(std::nearbyint(percent), 0.0, 100.0)),
                          static_cast<std::int16_t>(track));
}

void DiscAtOnceWriter::KeepSums(std::int32_t sector, std::uint16_t sectors, const std::uint8_t* data) {
    // A track, as the disc's table of contents tells it, runs from its index 01 to the next
    // track's: the pause before a track belongs to the one before it.
    for (std::uint16_t s = 0; s < sectors; ++s) {
        const std::int32_t at = sector + s;
        // Sectors before track 1's index 01 are part of no track and get no fingerprint.
        if (at < layout_.tracks.front().index1) continue;
        while (sumTrack_ + 1 < layout_.tracks.size() && at >= layout_.tracks[sumTrack_ + 1].index1) ++sumTrack_;
        (*sums_)[sumTrack_].push_back(SectorSum(data + std::size_t{s} * kSectorBytes));
    }
}

DiscAtOnceWriter::Outcome DiscAtOnceWriter::Write() {
    std::vector<std::uint8_t> block(std::size_t{kSectorsPerWrite} * kSectorBytes);
    for (std::int32_t sector = DiscLayout::kFirstSector; sector < layout_.leadOut;) {
        if (cancel_) return Outcome::Cancelled;
        const auto sectors =
            static_cast<std::uint16_t>(std::min<std::int32_t>(kSectorsPerWrite, layout_.leadOut - sector));
        const std::size_t bytes = std::size_t{sectors} * kSectorBytes;
        std::fill(block.begin(), block.end(), 0);
        // Sectors before 0 (the silence before track 1) hold no track's audio.
        if (sector + sectors > 0) {
            const std::int32_t first = std::max(sector, 0);
            // For example, a block from sector -5 gives first 0 and skips 5 × 2352 bytes, so those
            // sectors stay zero.
            const std::size_t skip = std::size_t(first - sector) * kSectorBytes;
            if (!Fill(std::uint64_t(first) * kSectorBytes, block.data() + skip, bytes - skip)) {
                file_.Close();
                return Outcome::ReadFailed;
            }
        }
        Report(sector);
        if (!mmc::WriteBlocks(id_, static_cast<std::uint32_t>(sector), sectors, block.data(),
                              static_cast<std::uint32_t>(bytes))) {
            file_.Close();
            return Outcome::WriteFailed;
        }
        // Fingerprints are taken only after the drive accepted the block.
        if (sums_) KeepSums(sector, sectors, block.data());
        LetHostMessagesRun();
        sector += sectors;
    }
    file_.Close();
    return Outcome::Written;
}

}  // namespace tavrin
