#pragma once
// CUE sheets of single-file BIN images of 2352-byte sectors: read for pressed discs the
// virtual drive plays, written for the discs it burns.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "burner/drive/CdTextPacks.h"

namespace tavrin {

struct CueTrack {
    int number = 0;
    bool audio = true;
    std::int32_t index0 = -1;  // sector of INDEX 00 within the file, -1 when absent
    std::int32_t index1 = -1;  // sector of INDEX 01
};

struct CueSheet {
    std::string binFile;  // as written in the sheet (relative to the sheet's folder unless absolute)
    std::vector<CueTrack> tracks;
};

// Accepts one FILE … BINARY, TRACK nn AUDIO | MODE1/2352 | MODE2/2352, INDEX 00/01, and
// ignores descriptive commands (REM, TITLE, PERFORMER, FLAGS, ISRC, …). Gaps that are not in
// the file (PREGAP, POSTGAP), several files and other sector sizes are refused with a reason.
std::optional<CueSheet> ParseCueSheet(std::string_view text, std::string& error);

// "mm:ss:ff" of a sector count (75 sectors a second).
std::string CueTime(std::int32_t sectors);

// A sheet for binName holding audio tracks; index0 < index1 gives the track an INDEX 00. With
// CD-TEXT, TITLE and PERFORMER lines for the disc and its tracks (a double quote in a text
// becomes ', a control character a blank: the sheet has no way to escape them).
std::string FormatCueSheet(const std::string& binName, const std::vector<CueTrack>& tracks,
                           const CdTextInfo* text = nullptr);

}  // namespace tavrin
