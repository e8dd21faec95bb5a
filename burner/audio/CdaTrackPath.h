#pragma once
// Names of ".cda" track files. On Windows an audio CD shows one "TrackNN.cda" per track at the
// root of its drive; Linux shows nothing, so a path of that shape ("D:/Track01.cda") names the
// track of the disc in the drive with that letter, and the track file's bytes are made from that
// disc's table of contents. Any other path is an ordinary file (a track file copied from such a
// disc), read as it is.
#include <optional>
#include <string>

namespace tavrin::audio {

// A track file lies at the root of a drive: its path has at most one separator ("/" or "\").
bool IsDriveRootPath(const std::string& path);

struct DriveTrackName {
    char letter = 0;  // upper case
    int track = 0;    // 1..99
};

// "D:/Track01.cda", "d:\track1.cda" or "D:Track01.cda" (case does not matter); nullopt for any
// other path.
std::optional<DriveTrackName> ParseDriveTrackPath(const std::string& path);

// "D:/Track01.cda" for track 1 of the disc in drive D.
std::string DriveTrackPath(char letter, int track);

}  // namespace tavrin::audio
