#pragma once
// Virtual writers chosen by the user, from the environment variable TAVRIN_VIRTUAL_DRIVES:
//
//   TAVRIN_VIRTUAL_DRIVES="V=blank-cdr:/home/me/disc.cue;W=audio:/music/album.cue"
//
// Entries are separated by ";", each LETTER=KIND[,OPTION...][:PATH]. Kinds:
//   blank-cdr[:CUE]   a blank CD-R; what is burned goes to CUE and the BIN beside it
//   blank-cdrw[:CUE]  the same with a CD-RW
//   audio:CUE         a pressed audio CD played from a BIN/CUE image
//   finished          a closed CD-R (one minute of silence)
//   dvd               a DVD-ROM
//   empty             no disc
//   open              tray open, no disc
// A blank writer without a path writes to the temporary folder ("tavrin-V.cue" for letter V).
// Existing images are never overwritten: a taken name gets "-2", "-3", … Ejecting a burned disc
// and closing the tray again puts a new blank in.
// Options of a writer:
//   realtime[=SECONDS]  the drive's buffer holds SECONDS (default 3) of writing at the write
//                       speed and drains in real time; a host that stops feeding it for longer
//                       gets a buffer underrun, as from a writer without underrun protection
//                       (which such a drive then lacks). For trying a host's behaviour under load.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "burner/drive/virtual/VirtualDrive.h"

namespace tavrin {

inline constexpr const char* kVirtualDrivesVariable = "TAVRIN_VIRTUAL_DRIVES";
inline constexpr double kDefaultRealtimeBufferSeconds = 3;

struct VirtualDriveSetting {
    char letter = 0;
    std::string kind;
    std::string path;
    // The realtime option: seconds the drive's buffer holds; 0 when not asked.
    double realtimeBufferSeconds = 0;
};

// Entries that cannot be used are left out, each with a reason in errors.
std::vector<VirtualDriveSetting> ParseVirtualDriveSettings(std::string_view text, std::vector<std::string>& errors);
// nullptr and a reason when the disc cannot be set up (an unreadable image).
std::shared_ptr<VirtualDrive> MakeVirtualDrive(const VirtualDriveSetting& setting, std::string& error);
// Attaches every drive the variable names; reasons for skipped entries go to standard error.
// Returns how many were attached.
int AttachVirtualDrivesFromEnvironment();

}  // namespace tavrin
