#include "burner/cli/BurnRun.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "burner/cli/ProgressDisplay.h"

namespace tavrin::cli {

namespace {

// The signal that asked to stop (SIGINT, SIGTERM, SIGHUP), 0 while none did.
volatile std::sig_atomic_t interrupted = 0;

extern "C" void OnInterrupt(int signal) { interrupted = signal; }

constexpr int kCaughtSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Ctrl-C, a polite kill and a closed terminal only set a flag; the burn is stopped between two
// drive commands. The handler goes with the first signal, so a second one ends the program at
// once for a user who does not want to wait for the disc to be closed.
class InterruptsCaught {
public:
    InterruptsCaught() {
        interrupted = 0;
        struct sigaction action {};
        action.sa_handler = OnInterrupt;
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < std::size(kCaughtSignals); ++i) sigaction(kCaughtSignals[i], &action, &old_[i]);
    }
    ~InterruptsCaught() {
        for (std::size_t i = 0; i < std::size(kCaughtSignals); ++i) sigaction(kCaughtSignals[i], &old_[i], nullptr);
    }
    InterruptsCaught(const InterruptsCaught&) = delete;
    InterruptsCaught& operator=(const InterruptsCaught&) = delete;

private:
    struct sigaction old_[std::size(kCaughtSignals)]{};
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
    burner.Simulate(options.simulate);
    burner.Verify(options.verify);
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
    // A burn stopped while its first track was still being cached never reaches the drive; it
    // is still a stop, not a failure.
    if (!display.SawFinished()) return cancelling ? 128 + interrupted : 1;
    // A virtual writer's disc is a file the user has to find; a simulation made none.
    const std::string image = display.SawSimulated() ? std::string{} : burner.WrittenImage(options.drive);
    if (!image.empty()) std::fprintf(out, "Image: %s\n", image.c_str());
    if (cancelling) {
        std::fprintf(out, "Cancelled.\n");
        // As a shell reports a program the signal ended: 130 for Ctrl-C, 143 for SIGTERM.
        return 128 + interrupted;
    }
    return 0;
}

}  // namespace tavrin::cli
