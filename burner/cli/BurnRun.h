#pragma once
// One burn of tavrin-burn: the track list, the progress display and Ctrl-C.

#include <cstdio>

#include "burner/cli/BurnOptions.h"
#include "burner/control/cAudioBurner.h"

namespace tavrin::cli {

// Exit status: 0 burned, 1 failed (the reason went to err), 2 a file type the burner does not
// read, 130 cancelled with Ctrl-C (the disc holds what was written, closed).
int RunBurn(cAudioBurner& burner, const BurnOptions& options, std::FILE* out, std::FILE* err);

}  // namespace tavrin::cli
