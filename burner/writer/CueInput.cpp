/*
 * Parses a CUE sheet line by line into a list of files and a list of tracks. Each keyword line
 * updates a CueInput, while haveFile and startSeen enforce the order between FILE, TRACK, INDEX
 * and PREGAP. A new track takes the newest file, and its INDEX 01 fixes the file and the start
 * sector finally. Every error is reported through fail, which prefixes the current line number.
 */
#include "burner/writer/CueInput.h"

#include <cctype>
#include <filesystem>

namespace tavrin {

namespace {

std::string Upper(std::string_view s) {
    std::string u(s);
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// The next word, or a quoted text (without its quotes).
std::string_view Word(std::string_view& rest) {
    // Word consumes what it returns from rest, so repeated calls walk along the line.
    rest = Trim(rest);
    if (rest.empty()) return {};
    if (rest.front() == '"') {
        const auto close = rest.find('"', 1);
        const std::string_view word =
            rest.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
        // A quote that is never closed takes the rest of the line as the word.
        rest = close == std::string_view::npos ? std::string_view{} : rest.substr(close + 1);
        return word;
    }
    std::size_t end = 0;
    while (end < rest.size() && !std::isspace(static_cast<unsigned char>(rest[end]))) ++end;
    const std::string_view word = rest.substr(0, end);
    rest = rest.substr(end);
    return word;
}

// A text value: quoted, or the rest of the line as it stands.
std::string TextValue(std::string_view rest) {
    rest = Trim(rest);
    if (!rest.empty() && rest.front() == '"') return std::string(Word(rest));
    return std::string(rest);
}

bool Number(std::string_view s, int digits, int& value) {
    // The digit limit sets the width: 3 digits allow minutes up to 999, and 2 digits cover
    // seconds, frames, track and index numbers.
    if (s.empty() || static_cast<int>(s.size()) > digits) return false;
    value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

bool Time(std::string_view s, std::int32_t& sectors) {
    const auto a = s.find(':');
    const auto b = a == std::string_view::npos ? a : s.find(':', a + 1);
    int m = 0, sec = 0, f = 0;
    // Both colons are required, so "3:20" fails; seconds must stay below 60 and frames below 75.
    if (b == std::string_view::npos || !Number(s.substr(0, a), 3, m) || !Number(s.substr(a + 1, b - a - 1), 2, sec) ||
        !Number(s.substr(b + 1), 2, f) || sec >= 60 || f >= 75)
        return false;
    // A minute is 60 × 75 = 4500 sectors, so "03:20:10" gives 13500 + 1500 + 10 = 15010.
    sectors = m * 4500 + sec * 75 + f;
    return true;
}

}  // namespace

std::optional<CueInput> ParseCueInput(std::string_view text, const std::string& folder, std::string& error) {
    CueInput cue;
    bool haveFile = false;
    bool startSeen = false;  // the current track has its INDEX 01
    int line = 0;
    // The std::nullopt it returns converts to an empty std::optional<CueInput> at each return
    // fail(...).
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(line) + ": " + why;
        return std::nullopt;
    };
    // True when no track is open yet or the open track already has its INDEX 01.
    auto closeTrack = [&]() -> bool { return cue.tracks.empty() || startSeen; };
    while (!text.empty()) {
        const auto newline = text.find('\n');
        std::string_view rest = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
        ++line;
        // A byte order mark is stripped on the first line only, so that the first keyword still
        // matches.
        if (line == 1 && rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
        // Keywords are matched case-insensitively; an empty or blank line has no keyword and is
        // skipped.
        const std::string keyword = Upper(Word(rest));
        if (keyword.empty()) continue;
        if (keyword == "FILE") {
            const std::string name(Word(rest));
            if (name.empty()) return fail("FILE without a name");
            // A FILE between a track's INDEX 00 and its INDEX 01 is where that track starts.
            std::filesystem::path path(name);
            // A relative name is joined to the sheet's folder, while an absolute name is kept as
            // it stands.
            if (path.is_relative()) path = std::filesystem::path(folder) / path;
            cue.files.push_back(path.string());
            haveFile = true;
        } else if (keyword == "TRACK") {
            if (!haveFile) return fail("TRACK before FILE");
            if (!closeTrack()) return fail("track " + std::to_string(cue.tracks.back().number) + " has no INDEX 01");
            int number = 0;
            if (!Number(Word(rest), 2, number) || number < 1) return fail("bad track number");
            // The first track may carry any number from 1 up; each later one must be exactly the
            // previous number plus 1.
            if (number != (cue.tracks.empty() ? number : cue.tracks.back().number + 1))
                return fail("track numbers must follow each other");
            if (Upper(Word(rest)) != "AUDIO") return fail("only audio tracks can be burned");
            if (cue.tracks.size() == 99) return fail("more than 99 tracks");
            CueInputTrack track;
            track.number = number;
            // Provisional: an INDEX 01 that comes after a later FILE line moves the track to that
            // file.
            track.file = cue.files.size() - 1;
            cue.tracks.push_back(track);
            startSeen = false;
        } else if (keyword == "INDEX") {
            if (cue.tracks.empty()) return fail("INDEX outside a track");
            int index = 0;
            std::int32_t at = 0;
            if (!Number(Word(rest), 2, index) || !Time(Word(rest), at)) return fail("bad INDEX");
            CueInputTrack& track = cue.tracks.back();
            // Only the first INDEX 01 of a track counts; a repeated one is ignored.
            if (index != 1 || startSeen) continue;  // index 00 and inner indexes mark no track start
            if (track.file != cue.files.size() - 1) track.file = cue.files.size() - 1;
            const bool sameFileAsPrevious =
                cue.tracks.size() > 1 && cue.tracks[cue.tracks.size() - 2].file == track.file;
            // Starts within one file must strictly increase: after a previous start of 15010, a
            // start of 15010 is refused.
            if (sameFileAsPrevious && at <= cue.tracks[cue.tracks.size() - 2].start)
                return fail("INDEX 01 of track " + std::to_string(track.number) + " goes back in its file");
            track.start = at;
            startSeen = true;
        } else if (keyword == "PREGAP") {
            // A PREGAP after INDEX 01 is refused, because the silence must come before the track
            // starts.
            if (cue.tracks.empty() || startSeen) return fail("PREGAP belongs before a track's INDEX 01");
            if (!Time(Word(rest), cue.tracks.back().pregap)) return fail("bad PREGAP");
        } else if (keyword == "TITLE" || keyword == "PERFORMER") {
            std::string value = TextValue(rest);
            // Before the first TRACK these set the disc's CD-TEXT; after it, the current track's.
            if (cue.tracks.empty())
                (keyword == "TITLE" ? cue.title : cue.performer) = std::move(value);
            else
                (keyword == "TITLE" ? cue.tracks.back().title : cue.tracks.back().performer) = std::move(value);
        }
        // REM, CATALOG, ISRC, FLAGS, SONGWRITER, POSTGAP, CDTEXTFILE: nothing a burn needs.
    }
    if (cue.tracks.empty()) {
        error = "no TRACK";
        return std::nullopt;
    }
    // closeTrack only runs when the next TRACK arrives, so the last track's INDEX 01 is checked
    // here.
    if (!startSeen) {
        error = "track " + std::to_string(cue.tracks.back().number) + " has no INDEX 01";
        return std::nullopt;
    }
    return cue;
}

}  // namespace tavrin
