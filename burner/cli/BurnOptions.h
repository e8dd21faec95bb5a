#pragma once
// The command line of tavrin-burn.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tavrin::cli {

enum class Action { Help, Version, List, Disc, Burn };

// The speed that asks a drive for its fastest.
inline constexpr std::int32_t kFastestSpeed = 65535;

struct BurnOptions {
    Action action = Action::Help;
    std::string drive;
    // Write speed in kilobytes per second; kFastestSpeed asks for the drive's fastest.
    std::int32_t speedKBps = kFastestSpeed;
    bool eject = false;
    bool decode = true;
    std::vector<std::string> files;

    // A test write (nothing burned), and reading the disc back after the burn.
    bool simulate = false;
    bool verify = false;
    // Disc at once (--dao), with the pause before tracks 2, 3, … (--pause) in milliseconds.
    bool discAtOnce = false;
    std::int32_t pauseMs = 2000;

    // CD-TEXT: --title, --performer, and by track number --track-title N=T, --track-performer N=P.
    std::string title, performer;
    std::map<int, std::string> trackTitles, trackPerformers;

    // A CUE sheet to burn (--cue) instead of FILEs.
    std::string cue;
};

// False with a reason when the arguments make no sense.
bool ParseBurnOptions(const std::vector<std::string>& args, BurnOptions& options, std::string& error);
// The nearest CD speed factor of a speed in kilobytes per second.
int KBpsToSpeedFactor(int kbps);

// Kilobytes per second of a CD speed factor (1x = 176.4 kB/s), rounded up as drives list them.
std::int32_t SpeedFactorToKBps(int factor);
const char* UsageText();

}  // namespace tavrin::cli
