/*
 * Converts between drive track paths and a drive letter plus track number. DriveTrackPath('d', 1)
 * gives "D:/Track01.cda", and ParseDriveTrackPath turns that back into D and 1, whatever the case
 * of the letters.
 */
#include "burner/audio/CdaTrackPath.h"

#include <algorithm>
#include <cctype>

namespace tavrin::audio {
namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool StartsWithNoCase(const std::string& text, size_t at, const char* word) {
    // `word` must be lower case, because only the text is lowered before the comparison.
    for (size_t i = 0; word[i] != '\0'; ++i)
        if (at + i >= text.size() || std::tolower(static_cast<unsigned char>(text[at + i])) != word[i]) return false;
    return true;
}

}  // namespace

// "D:/Track01.cda" has one separator and "D:Track01.cda" has none, so both pass.
// "C:/x/Track01.cda" has two and fails.
bool IsDriveRootPath(const std::string& path) { return std::count_if(path.begin(), path.end(), IsSeparator) <= 1; }

std::optional<DriveTrackName> ParseDriveTrackPath(const std::string& path) {
    if (path.size() < 3 || !std::isalpha(static_cast<unsigned char>(path[0])) || path[1] != ':') return std::nullopt;
    // The separator after the colon is optional.
    size_t at = IsSeparator(path[2]) ? 3 : 2;
    if (!StartsWithNoCase(path, at, "track")) return std::nullopt;
    at += 5;
    int track = 0;
    size_t digits = 0;
    // At most three digits are read. "track100" reads 100, which the range check refuses.
    // "track0001" reads 000 (track 0, refused). In "track1234" the fourth digit makes the ".cda"
    // check fail.
    for (; at < path.size() && std::isdigit(static_cast<unsigned char>(path[at])) && digits < 3; ++at, ++digits)
        track = track * 10 + (path[at] - '0');
    if (digits == 0 || track < 1 || track > 99) return std::nullopt;
    // ".cda" must end the path exactly, so "Track01.cda.bak" is refused.
    if (path.size() != at + 4 || !StartsWithNoCase(path, at, ".cda")) return std::nullopt;
    return DriveTrackName{static_cast<char>(std::toupper(static_cast<unsigned char>(path[0]))), track};
}

std::string DriveTrackPath(char letter, int track) {
    std::string path = {static_cast<char>(std::toupper(static_cast<unsigned char>(letter))), ':', '/'};
    path += "Track";
    // Tracks below 10 get a leading zero: 7 gives "Track07".
    if (track < 10) path += '0';
    return path + std::to_string(track) + ".cda";
}

}  // namespace tavrin::audio
