/*
 * Turns the binary cue sheet a host sends before a session-at-once write into a SessionPlan.
 * Entries are 8 bytes each, and the first must be the lead-in. The remaining entries are walked in
 * order: each time becomes a sector counted from sector 0, and track starts, pregaps and the
 * lead-out are collected from them. A second pass sets each track's length from the next track's
 * pregap, or from the lead-out for the last track.
 */
#include "burner/drive/virtual/SessionCueSheet.h"

namespace tavrin {

namespace {
constexpr std::uint8_t kLeadOutTrack = 0xAA;
constexpr std::uint8_t kDataFormAudio = 0x00;

std::optional<SessionPlan> Fail(std::string& error, const std::string& why) {
    error = why;
    return std::nullopt;
}

std::int32_t SectorOf(ByteView entry) {
    // Absolute MSF minus the 150 sectors before sector 0: 00:02:00 gives 2×75 − 150 = 0, and
    // 00:00:00 gives −150.
    return std::int32_t{entry.at(5)} * 4500 + std::int32_t{entry.at(6)} * 75 + entry.at(7) - 150;
}
}  // namespace

std::optional<SessionPlan> ParseSessionCueSheet(ByteView sheet, std::string& error) {
    if (sheet.size() % 8 != 0 || sheet.size() < 24) return Fail(error, "not a whole number of entries");
    const std::size_t entries = sheet.size() / 8;
    const ByteView leadIn = sheet.from(0);
    if (leadIn.at(1) != 0) return Fail(error, "the first entry is not the lead-in");
    SessionPlan plan;
    plan.cdTextInLeadIn = (leadIn.at(3) & 0x40) != 0;
    // Starts one below −150 so the first entry may sit at 00:00:00. Every later time must be
    // strictly greater than the one before.
    std::int32_t previous = -150 - 1;
    for (std::size_t i = 1; i < entries; ++i) {
        const ByteView e = sheet.from(i * 8);
        if (e.at(5) > 99 || e.at(6) > 59 || e.at(7) > 74)
            return Fail(error, "entry " + std::to_string(i) + " is malformed");
        const std::int32_t sector = SectorOf(e);
        if (sector <= previous) return Fail(error, "entry " + std::to_string(i) + " goes back in time");
        previous = sector;
        const std::uint8_t track = e.at(1);
        if (track == kLeadOutTrack) {
            // The lead-out ends the walk. It must be the last entry and must come after at least
            // one track.
            if (i != entries - 1 || plan.tracks.empty()) return Fail(error, "the lead-out is not last");
            plan.leadOut = sector;
            break;
        }
        if (i == entries - 1) return Fail(error, "no lead-out");
        // Control bits: 0x40 a data track, 0x80 four-channel audio.
        if ((e.at(0) & 0xC0) != 0 || e.at(3) != kDataFormAudio) return Fail(error, "only audio tracks are written");
        const int expected = plan.tracks.empty() ? 1 : plan.tracks.back().number;
        const bool newTrack = plan.tracks.empty() || track != plan.tracks.back().number;
        // A repeated track number is another index of the same track. A new number must be 1 for
        // the first track and the previous number plus one after that.
        if (newTrack && (track > 99 || track != (plan.tracks.empty() ? 1 : expected + 1)))
            return Fail(error, "track numbers do not follow each other");
        if (newTrack) {
            if (e.at(2) > 1) return Fail(error, "track " + std::to_string(track) + " starts past index 01");
            plan.tracks.push_back(DiscTrack{track, true, sector, sector, 0});
            if (plan.tracks.size() == 1) plan.firstSector = sector;
            if (e.at(2) == 1) continue;
            // A track opened by its index 00 entry has its pregap at that sector, while start
            // stays −1 until its index 01 entry arrives.
            plan.tracks.back().start = -1;  // index 01 still to come
        } else if (e.at(2) == 1 && plan.tracks.back().start < 0) {
            plan.tracks.back().start = sector;
        }
    }
    if (plan.tracks.empty() || plan.leadOut == 0) return Fail(error, "no tracks");
    for (std::size_t i = 0; i < plan.tracks.size(); ++i) {
        DiscTrack& t = plan.tracks[i];
        if (t.start < 0) return Fail(error, "track " + std::to_string(t.number) + " has no index 01");
        // Length runs from index 01 to the next track's pregap, or to the lead-out: a track
        // starting at 0 with the lead-out at 40 is 40 sectors long.
        const std::int32_t next = i + 1 < plan.tracks.size() ? plan.tracks[i + 1].pregapStart : plan.leadOut;
        t.length = next - t.start;
    }
    return plan;
}

}  // namespace tavrin
