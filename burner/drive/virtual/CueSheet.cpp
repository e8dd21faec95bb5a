/*
 * Reads and writes CUE sheets one line at a time. ParseCueSheet splits the text into lines and
 * takes a keyword from each one with NextWord. It builds a CueSheet from one BINARY file and its
 * tracks, turning INDEX times into sector counts with ParseTime. Order and completeness are
 * checked only after every line has been read. FormatCueSheet works the other way: it prints a
 * FILE line, then TRACK and INDEX lines for each track with times from CueTime, plus optional
 * TITLE and PERFORMER lines whose text passes through Quoted.
 */
#include "burner/drive/virtual/CueSheet.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>

namespace tavrin {

namespace {

std::string Upper(std::string_view s) {
    std::string u(s);
    // Keywords and file types match in any letter case. The unsigned char cast keeps bytes above
    // 0x7F from reaching toupper as negative values.
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Next blank-separated word, or a quoted string.
std::string_view NextWord(std::string_view& rest) {
    rest = Trim(rest);
    if (rest.empty()) return {};
    // A quoted word runs to the next quote and may contain blanks. Without a closing quote it runs
    // to the end of the line. For "My Disc.bin" BINARY it returns My Disc.bin and leaves " BINARY"
    // in rest.
    if (rest.front() == '"') {
        const auto close = rest.find('"', 1);
        std::string_view word = rest.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
        rest = close == std::string_view::npos ? std::string_view{} : rest.substr(close + 1);
        return word;
    }
    std::size_t end = 0;
    while (end < rest.size() && !std::isspace(static_cast<unsigned char>(rest[end]))) ++end;
    std::string_view word = rest.substr(0, end);
    rest = rest.substr(end);
    return word;
}

bool ParseNumber(std::string_view s, int maxDigits, int& value) {
    // Only 1 to maxDigits plain digits are accepted, so signs and blanks fail. With at most 3
    // digits the value cannot overflow an int.
    if (s.empty() || static_cast<int>(s.size()) > maxDigits) return false;
    value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

bool ParseTime(std::string_view s, std::int32_t& sectors) {
    const auto a = s.find(':');
    const auto b = a == std::string_view::npos ? a : s.find(':', a + 1);
    if (b == std::string_view::npos) return false;
    int m, sec, f;
    // Minutes may have up to three digits. 01:02:03 gives 1×4500 + 2×75 + 3 = 4653 sectors, and
    // seconds of 60 or more or frames of 75 or more are refused.
    if (!ParseNumber(s.substr(0, a), 3, m) || !ParseNumber(s.substr(a + 1, b - a - 1), 2, sec) ||
        !ParseNumber(s.substr(b + 1), 2, f) || sec >= 60 || f >= 75)
        return false;
    sectors = m * 4500 + sec * 75 + f;
    return true;
}

// Puts the line number in front of the reason and returns an empty result, so each check is a
// single return.
std::optional<CueSheet> Fail(std::string& error, int line, const std::string& what) {
    error = "line " + std::to_string(line) + ": " + what;
    return std::nullopt;
}

}  // namespace

std::optional<CueSheet> ParseCueSheet(std::string_view text, std::string& error) {
    CueSheet sheet;
    bool haveFile = false;
    int lineNumber = 0;
    while (!text.empty()) {
        const auto newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
        ++lineNumber;
        // Only the first line may start with these three bytes; they are dropped before the
        // keyword is read.
        if (lineNumber == 1 && line.size() >= 3 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
        std::string_view rest = line;
        const std::string keyword = Upper(NextWord(rest));
        // Blank lines give an empty keyword and are skipped.
        if (keyword.empty()) continue;
        if (keyword == "FILE") {
            if (haveFile) return Fail(error, lineNumber, "only images of one file are supported");
            const std::string name(NextWord(rest));
            if (name.empty()) return Fail(error, lineNumber, "FILE without a name");
            const std::string type = Upper(NextWord(rest));
            if (type != "BINARY") return Fail(error, lineNumber, "only BINARY files are supported");
            sheet.binFile = name;
            haveFile = true;
        } else if (keyword == "TRACK") {
            if (!haveFile) return Fail(error, lineNumber, "TRACK before FILE");
            int number;
            if (!ParseNumber(NextWord(rest), 2, number) || number < 1)
                return Fail(error, lineNumber, "bad track number");
            // The first track may have any number from 1 up; each later track must be exactly one
            // more than the one before.
            if (!sheet.tracks.empty() && number != sheet.tracks.back().number + 1)
                return Fail(error, lineNumber, "track numbers must follow each other");
            const std::string mode = Upper(NextWord(rest));
            CueTrack track;
            track.number = number;
            // MODE1/2352 and MODE2/2352 both become a non-audio track, so the two are no longer
            // told apart.
            if (mode == "AUDIO")
                track.audio = true;
            else if (mode == "MODE1/2352" || mode == "MODE2/2352")
                track.audio = false;
            else
                return Fail(error, lineNumber, "unsupported track mode " + mode);
            sheet.tracks.push_back(track);
        } else if (keyword == "INDEX") {
            if (sheet.tracks.empty()) return Fail(error, lineNumber, "INDEX outside a track");
            int index;
            std::int32_t at;
            if (!ParseNumber(NextWord(rest), 2, index) || !ParseTime(NextWord(rest), at))
                return Fail(error, lineNumber, "bad INDEX");
            CueTrack& track = sheet.tracks.back();
            // Only indexes 00 and 01 are kept. Other index numbers are checked for form and then
            // ignored, and a repeated INDEX 01 overwrites the earlier one.
            if (index == 0)
                track.index0 = at;
            else if (index == 1)
                track.index1 = at;
        } else if (keyword == "PREGAP" || keyword == "POSTGAP") {
            return Fail(error, lineNumber, keyword + " is not supported (gaps must be in the file)");
        }
        // REM, TITLE, PERFORMER, SONGWRITER, CATALOG, ISRC, FLAGS, CDTEXTFILE: nothing to play.
    }
    if (!haveFile || sheet.tracks.empty()) {
        error = "no FILE or no TRACK";
        return std::nullopt;
    }
    // Each track is checked against the previous track's INDEX 01, which must rise strictly. An
    // INDEX 00 must come after that previous INDEX 01 and not after its own INDEX 01: a track with
    // INDEX 00 at 100 and INDEX 01 at 250 passes if the INDEX 01 before it is below 100.
    std::int32_t previous = -1;
    for (const CueTrack& t : sheet.tracks) {
        if (t.index1 < 0) {
            error = "track " + std::to_string(t.number) + " has no INDEX 01";
            return std::nullopt;
        }
        if (t.index1 <= previous || (t.index0 >= 0 && (t.index0 > t.index1 || t.index0 <= previous))) {
            error = "indexes of track " + std::to_string(t.number) + " are out of order";
            return std::nullopt;
        }
        previous = t.index1;
    }
    if (sheet.tracks.back().number > 99) {
        error = "more than 99 tracks";
        return std::nullopt;
    }
    return sheet;
}

std::string CueTime(std::int32_t sectors) {
    char text[32];
    // Minutes are not capped at two digits: 450000 sectors prints as 100:00:00.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", sectors / 4500, sectors / 75 % 60, sectors % 75);
    return text;
}

namespace {
// Applied only to TITLE and PERFORMER text. The bin name in the FILE line is written as it is
// given.
std::string Quoted(std::string text) {
    for (char& c : text) {
        if (c == '"') c = '\'';
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    }
    return "\"" + text + "\"";
}

void TextLines(std::ostringstream& out, const char* indent, const std::string& title, const std::string& performer) {
    if (!title.empty()) out << indent << "TITLE " << Quoted(title) << "\n";
    if (!performer.empty()) out << indent << "PERFORMER " << Quoted(performer) << "\n";
}

// A track past the end of a CD-TEXT list gets an empty text, and TextLines then writes no line for
// it.
std::string Nth(const std::vector<std::string>& texts, std::size_t i) { return i < texts.size() ? texts[i] : ""; }
}  // namespace

std::string FormatCueSheet(const std::string& binName, const std::vector<CueTrack>& tracks, const CdTextInfo* text) {
    std::ostringstream out;
    if (text) TextLines(out, "", text->title, text->performer);
    out << "FILE \"" << binName << "\" BINARY\n";
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const CueTrack& t = tracks[i];
        char number[8];
        std::snprintf(number, sizeof number, "%02d", t.number);
        // Every non-audio track is written as MODE1/2352.
        out << "  TRACK " << number << (t.audio ? " AUDIO\n" : " MODE1/2352\n");
        if (text) TextLines(out, "    ", Nth(text->trackTitles, i), Nth(text->trackPerformers, i));
        // INDEX 00 is written only when it comes strictly before INDEX 01. An equal value, as for
        // a track with no pause, leaves it out.
        if (t.index0 >= 0 && t.index0 < t.index1) out << "    INDEX 00 " << CueTime(t.index0) << "\n";
        out << "    INDEX 01 " << CueTime(t.index1) << "\n";
    }
    return out.str();
}

}  // namespace tavrin
