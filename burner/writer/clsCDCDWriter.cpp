// Track list, track lengths and the disc check of the writing engine.
#include "burner/writer/clsCDCDWriter.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include "burner/audio/EncWAV.h"
#include "burner/audio/SourceSelection.h"
#include "burner/drive/DiscInfo.h"
#include "burner/drive/SenseCodes.h"
#include "burner/drive/cCDROM.h"
#include "burner/drive/clsCDInf.h"
#include "burner/writer/CacheFileNames.h"

namespace tavrin {

namespace {

// A refused extension makes AddFile return false and LoadCue fail. Entries are compared exactly
// with the lowercased extension, so "MP3" and "Mp3" also match "mp3".
constexpr std::array<const char*, 13> kTrackExtensions = {"mp3",  "wav",  "wma", "ogg", "ape", "au", "snd",
                                                          "aiff", "aifc", "aif", "voc", "vox", "cda"};

// Each char goes through unsigned char before std::tolower, because passing it a negative char
// value, such as a byte of a UTF-8 name, is undefined behaviour.
std::string LowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Falls back to /tmp when the library reports an error or returns an empty path. The result always
// ends in '/', so TempDir has the form the header promises and file names can be appended
// directly.
std::string SystemTempFolder() {
    std::error_code error;
    std::string folder = std::filesystem::temp_directory_path(error).string();
    if (error || folder.empty()) folder = "/tmp";
    if (folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

// The function-local atomic counter gives each writer in the process a distinct number from 1
// upward, even when writers are built on several threads. CacheFileOf puts this number beside the
// process id in every cache file name.
clsCDCDWriter::clsCDCDWriter() : TempDir(SystemTempFolder()) {
    static std::atomic<unsigned> writers{0};
    instance_ = ++writers;
}
clsCDCDWriter::~clsCDCDWriter() = default;

// Assigning new objects destroys the previous encoder and sources, so nothing is replaced while a
// burn is running.
void clsCDCDWriter::Init() {
    if (burning_) return;
    encoder_ = std::make_unique<audio::EncWAV>();
    sources_ = std::make_unique<audio::cAudioSources>();
}

// The extension is checked before anything changes, so a refused file leaves the list as it was.
// Duplicates are accepted. Clearing cueTracks_ turns a loaded CUE layout back into one track per
// file.
bool clsCDCDWriter::AddFile(const std::string& path) {
    const std::string extension = LowerCase(audio::TrackFileExtension(path));
    if (std::find(kTrackExtensions.begin(), kTrackExtensions.end(), extension) == kTrackExtensions.end()) return false;
    tracks_.push_back(path);
    cueTracks_.clear();
    return true;
}

// Every file is checked before any member changes, so a refusal leaves the previous track list,
// CUE tracks and CD-TEXT untouched.
bool clsCDCDWriter::LoadCue(const CueInput& cue, std::string& error) {
    for (const std::string& f : cue.files) {
        const std::string extension = LowerCase(audio::TrackFileExtension(f));
        if (std::find(kTrackExtensions.begin(), kTrackExtensions.end(), extension) == kTrackExtensions.end()) {
            error = f + ": not a sound file this burner reads";
            return false;
        }
    }
    tracks_ = cue.files;
    cueTracks_ = cue.tracks;
    // CdText is replaced whole. The per-track lists are filled in cue.tracks order, so entry i of
    // each list belongs to cue.tracks[i].
    CdText = CdTextInfo{cue.title, cue.performer, {}, {}};
    for (const CueInputTrack& t : cue.tracks) {
        CdText.trackTitles.push_back(t.title);
        CdText.trackPerformers.push_back(t.performer);
    }
    // Disc at once with no extra pause, so that only the sheet's own PREGAPs separate its tracks.
    DiscAtOnce = true;
    PauseSectors = 0;
    return true;
}

namespace {
// The sign is tested before the cast, so -1 is refused rather than turned into a huge size. With
// an empty list, every index throws.
std::size_t CheckedIndex(int index, std::size_t count) {
    if (index < 0 || static_cast<std::size_t>(index) >= count) throw std::out_of_range("Subscript out of range");
    return static_cast<std::size_t>(index);
}
}  // namespace

void clsCDCDWriter::RemFile(int index) {
    // Removing a file turns the disc back into one track per file.
    cueTracks_.clear();
    tracks_.erase(tracks_.begin() + static_cast<std::ptrdiff_t>(CheckedIndex(index, tracks_.size())));
}

void clsCDCDWriter::MoveIndexUp(int index) {
    const std::size_t i = CheckedIndex(index, tracks_.size());
    cueTracks_.clear();
    // This is a swap, not a rotation. With [a, b, c], MoveIndexUp(0) swaps index 0 with index 2
    // and gives [c, b, a], leaving b in place. A single entry swaps with itself.
    std::swap(tracks_[i], tracks_[i == 0 ? tracks_.size() - 1 : i - 1]);
}

void clsCDCDWriter::MoveIndexDown(int index) {
    const std::size_t i = CheckedIndex(index, tracks_.size());
    cueTracks_.clear();
    // With [a, b, c], MoveIndexDown(2) swaps the last entry with index 0 and gives [c, b, a].
    std::swap(tracks_[i], tracks_[i + 1 == tracks_.size() ? 0 : i + 1]);
}

// The reference points into tracks_, so it is only good until the list next changes.
const std::string& clsCDCDWriter::file(int index) const { return tracks_[CheckedIndex(index, tracks_.size())]; }

// The previous source is closed and current_ cleared first, so on every failure below no source is
// left open and current_ is null. The sources are created here if Init was never called.
audio::cSoundSTRM* clsCDCDWriter::OpenSourceFor(const std::string& path) {
    if (current_) current_->CloseSource();
    current_ = nullptr;
    if (!sources_) Init();
    // A FIFO or a device would block the source's reader for ever.
    if (!audio::TrackFileProblem(path).empty()) return nullptr;
    audio::cSoundSTRM* source = sources_->ForFile(path);
    // Any result from OpenSource other than 0 counts as failure. A source is remembered as
    // current_ only once it has opened.
    if (!source || source->OpenSource(path) != 0) return nullptr;
    current_ = source;
    return source;
}

std::int32_t clsCDCDWriter::TrackLength(int index) {
    // Unlike file(), the index is 1-based, and an out-of-range index returns 0 instead of
    // throwing.
    if (burning_ || index < 1 || index > FileCount()) return 0;
    audio::cSoundSTRM* source = OpenSourceFor(tracks_[static_cast<std::size_t>(index - 1)]);
    if (!source) return 0;
    const std::uint32_t ms = source->Info().Duration();
    std::uint32_t seconds = ms / 1000;
    const std::uint32_t rest = ms % 1000;
    // Rounds half to even: 2500 ms gives 2 (2 is even), 3500 ms gives 4, 2501 ms gives 3 and 2499
    // ms gives 2.
    if (rest > 500 || (rest == 500 && seconds % 2 == 1)) ++seconds;
    return static_cast<std::int32_t>(seconds);
}

// The disc details JudgeMedium reads go into a local clsCDInf and are then dropped. Only the
// result code and failureReason_ remain.
std::int32_t clsCDCDWriter::IsLegalDriveMedia(const std::string& DrvID) {
    bCancel = false;
    clsCDInf disc;
    return JudgeMedium(DrvID, disc);
}

namespace {
// What a drive that did not answer TEST UNIT READY said about itself; empty when it said nothing
// of use.
std::string NotReadyReason() {
    // Reads the sense data that cCDROM keeps from its latest command, so the reason only fits when
    // read straight after the failing GetInfo, before any other command.
    const cCDROM& transport = cCDROM::Instance();
    if (transport.LastSK() != sense::kNotReady) return {};
    if (transport.LastASC() == sense::kAscMediumNotPresent)
        return transport.LastASCQ() == 0x02 ? "The drive's tray is open." : "There is no disc in the drive.";
    if (transport.LastASC() == sense::kAscNotReady) return "The drive is not ready.";
    return {};
}
}  // namespace

std::int32_t clsCDCDWriter::JudgeMedium(const std::string& DrvID, clsCDInf& disc) {
    // Cleared first so that a reason left by an earlier burn or check never appears beside this
    // result.
    failureReason_.clear();
    if (!disc.GetInfo(DrvID)) {
        failureReason_ = NotReadyReason();
        return kBurnInvalidMedium;
    }
    // Only CD-R and CD-RW are accepted; any other medium, a pressed audio CD included, is invalid
    // rather than not empty. A nonzero MediaStatus means the disc already holds something.
    if (disc.MediaType() == kMediaCdR || disc.MediaType() == kMediaCdRw)
        return disc.MediaStatus() != 0 ? kBurnDiscNotEmpty : kBurnDone;
    return kBurnInvalidMedium;
}

std::string clsCDCDWriter::CacheFileOf(const std::string& path, int track) const {
    // Two burns at once (two drives, two programs) may well have track files of the same name;
    // the process and the writer in the name keep them from sharing or deleting one cache file.
    const std::size_t slash = path.find_last_of('/');
    // With no '/', the whole path is the name. For track 3 of "/music/song.mp3", the name passed
    // to CacheFileName is "3-song.mp3"; a track of 0 or below leaves the name bare.
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return CacheFileName(TempDir, track > 0 ? std::to_string(track) + "-" + name : name, ::getpid(), instance_);
}

}  // namespace tavrin
