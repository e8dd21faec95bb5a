#pragma once
// Drives that are not device nodes but live in this process: the virtual writers and, in
// tests and fuzzing, scripted drives. The transport lists them beside the real drives, each
// under its own letter, so the rest of the burner cannot tell them apart.

#include <cstdint>
#include <map>
#include <memory>

#include "burner/drive/ScsiTarget.h"

namespace tavrin {

// letter: 'A' to 'Z' (lower case is accepted). A letter that a real drive already has is
// ignored when the transport lists its drives. Replaces an earlier drive under that letter.
bool AttachDrive(char letter, std::shared_ptr<ScsiTarget> drive);
void DetachDrive(char letter);
void DetachAllDrives();
std::map<char, std::shared_ptr<ScsiTarget>> AttachedDrives();
// Changes whenever the set of attached drives changes, so the transport knows to list again.
std::uint64_t AttachedDrivesGeneration();

}  // namespace tavrin
