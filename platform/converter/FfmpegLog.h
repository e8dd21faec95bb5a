#pragma once
// FFmpeg explains most refusals only in its log ("The specified picture size of 320x240 is not
// valid for the H.263 codec."). The converter keeps the last such line of each thread so the
// error it reports can say why, and keeps FFmpeg's chatter off the terminal.

#include <string>

namespace quorvex::ff {

// Installs the capturing log callback once for the whole process.
void InstallLogCapture();
// The last error line FFmpeg logged on this thread since ClearLastLogError; empty if none.
std::string LastLogError();
void ClearLastLogError();

}  // namespace quorvex::ff
