#include "burner/cli/BurnRun.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <vector>

#include "burner/cli/ProgressDisplay.h"

namespace tavrin::cli {

namespace {

volatile std::sig_atomic_t interrupted = 0;

extern "C" void OnInterrupt(int) { interrupted = 1; }

// Ctrl-C and a polite kill only set a flag; the burn is stopped between two drive commands.
class InterruptsCaught {
public:
    InterruptsCaught() {
        interrupted = 0;
        struct sigaction action {};
        action.sa_handler = OnInterrupt;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &oldInt_);
        sigaction(SIGTERM, &action, &oldTerm_);
    }
    ~InterruptsCaught() {
        sigaction(SIGINT, &oldInt_, nullptr);
        sigaction(SIGTERM, &oldTerm_, nullptr);
    }
    InterruptsCaught(const InterruptsCaught&) = delete;
    InterruptsCaught& operator=(const InterruptsCaught&) = delete;

private:
    struct sigaction oldInt_ {};
    struct sigaction oldTerm_ {};
};

// A speed above the drive's fastest is not an error: the drive writes as fast as it can. Say
// which speed that is, so nobody wonders why the burn is slower than asked.
void NoteSpeedAboveTheDrives(cAudioBurner& burner, const BurnOptions& options, ProgressDisplay& display) {
    if (options.speedKBps == kFastestSpeed) return;
    int fastest = 0;
    const std::int32_t count = burner.GetSpeedsX(options.drive);
    for (std::int32_t i = 1; i <= count; ++i) fastest = std::max(fastest, std::atoi(burner.GetSpeedsXVal(i).c_str()));
    if (fastest <= 0 || options.speedKBps <= fastest) return;
    display.Note("Drive " + options.drive + " writes at most " + std::to_string(fastest) + " kB/s (" +
                 std::to_string(KBpsToSpeedFactor(fastest)) + "x); burning at that speed.");
}

}  // namespace

int RunBurn(cAudioBurner& burner, const BurnOptions& options, std::FILE* out, std::FILE* err) {
    for (const std::string& file : options.files) {
        if (!burner.AddFile(file)) {
            std::fprintf(err, "tavrin-burn: %s is not a track file type this burner reads\n", file.c_str());
            return 2;
        }
    }
    if (!options.cue.empty()) {
        if (const std::string problem = burner.LoadCueSheet(options.cue); !problem.empty()) {
            std::fprintf(err, "tavrin-burn: %s\n", problem.c_str());
            return 2;
        }
    }
    std::vector<int> trackSeconds;
    // A CUE sheet's tracks are stretches of its files: their lengths are not known before decoding.
    if (!options.cue.empty()) trackSeconds.assign(static_cast<std::size_t>(burner.DiscTrackCount()), 0);
    for (std::int16_t track = 1; options.cue.empty() && track <= burner.TrackCount(); ++track)
        trackSeconds.push_back(burner.TrackLength(track));
    ProgressDisplay display(out, err, std::move(trackSeconds), options.decode, ::isatty(::fileno(out)) != 0);
    NoteSpeedAboveTheDrives(burner, options, display);
    burner.SetListener(&display);
    burner.EjectAfterWrite(options.eject);
    burner.Decode(options.decode);
    if (options.discAtOnce) burner.DiscAtOnce(true, options.pauseMs);
    if (options.cue.empty()) burner.SetCdText(options.title, options.performer);
    for (int t = 1; t <= 99; ++t) {
        const auto title = options.trackTitles.find(t), performer = options.trackPerformers.find(t);
        if (title != options.trackTitles.end() || performer != options.trackPerformers.end())
            burner.SetTrackCdText(static_cast<std::int16_t>(t),
                                  title != options.trackTitles.end() ? title->second : std::string{},
                                  performer != options.trackPerformers.end() ? performer->second : std::string{});
    }
    bool cancelling = false;
    // Cancelling through the burner, never by leaving: the current track ends, the track and
    // the session are closed and the drive is left unlocked and usable.
    burner.SetMessagePump([&] {
        if (interrupted && !cancelling) {
            cancelling = true;
            display.Cancelling();
            display.Note("Cancelling: ending the current track and closing the disc...");
            burner.Cancel();
        }
    });
    {
        const InterruptsCaught caught;
        burner.Burn(options.drive, options.speedKBps);
    }
    burner.SetMessagePump(nullptr);
    burner.SetListener(nullptr);
    if (!display.SawFinished()) return 1;
    // A virtual writer's disc is a file the user has to find.
    const std::string image = burner.WrittenImage(options.drive);
    if (!image.empty()) std::fprintf(out, "Image: %s\n", image.c_str());
    if (cancelling) {
        std::fprintf(out, "Cancelled.\n");
        return 130;
    }
    return 0;
}

}  // namespace tavrin::cli
