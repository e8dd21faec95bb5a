/*
 * Turns the text of the TAVRIN_VIRTUAL_DRIVES variable into virtual writers attached under drive
 * letters. ParseVirtualDriveSettings splits the text into entries and checks each one: the letter,
 * the kind, the options, the path, and whether the letter was already used. A bad entry adds a
 * reason to `errors` and is left out, and parsing carries on with the next entry. MakeVirtualDrive
 * turns one setting into drive options and puts in the starting disc.
 * AttachVirtualDrivesFromEnvironment runs both for every entry, counts the drives AttachDrive
 * accepts, and prints the collected reasons at most once per process.
 */
#include "burner/drive/virtual/VirtualDriveSettings.h"

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "burner/drive/AttachedDrives.h"

namespace tavrin {

namespace {
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}
// "realtime" or "realtime=SECONDS" (more than 0, at most a minute); false for anything else.
bool ParseRealtime(std::string_view option, double& seconds) {
    // A bare "realtime" takes the default. The options arrive already lowercased, so "REALTIME" is
    // accepted as well.
    if (option == "realtime") {
        seconds = kDefaultRealtimeBufferSeconds;
        return true;
    }
    constexpr std::string_view prefix = "realtime=";
    if (option.substr(0, prefix.size()) != prefix) return false;
    const std::string number(option.substr(prefix.size()));
    char* end = nullptr;
    seconds = std::strtod(number.c_str(), &end);
    // strtod has to use up the whole number. "realtime=2.5" gives 2.5, while "realtime=5s" and
    // "realtime=0" are refused.
    return !number.empty() && end == number.c_str() + number.size() && seconds > 0 && seconds <= 60;
}
bool KnownKind(const std::string& kind) {
    for (const char* k : {"blank-cdr", "blank-cdrw", "audio", "finished", "dvd", "empty", "open"})
        if (kind == k) return true;
    return false;
}
}  // namespace

std::vector<VirtualDriveSetting> ParseVirtualDriveSettings(std::string_view text, std::vector<std::string>& errors) {
    std::vector<VirtualDriveSetting> settings;
    while (!text.empty()) {
        // Entries are split on ';'. The last one needs no ';' after it, and empty entries such as
        // ";;" are skipped.
        const auto end = text.find(';');
        const std::string_view entry = Trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (entry.empty()) continue;
        const auto equals = entry.find('=');
        const char letter = entry.empty() ? 0 : static_cast<char>(std::toupper(static_cast<unsigned char>(entry[0])));
        // The '=' must come right after a single letter. A lowercase letter is accepted because it
        // has been uppercased.
        if (equals != 1 || letter < 'A' || letter > 'Z') {
            errors.push_back("\"" + std::string(entry) + "\": expected LETTER=KIND[,OPTION][:PATH]");
            continue;
        }
        const std::string_view value = entry.substr(2);
        // Only the first ':' splits off the path, so "V=audio:C:\music\a.cue" keeps
        // "C:\music\a.cue". The kind and options are lowercased, but the path keeps its case.
        const auto colon = value.find(':');
        VirtualDriveSetting s;
        s.letter = letter;
        std::string kindAndOptions(Trim(value.substr(0, colon)));
        for (char& c : kindAndOptions) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const auto comma = kindAndOptions.find(',');
        s.kind = std::string(Trim(std::string_view(kindAndOptions).substr(0, comma)));
        if (colon != std::string_view::npos) s.path = std::string(Trim(value.substr(colon + 1)));
        if (!KnownKind(s.kind)) {
            errors.push_back(std::string(1, letter) + ": unknown disc kind \"" + s.kind + "\"");
            continue;
        }
        bool optionsKnown = true;
        std::string badOption;
        if (comma != std::string::npos) {
            std::string_view rest = std::string_view(kindAndOptions).substr(comma + 1);
            for (;;) {
                const auto next = rest.find(',');
                const std::string_view option = Trim(rest.substr(0, next));
                // A later realtime option overrides an earlier one; the first unknown option
                // rejects the whole entry.
                if (!ParseRealtime(option, s.realtimeBufferSeconds)) {
                    optionsKnown = false;
                    badOption = std::string(option);
                    break;
                }
                if (next == std::string_view::npos) break;
                rest = rest.substr(next + 1);
            }
        }
        if (!optionsKnown) {
            errors.push_back(std::string(1, letter) + ": unknown option \"" + badOption +
                             "\" (known: realtime, realtime=SECONDS)");
            continue;
        }
        if (s.kind == "audio" && s.path.empty()) {
            errors.push_back(std::string(1, letter) + ": audio needs the path of a CUE sheet");
            continue;
        }
        // The CUE sheet names its BIN in quotes, with no way to escape one inside the name, and
        // on one line.
        if (s.kind.rfind("blank", 0) == 0 && !UsableImageName(std::filesystem::path(s.path).filename().string())) {
            errors.push_back(std::string(1, letter) + ": an image name cannot hold a \" or a line break (" + s.path +
                             ")");
            continue;
        }
        bool duplicate = false;
        // The first entry for a letter is kept, and each later one is rejected.
        for (const auto& other : settings) duplicate = duplicate || other.letter == letter;
        if (duplicate) {
            errors.push_back(std::string(1, letter) + ": letter given twice");
            continue;
        }
        settings.push_back(std::move(s));
    }
    return settings;
}

std::shared_ptr<VirtualDrive> MakeVirtualDrive(const VirtualDriveSetting& setting, std::string& error) {
    VirtualDriveOptions options;
    // Only the blank kinds get a new blank after eject.
    options.freshBlankAfterEject = setting.kind == "blank-cdr" || setting.kind == "blank-cdrw";
    if (setting.realtimeBufferSeconds > 0) {
        options.realtimeBufferSeconds = setting.realtimeBufferSeconds;
        // Underrun protection is switched off so that a late host really meets an underrun; this
        // applies to any kind that takes the option.
        options.underrunProtection = false;
    }
    auto drive = std::make_shared<VirtualDrive>(options);
    if (options.freshBlankAfterEject) {
        std::string path = setting.path;
        if (path.empty()) {
            std::error_code ec;
            // With no path, the image goes to the temporary folder, named after the letter.
            path = (std::filesystem::temp_directory_path(ec) / ("tavrin-" + std::string(1, setting.letter) + ".cue"))
                       .string();
        }
        drive->InsertBlank(setting.kind == "blank-cdrw", path);
    } else if (setting.kind == "audio") {
        // The reason from InsertAudioImage is passed back in `error`. The kind "empty" matches no
        // branch, so that drive starts without a disc.
        if (!drive->InsertAudioImage(setting.path, error)) return nullptr;
    } else if (setting.kind == "finished") {
        drive->InsertFinishedDisc();
    } else if (setting.kind == "dvd") {
        drive->InsertDvd();
    } else if (setting.kind == "open") {
        drive->OpenTray();
    }
    return drive;
}

int AttachVirtualDrivesFromEnvironment() {
    const char* value = std::getenv(kVirtualDrivesVariable);
    // An unset or empty variable attaches nothing and reports nothing.
    if (!value || !*value) return 0;
    std::vector<std::string> errors;
    int attached = 0;
    for (const VirtualDriveSetting& setting : ParseVirtualDriveSettings(value, errors)) {
        std::string error;
        if (auto drive = MakeVirtualDrive(setting, error)) {
            // A drive that AttachDrive refuses is not counted and not reported.
            attached += AttachDrive(setting.letter, std::move(drive)) ? 1 : 0;
        } else {
            errors.push_back(std::string(1, setting.letter) + ": " + error);
        }
    }
    // Every part of the library that looks for drives attaches them; the user hears of a
    // mistake in the setting once.
    static std::atomic<bool> told{false};
    // exchange lets only the first call that has errors print, even across threads; later calls
    // stay silent whatever errors they find.
    if (!errors.empty() && !told.exchange(true))
        for (const std::string& e : errors) std::cerr << "tavrin: " << kVirtualDrivesVariable << ": " << e << "\n";
    return attached;
}

}  // namespace tavrin
