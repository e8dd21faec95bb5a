// tavrin-burn: list CD writers, look at a disc, burn files as an audio CD.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "burner/cli/BurnOptions.h"
#include "burner/cli/BurnRun.h"
#include "burner/control/cAudioBurner.h"
#include "burner/control/tavrin.h"

extern "C" {
#include <libavutil/log.h>
}

namespace {

using tavrin::cAudioBurner;
using namespace tavrin::cli;

// Error number the burner reports when it reaches no drive interface; ErrorPrinter adds the help
// text only for this number.
constexpr std::int32_t kNoInterfaces = 12;

const char* NoWriterHelp() {
    return "tavrin-burn: no CD writer can be reached. Either give your user read-write access to the\n"
           "  optical drives (/dev/sr0, ...; on Debian: join the cdrom group and log in again), or burn\n"
           "  to a disc image with a virtual writer:\n"
           "    TAVRIN_VIRTUAL_DRIVES=\"V=blank-cdr:$HOME/disc.cue\" tavrin-burn --drive V FILE...\n";
}

// Errors outside a burn go straight to standard error.
class ErrorPrinter final : public tavrin::cAudioBurnerEvents {
public:
    // Each error is printed as it comes, so an error raised during Init reaches the user before
    // main returns 3; the help text follows only error kNoInterfaces.
    void Error(std::int32_t errnum, const std::string& text) override {
        std::fprintf(stderr, "tavrin-burn: %s (error %d)\n", text.c_str(), static_cast<int>(errnum));
        if (errnum == kNoInterfaces) std::fprintf(stderr, "%s", NoWriterHelp());
    }
};

// Speeds are listed from index 1 up to the count GetSpeedsX gives, each as kB/s with its CD
// factor, e.g. "7056 kB/s (40x)", joined by commas; a drive that reports none gets "none reported"
// instead of an empty field.
std::string SpeedsText(cAudioBurner& burner, const std::string& letter) {
    std::string text;
    const std::int32_t count = burner.GetSpeedsX(letter);
    for (std::int32_t i = 1; i <= count; ++i) {
        const int kbps = std::stoi(burner.GetSpeedsXVal(i));
        text += (text.empty() ? "" : ", ") + std::to_string(kbps) + " kB/s (" +
                std::to_string(KBpsToSpeedFactor(kbps)) + "x)";
    }
    return text.empty() ? "none reported" : text;
}

std::string DiscText(cAudioBurner& burner, const std::string& letter) {
    if (burner.IsDriveOpened(letter)) return "tray open";
    // IsLegalMedia gives an empty string when the disc can be burned, otherwise the reason it is
    // refused.
    const std::string refusal = burner.IsLegalMedia(letter);
    // An empty drive is named as the burn names it, not as a medium that is wrong.
    const std::string reason = burner.FailureReason();
    // When the disc is refused and the burner also holds a failure reason, that reason is shown,
    // so --list and --disc word an empty drive the way a burn does.
    if (!refusal.empty() && !reason.empty()) return reason;
    const std::int32_t capacity = burner.DiskCapacity(letter);
    // Capacities count 2048-byte blocks; an audio sector is one seventy-fifth of a second.
    auto minutes = [](std::int32_t bytes) {
        // Example: 360448000 bytes make 176000 blocks and 2346 seconds, shown as "39:06" with the
        // seconds padded to two digits.
        const std::int32_t seconds = bytes / 2048 / 75;
        return std::to_string(seconds / 60) + ":" + (seconds % 60 < 10 ? "0" : "") + std::to_string(seconds % 60);
    };
    if (refusal.empty()) return "blank, ready to burn (" + minutes(capacity) + " of audio)";
    // A negative capacity gives the refusal alone, with no used size.
    if (capacity < 0) return refusal;
    return refusal + " (" + std::to_string(burner.DiskSize(letter)) + " bytes used)";
}

int List(cAudioBurner& burner) {
    const std::int32_t count = burner.GetCdsX();
    // No drives at all is not an error and exits 0; a negative count exits 1.
    if (count <= 0) {
        std::printf("No CD writers found.\n");
        return count < 0 ? 1 : 0;
    }
    for (std::int32_t i = 1; i <= count; ++i) {
        const std::string entry = burner.GetCdsXVal(i);
        // An entry starts with its drive letter, which the speed and disc queries take.
        const std::string letter = entry.substr(0, 1);
        std::printf("%s\n  speeds: %s\n  disc:   %s\n", entry.c_str(), SpeedsText(burner, letter).c_str(),
                    DiscText(burner, letter).c_str());
    }
    return 0;
}

int ShowDisc(cAudioBurner& burner, const std::string& letter) {
    // A drive that is not a writer is refused with status 1 before its disc is looked at.
    if (!burner.IsCDRWriter(letter)) {
        std::fprintf(stderr, "tavrin-burn: drive %s is not a CD writer\n", letter.c_str());
        return 1;
    }
    std::printf("Drive %s: %s\n", letter.c_str(), DiscText(burner, letter).c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The decoders' own diagnostics would break the bars; what matters reaches the user as the
    // burner's messages.
    av_log_set_level(AV_LOG_QUIET);
    BurnOptions options;
    std::string error;
    // Arguments after the program name are parsed; any mistake prints its message, then the usage,
    // and exits 2.
    if (!ParseBurnOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "tavrin-burn: %s\n\n%s", error.c_str(), UsageText());
        return 2;
    }
    if (options.action == Action::Help) {
        std::printf("%s", UsageText());
        return 0;
    }
    if (options.action == Action::Version) {
        std::printf("tavrin-burn %s\n", tavrin_version());
        return 0;
    }
    cAudioBurner burner;
    ErrorPrinter printer;
    // The listener is set before Init so that Init's own errors, such as no interfaces, reach
    // ErrorPrinter.
    burner.SetListener(&printer);
    // Init gives a value only when it fails; the program then exits 3 without DeInit.
    if (burner.Init()) return 3;  // "No interfaces" was printed
    int status = 0;
    switch (options.action) {
        case Action::List:
            status = List(burner);
            break;
        case Action::Disc:
            status = ShowDisc(burner, options.drive);
            break;
        case Action::Burn:
            status = RunBurn(burner, options, stdout, stderr);
            break;
        // Help and Version already returned above; they are listed only so the switch names every
        // action.
        case Action::Help:
        case Action::Version:
            break;
    }
    // DeInit runs after every action that got past Init, whatever its status.
    burner.DeInit();
    return status;
}
