/*
 * Reads the burned disc's table of contents, checks that it holds as many tracks as were burned
 * and that each is audio, then reads every track back from its start sector in READ CD batches and
 * compares each sector's fingerprint with the one kept while writing. Check walks the tracks in
 * order and stops at the first one that is not Same. Fail stores the text that Reason() returns
 * and yields Differs. The cancel flag is polled before each batch, and progress is reported after
 * each one.
 */
#include "burner/writer/DiscVerifier.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "burner/audio/cTOC.h"
#include "burner/drive/HostWait.h"
#include "burner/drive/MmcCommands.h"
#include "burner/writer/SectorSum.h"

namespace tavrin {

namespace {
// Sectors per READ CD: under 64 KiB, which every host adapter transfers in one piece.
constexpr std::uint32_t kSectorsPerRead = 27;
// The largest table of contents: a header and 100 descriptors.
constexpr std::uint16_t kTocBytes = 4 + 100 * 8;
}  // namespace

DiscVerifier::DiscVerifier(std::string DrvID, const std::atomic<bool>& cancel, clsCDCDWriterEvents& events)
    : id_(std::move(DrvID)), cancel_(cancel), events_(events) {}

std::string DiscVerifier::TimeText(std::uint32_t sectors) {
    char text[16];
    // Minutes are not wrapped at 60. Example: 4567 sectors gives 4567/4500 = 1, 4567/75 = 60 and
    // 60 % 60 = 0, 4567 % 75 = 67, so "01:00:67".
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", sectors / 4500, sectors / 75 % 60, sectors % 75);
    return text;
}

DiscVerifier::Outcome DiscVerifier::Fail(std::string reason) {
    reason_ = "Verify failed: " + std::move(reason);
    return Outcome::Differs;
}

DiscVerifier::Outcome DiscVerifier::Check(const std::vector<std::vector<std::uint64_t>>& sent) {
    // Without this, the reason from an earlier Differs would survive a run that ends Same or
    // Cancelled.
    reason_.clear();
    // A drive that has just closed the session may report itself becoming ready for a moment.
    mmc::TestUnitReady(id_);
    // Where each track starts, as the disc itself says after the burn.
    mmc::Answer answer;
    audio::cTOC toc;
    if (!mmc::ReadTOC(id_, 0, false, 0, answer, kTocBytes) || !toc.FromReadTocAnswer(answer.data(), answer.size()))
        return Fail("the disc's table of contents cannot be read.");
    const std::size_t tracksOnDisc = toc.TrackCount() - 1;  // the last entry is the lead-out
    if (tracksOnDisc != sent.size())
        return Fail("the disc holds " + std::to_string(tracksOnDisc) + " tracks, " + std::to_string(sent.size()) +
                    " were burned.");
    for (std::size_t i = 0; i < sent.size(); ++i) {
        const int track = static_cast<int>(i + 1);
        const audio::cTOCTrack* entry = toc.Track(i + 1);
        if (!entry->IsAudio()) return Fail("track " + std::to_string(track) + " is not an audio track.");
        const Outcome outcome = CheckTrack(track, static_cast<std::uint32_t>(entry->StartLBA()), sent[i]);
        if (outcome != Outcome::Same) return outcome;
    }
    return Outcome::Same;
}

DiscVerifier::Outcome DiscVerifier::CheckTrack(int track, std::uint32_t start, const std::vector<std::uint64_t>& sums) {
    const auto total = static_cast<std::uint32_t>(sums.size());
    // One buffer of 27 sectors is reused for every batch of every read of this track.
    std::vector<std::uint8_t> block(std::size_t{kSectorsPerRead} * kSectorBytes);
    for (std::uint32_t done = 0; done < total;) {
        if (cancel_) return Outcome::Cancelled;
        // Example: a 100-sector track is read as 27, 27, 27 and then 19 sectors.
        const std::uint32_t count = std::min(kSectorsPerRead, total - done);
        if (!mmc::ReadCdAudio(id_, start + done, count, block.data()))
            return Fail("track " + std::to_string(track) + " cannot be read back at " + TimeText(done) + ".");
        for (std::uint32_t s = 0; s < count; ++s)
            if (SectorSum(block.data() + std::size_t{s} * kSectorBytes) != sums[done + s])
                return Fail("track " + std::to_string(track) + " differs from what was burned at " +
                            TimeText(done + s) + ".");
        done += count;
        // The percentage is of this track alone. After the first batch of a 100-sector track:
        // 100.0 * 27 / 100 = 27.
        events_.VerifyProgress(static_cast<std::int16_t>(std::lround(100.0 * done / total)),
                               static_cast<std::int16_t>(track));
        LetHostMessagesRun();
    }
    return Outcome::Same;
}

}  // namespace tavrin
