/*
 * Turns the tavrin-burn argument list into a BurnOptions, and converts between CD speed factors
 * and kilobytes per second. ParseBurnOptions walks the arguments once, passing the pause, speed
 * factor and CD-TEXT values through small validators. It then checks the combinations as a whole,
 * and the first problem ends the parse with false and a sentence in error. Help and version return
 * success at once, whatever else was given.
 */
#include "burner/cli/BurnOptions.h"

#include <cctype>
#include <charconv>

namespace tavrin::cli {

// 1x is 176.4 kB/s, kept in tenths as 1764, and adding 9 before dividing by 10 rounds any fraction
// up. So 1x gives 177, 3x turns 529.2 into 530, and 10x is exactly 1764.
std::int32_t SpeedFactorToKBps(int factor) { return (factor * 1764 + 9) / 10; }

// Adding 882, half of 1764, rounds to the nearest factor: 530 kB/s gives (5300 + 882) / 1764 = 3.
// Each factor from 1 to 100 therefore survives a round trip through SpeedFactorToKBps and back.
int KBpsToSpeedFactor(int kbps) { return (kbps * 10 + 882) / 1764; }

const char* UsageText() {
    return "Usage:\n"
           "  tavrin-burn --list                 CD writers, their write speeds and discs\n"
           "  tavrin-burn --disc D               the disc in drive D\n"
           "  tavrin-burn --drive D [--speed N] [--eject] [--no-decode] [--dao [--pause S]]\n"
           "              [--simulate] [--verify] FILE...\n"
           "                                     burn FILEs as an audio CD, one track each\n"
           "  tavrin-burn --drive D [--speed N] [--eject] --cue FILE.cue\n"
           "                                     burn what a CUE sheet describes, disc at once\n"
           "  tavrin-burn --version              the version of the burner\n"
           "\n"
           "  --speed N     write at N times CD speed (default: the drive's fastest)\n"
           "  --eject       eject the disc when the burn ends\n"
           "  --no-decode   the files are bare CD audio already (44.1 kHz, 16-bit, stereo)\n"
           "  --simulate    a test write: the drive goes through the whole burn with its laser\n"
           "                off, the disc stays blank\n"
           "  --verify      read every track back after the burn and compare it with what was\n"
           "                sent; the first difference is named by track and time (mm:ss:ff)\n"
           "  --dao         write the disc at once (default: track at once)\n"
           "  --pause S     with --dao: S seconds of silence before each track, 0 to 2\n"
           "                (default 2; 0: the audio runs on across tracks with no gap)\n"
           "  --title T, --performer P                 CD-TEXT of the album (with --dao)\n"
           "  --track-title N=T, --track-performer N=P  CD-TEXT of track N (the Nth FILE)\n"
           "\n"
           "Track files: mp3 wav wma ogg ape au snd aiff aifc aif voc vox cda.\n"
           "Ctrl-C cancels a burn: the current track ends there and the disc is closed.\n"
           "Without a writer, TAVRIN_VIRTUAL_DRIVES=\"V=blank-cdr:/path/disc.cue\" adds a virtual\n"
           "writer V that burns to a BIN/CUE image.\n";
}

namespace {
// Seconds from 0 to 2, with at most three decimals, as milliseconds.
bool ParsePause(const std::string& text, std::int32_t& ms) {
    // Without a dot, find gives npos, so whole is the entire text and fraction stays empty.
    const auto dot = text.find('.');
    const std::string whole = text.substr(0, dot);
    const std::string fraction = dot == std::string::npos ? std::string{} : text.substr(dot + 1);
    // Refuses an empty whole part (".5"), two or more digits before the dot, a fourth decimal, and
    // a dot with nothing after it ("1."). A second dot or a sign fails the digit check below.
    if (whole.empty() || whole.size() > 1 || fraction.size() > 3 || (dot != std::string::npos && fraction.empty()))
        return false;
    for (char c : whole + fraction)
        if (c < '0' || c > '9') return false;
    // "1.5" gives 1000 + 5 × 100 = 1500 ms. "2.001" parses to 2001 and fails the 2000 ms bound.
    ms = (whole[0] - '0') * 1000;
    for (std::size_t i = 0, scale = 100; i < fraction.size(); ++i, scale /= 10)
        ms += (fraction[i] - '0') * static_cast<std::int32_t>(scale);
    return ms <= 2000;
}

// CUE sheets of disc images carry CD-TEXT in double quotes, on one line each.
bool FitForCdText(const std::string& text) {
    // Rejects the double quote, every control byte below 0x20 (tab and line breaks included) and
    // DEL. Bytes from 0x80 up, as in UTF-8 text, pass because each char is compared as unsigned.
    for (char c : text)
        if (c == '"' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return true;
}

// "N=TEXT" with N a track number from 1 to 99.
bool ParseTrackText(const std::string& arg, int& track, std::string& text) {
    // The '=' must sit at index 1 or 2, so N has one or two characters, and from_chars must
    // consume all of them, which refuses signs and "1x". "05=Song" gives track 5, and the text
    // after '=' may be empty.
    const auto equals = arg.find('=');
    if (equals == std::string::npos || equals == 0 || equals > 2) return false;
    const char* end = arg.data() + equals;
    auto [ptr, ec] = std::from_chars(arg.data(), end, track);
    text = arg.substr(equals + 1);
    return ec == std::errc() && ptr == end && track >= 1 && track <= 99;
}

// The whole text must be a decimal number: "4x" and an empty string fail because from_chars stops
// before the end, and values too large for int fail through ec.
bool ParseFactor(const std::string& text, int& factor) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, factor);
    return ec == std::errc() && ptr == end && factor >= 1 && factor <= 100;
}
}  // namespace

// Options may come in any order. A repeated option overwrites the earlier value, and a repeated
// track number replaces that track's text.
bool ParseBurnOptions(const std::vector<std::string>& args, BurnOptions& options, std::string& error) {
    // Resetting to defaults means nothing from an earlier parse into the same object survives.
    options = BurnOptions{};
    if (args.empty()) {
        error = "nothing to do: give --list, --disc D or --drive D FILE...";
        return false;
    }
    bool listAsked = false, discAsked = false, driveGiven = false, pauseGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the value and moves i past it, whatever that argument looks
        // like. "--drive --list" makes "--list" the drive, which the drive check below then
        // refuses.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        // Help and version end the parse with success right here: later arguments are not read and
        // none of the combination checks below run.
        if (a == "--help" || a == "-h") {
            options.action = Action::Help;
            return true;
        } else if (a == "--version") {
            options.action = Action::Version;
            return true;
        } else if (a == "--list") {
            listAsked = true;
        } else if (a == "--disc") {
            if (!value(options.drive)) return false;
            discAsked = true;
        } else if (a == "--drive") {
            if (!value(options.drive)) return false;
            driveGiven = true;
        } else if (a == "--speed") {
            std::string text;
            int factor = 0;
            if (!value(text)) return false;
            if (!ParseFactor(text, factor)) {
                error = "--speed takes a whole factor from 1 to 100, not \"" + text + "\"";
                return false;
            }
            options.speedKBps = SpeedFactorToKBps(factor);
        } else if (a == "--eject") {
            options.eject = true;
        } else if (a == "--no-decode") {
            options.decode = false;
        } else if (a == "--simulate") {
            options.simulate = true;
        } else if (a == "--verify") {
            options.verify = true;
        } else if (a == "--dao") {
            options.discAtOnce = true;
        } else if (a == "--pause") {
            std::string text;
            if (!value(text)) return false;
            if (!ParsePause(text, options.pauseMs)) {
                error = "--pause takes seconds from 0 to 2, not \"" + text + "\"";
                return false;
            }
            pauseGiven = true;
        } else if (a == "--cue") {
            if (!value(options.cue)) return false;
        } else if (a == "--title" || a == "--performer") {
            std::string text;
            if (!value(text)) return false;
            if (!FitForCdText(text)) {
                error = a + ": CD-TEXT cannot hold a double quote or a line break";
                return false;
            }
            (a == "--title" ? options.title : options.performer) = text;
        } else if (a == "--track-title" || a == "--track-performer") {
            std::string arg, text;
            int track = 0;
            if (!value(arg)) return false;
            if (!ParseTrackText(arg, track, text)) {
                error = a + " takes N=TEXT with N a track number from 1 to 99, not \"" + arg + "\"";
                return false;
            }
            if (!FitForCdText(text)) {
                error = a + ": CD-TEXT cannot hold a double quote or a line break";
                return false;
            }
            (a == "--track-title" ? options.trackTitles : options.trackPerformers)[track] = text;
        } else if (a.size() > 1 && a[0] == '-' && a != "--") {
            error = "unknown option " + a;
            return false;
        } else if (a == "--") {
            // Everything after "--" is a file, even names that start with a dash.
            options.files.insert(options.files.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
            break;
        } else {
            options.files.push_back(a);
        }
    }
    // Checked after the loop so that --pause may come before --dao.
    if (pauseGiven && !options.discAtOnce) {
        error = "--pause needs --dao (track at once always pauses two seconds)";
        return false;
    }
    // rbegin is the highest track number in the map, so one comparison covers every entry. With
    // --cue and no FILEs, any per-track CD-TEXT is refused here, before the --cue checks.
    for (const auto* texts : {&options.trackTitles, &options.trackPerformers})
        if (!texts->empty() && texts->rbegin()->first > static_cast<int>(options.files.size())) {
            error = "CD-TEXT for track " + std::to_string(texts->rbegin()->first) + ", but there are " +
                    std::to_string(options.files.size()) + " files";
            return false;
        }
    // Each flag adds as 0 or 1, so a sum above 1 means two of them were given.
    if (listAsked + discAsked + driveGiven > 1) {
        error = "use one of --list, --disc and --drive";
        return false;
    }
    // A drive is one letter, optionally followed by a colon (D or D:). The letter test only runs
    // when --disc or --drive set the drive, because it stays empty otherwise.
    if (options.drive.size() > 2 || (options.drive.size() == 2 && options.drive[1] != ':') ||
        ((discAsked || driveGiven) &&
         (options.drive.empty() || !std::isalpha(static_cast<unsigned char>(options.drive[0]))))) {
        error = "a drive is a letter, like D";
        return false;
    }
    if (listAsked) options.action = Action::List;
    if (discAsked) options.action = Action::Disc;
    // A CUE burn brings its own tracks, pauses and CD-TEXT, so FILEs and those options are refused
    // with it. Options such as --speed, --eject or --simulate still pass.
    if (!options.cue.empty()) {
        if (!driveGiven) {
            error = "--cue needs --drive";
            return false;
        }
        if (!options.files.empty() || !options.title.empty() || !options.performer.empty() ||
            !options.trackTitles.empty() || !options.trackPerformers.empty() || pauseGiven) {
            error = "--cue takes its files, pauses and CD-TEXT from the sheet: give no FILEs, --pause or CD-TEXT";
            return false;
        }
        options.action = Action::Burn;
        return true;
    }
    if (driveGiven) {
        if (options.files.empty()) {
            error = "no files to burn";
            return false;
        }
        options.action = Action::Burn;
    } else if (!options.files.empty()) {
        error = "files to burn need --drive";
        return false;
    }
    // With no action option and no files, action keeps the BurnOptions default, Help, so "--eject"
    // alone parses as a request for help.
    return true;
}

}  // namespace tavrin::cli
