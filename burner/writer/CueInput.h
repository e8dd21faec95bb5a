#pragma once
// A CUE sheet given as the input of a burn, the way albums are kept: FILE lines naming sound
// files (one long file cut into tracks at its INDEX points, or a file a track), TRACK, INDEX,
// PREGAP (silence before a track that is not in the files), TITLE and PERFORMER (CD-TEXT, of
// the disc before the first TRACK, of a track after it).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

struct CueInputTrack {
    int number = 0;
    std::size_t file = 0;     // index into CueInput::files
    std::int32_t start = 0;   // INDEX 01 within the file, in sectors (1/75 s)
    std::int32_t pregap = 0;  // PREGAP: sectors of silence before the track
    std::string title, performer;
};

struct CueInput {
    std::vector<std::string> files;  // as named in the sheet, joined to its folder when relative
    std::vector<CueInputTrack> tracks;
    std::string title, performer;
};

// Audio tracks only; at most 99, numbered in order; each with an INDEX 01 that does not go back
// within its file. Nothing, with "line N: what is wrong", otherwise. folder: the sheet's.
std::optional<CueInput> ParseCueInput(std::string_view text, const std::string& folder, std::string& error);

}  // namespace tavrin
