#include "burner/drive/virtual/VirtualDisc.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "burner/drive/FileNameRoom.h"
#include "burner/drive/SenseCodes.h"

namespace tavrin {

namespace fs = std::filesystem;

namespace {
constexpr DiscRefusal kInvalidWriteAddress{sense::kIllegalRequest, sense::kAscLbaOutOfRange, 0x02};
constexpr DiscRefusal kSequenceError{sense::kIllegalRequest, sense::kAscSequenceError, 0x00};
constexpr DiscRefusal kCannotWriteMedium{sense::kIllegalRequest, sense::kAscIncompatibleMedium, 0x05};
constexpr DiscRefusal kEndOfMedium{sense::kIllegalRequest, sense::kAscLbaOutOfRange, 0x00};
constexpr DiscRefusal kWriteFault{sense::kMediumError, sense::kAscWriteError, 0x00};
constexpr std::int32_t kFinishedTrackSectors = 60 * 75;
constexpr int kMaxTracks = 99;
// 99:59:74, the last address a CD can have.
constexpr std::int32_t kLongestDisc = 99 * 4500 + 59 * 75 + 74 - 150;

// A name is taken by anything there, a dangling symbolic link included: the image could not be
// moved to it at the end of the burn.
bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

constexpr std::string_view kPartialBinSuffix = ".bin.part";

// A partial image is locked by the burn writing it; one nobody holds was left by a burner that
// died (kill -9, a crash) and is never finished.
bool Abandoned(const fs::path& partial) {
    const int fd = ::open(partial.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    const bool unlocked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return unlocked;
}

void RemoveAbandonedPartialImages(const fs::path& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        if (!name.ends_with(kPartialBinSuffix) || !it->is_regular_file(typeError) || !Abandoned(it->path())) continue;
        ::unlink(it->path().c_str());
    }
}
}  // namespace

VirtualDisc::VirtualDisc(VirtualDisc&& other) noexcept { *this = std::move(other); }

VirtualDisc& VirtualDisc::operator=(VirtualDisc&& other) noexcept {
    if (this != &other) {
        CloseFile();
        DiscardPartialImage();
        kind_ = other.kind_;
        recordable_ = other.recordable_;
        sessionClosed_ = other.sessionClosed_;
        simulated_ = other.simulated_;
        tracks_ = std::move(other.tracks_);
        plannedTracks_ = std::move(other.plannedTracks_);
        plannedLeadOut_ = other.plannedLeadOut_;
        leadInEnd_ = other.leadInEnd_;
        leadIn_ = std::move(other.leadIn_);
        cdText_ = std::move(other.cdText_);
        openStart_ = other.openStart_;
        openIndex1_ = other.openIndex1_;
        nextWritable_ = other.nextWritable_;
        leadOut_ = other.leadOut_;
        requestedImage_ = std::move(other.requestedImage_);
        cuePath_ = std::move(other.cuePath_);
        binPath_ = std::move(other.binPath_);
        pendingCue_ = std::move(other.pendingCue_);
        partialCue_ = std::move(other.partialCue_);
        pendingBin_ = std::move(other.pendingBin_);
        partialBin_ = std::exchange(other.partialBin_, {});
        fd_ = other.fd_;
        readFd_ = other.readFd_;
        other.fd_ = other.readFd_ = -1;
    }
    return *this;
}

VirtualDisc::~VirtualDisc() {
    CloseFile();
    DiscardPartialImage();
}

// A session that never closed leaves no image: its data is not a disc anyone could play.
void VirtualDisc::DiscardPartialImage() {
    if (partialBin_.empty()) return;
    ::unlink(partialBin_.c_str());
    partialBin_.clear();
}

void VirtualDisc::CloseFile() {
    if (fd_ >= 0) ::close(fd_);
    if (readFd_ >= 0) ::close(readFd_);
    fd_ = readFd_ = -1;
}

VirtualDisc VirtualDisc::Blank(bool rewritable, std::string imagePath) {
    VirtualDisc disc;
    disc.kind_ = rewritable ? DiscKind::BlankCdRw : DiscKind::BlankCdR;
    disc.recordable_ = true;
    disc.requestedImage_ = std::move(imagePath);
    return disc;
}

VirtualDisc VirtualDisc::Finished() {
    VirtualDisc disc;
    disc.kind_ = DiscKind::FinishedCd;
    disc.recordable_ = true;
    disc.sessionClosed_ = true;
    disc.tracks_.push_back(DiscTrack{1, true, 0, 0, kFinishedTrackSectors});
    disc.leadOut_ = kFinishedTrackSectors;
    return disc;
}

VirtualDisc VirtualDisc::Dvd() {
    VirtualDisc disc;
    disc.kind_ = DiscKind::Dvd;
    disc.sessionClosed_ = true;
    return disc;
}

namespace {
// A CUE sheet is a few lines of text; anything larger is not one (an endless device, a disc
// image named by mistake) and is not read into memory.
constexpr std::uintmax_t kLargestCueSheet = 1024 * 1024;

// Opened without blocking and checked to be a regular file before anything is read: a FIFO or
// a device named as an image would hang the program (or never end).
int OpenRegularFile(const std::string& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = path + " is not a regular file";
        return -1;
    }
    return fd;
}

bool ReadCueSheetText(const std::string& path, std::string& text, std::string& error) {
    const int fd = OpenRegularFile(path, error);
    if (fd < 0) return false;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = "cannot read " + path + ": " + std::strerror(errno);
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > kLargestCueSheet) {
            error = path + " is larger than a CUE sheet can be (1 MiB)";
            break;
        }
    }
    ::close(fd);
    return error.empty();
}
}  // namespace

std::optional<VirtualDisc> VirtualDisc::FromAudioImage(const std::string& cuePath, std::string& error) {
    error.clear();
    std::string text;
    if (!ReadCueSheetText(cuePath, text, error)) return std::nullopt;
    const std::optional<CueSheet> sheet = ParseCueSheet(text, error);
    if (!sheet) return std::nullopt;
    fs::path bin(sheet->binFile);
    if (bin.is_relative()) bin = fs::path(cuePath).parent_path() / bin;
    const int binFd = OpenRegularFile(bin.string(), error);
    if (binFd < 0) return std::nullopt;
    struct stat binStat {};
    const bool sized = ::fstat(binFd, &binStat) == 0;
    ::close(binFd);
    const auto bytes = static_cast<std::uintmax_t>(binStat.st_size);
    if (!sized) {
        error = "cannot read " + bin.string();
        return std::nullopt;
    }
    const auto leadOut = static_cast<std::int32_t>(std::min<std::uintmax_t>(bytes / kCdSectorBytes, kLongestDisc));
    if (leadOut <= sheet->tracks.back().index1) {
        error = bin.string() + " ends before its last track";
        return std::nullopt;
    }
    VirtualDisc disc;
    disc.kind_ = DiscKind::PressedAudioCd;
    disc.sessionClosed_ = true;
    disc.cuePath_ = cuePath;
    disc.binPath_ = bin.string();
    disc.leadOut_ = leadOut;
    for (std::size_t i = 0; i < sheet->tracks.size(); ++i) {
        const CueTrack& t = sheet->tracks[i];
        const std::int32_t next = i + 1 < sheet->tracks.size() ? sheet->tracks[i + 1].index1 : leadOut;
        const std::int32_t nextPause =
            (i + 1 < sheet->tracks.size() && sheet->tracks[i + 1].index0 >= 0) ? sheet->tracks[i + 1].index0 : next;
        disc.tracks_.push_back(
            DiscTrack{t.number, t.audio, t.index0 >= 0 ? t.index0 : t.index1, t.index1, nextPause - t.index1});
    }
    return disc;
}

int VirtualDisc::Status() const {
    if (sessionClosed_) return 2;
    return (tracks_.empty() && nextWritable_ == openIndex1_) ? 0 : 1;
}

std::int32_t VirtualDisc::LeadOut() const {
    if (kind_ == DiscKind::PressedAudioCd || kind_ == DiscKind::FinishedCd) return leadOut_;
    if (tracks_.empty()) return 0;
    const DiscTrack& last = tracks_.back();
    return last.start + last.length;
}

bool VirtualDisc::OpenImageForWriting() {
    if (fd_ >= 0) return true;
    // Never overwrite an image the user already has: pick the first free name.
    const fs::path requested =
        requestedImage_.empty() ? fs::temp_directory_path() / "tavrin-virtual.cue" : fs::path(requestedImage_);
    const fs::path folder = requested.parent_path();
    const std::string stem = requested.stem().string();
    // The CUE sheet quotes the BIN's name and has no way to escape a quote inside it; a line
    // break would split its FILE line.
    if (!UsableImageName(stem)) return false;
    RemoveAbandonedPartialImages(folder);
    for (int n = 1; n < 10000 && fd_ < 0; ++n) {
        const std::string name = n == 1 ? stem : stem + "-" + std::to_string(n);
        const fs::path cue = folder / (name + ".cue");
        const fs::path bin = folder / (name + ".bin");
        // The partial files' names keep their suffixes, which mark them, within the length
        // a name may have: a long image name is cut before them.
        const fs::path partial = folder / FileNameWithSuffix(name, ".bin.part");
        const fs::path partialCue = folder / FileNameWithSuffix(name, ".cue.part");
        if (Exists(cue) || Exists(bin) || Exists(partial) || Exists(partialCue)) continue;
        // Exclusive: another drive burning to the same name takes the next one.
        fd_ = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd_ < 0 && errno != EEXIST) {
            imageError_ = partial.string() + ": " + std::strerror(errno);
            return false;
        }
        // Held until the image is published or discarded: the mark of a live burn.
        if (fd_ >= 0) ::flock(fd_, LOCK_EX | LOCK_NB);
        if (fd_ >= 0) {
            pendingCue_ = cue.string();
            partialCue_ = partialCue.string();
            pendingBin_ = bin.string();
            partialBin_ = partial.string();
        }
    }
    return fd_ >= 0;
}

std::optional<DiscRefusal> VirtualDisc::Write(std::int32_t lba, std::uint32_t blocks, const std::uint8_t* data,
                                              bool simulate) {
    if (!CanAppend() || OpenTrackNumber() > kMaxTracks) return kCannotWriteMedium;
    if (lba != nextWritable_) return kInvalidWriteAddress;
    if (std::int64_t{lba} + blocks > std::int64_t{kBlankLeadOutLimit} + 1) return kEndOfMedium;
    if (SessionAtOncePlanned() && std::int64_t{lba} + blocks > plannedLeadOut_) return kInvalidWriteAddress;
    if (blocks == 0) return std::nullopt;
    if (lba < leadInEnd_) {
        if (std::int64_t{lba} + blocks > leadInEnd_) return kInvalidWriteAddress;  // one block size a write
        // A CD-TEXT block is at most 256 packs, 64 sectors of sub-channel; the rest repeats it.
        const std::size_t keep =
            std::min<std::size_t>(std::size_t{blocks} * 96, 256 * 24 - std::min<std::size_t>(leadIn_.size(), 256 * 24));
        if (data) leadIn_.insert(leadIn_.end(), data, data + keep);
        nextWritable_ += static_cast<std::int32_t>(blocks);
        return std::nullopt;
    }
    // The silence before track 1 lies in the lead-in's end: a BIN image starts after it.
    if (lba < 0) {
        const std::uint32_t before = std::min<std::uint32_t>(blocks, static_cast<std::uint32_t>(-lba));
        nextWritable_ += static_cast<std::int32_t>(before);
        if (before == blocks) return std::nullopt;
        return Write(0, blocks - before, data ? data + std::size_t{before} * kCdSectorBytes : nullptr, simulate);
    }
    if (simulate) {
        simulated_ = true;
    } else {
        if (!OpenImageForWriting()) return kWriteFault;
        // The pause before this track is silence; pwrite past the end leaves it as zeros.
        const std::size_t bytes = std::size_t{blocks} * kCdSectorBytes;
        const off_t offset = static_cast<off_t>(lba) * kCdSectorBytes;
        std::size_t done = 0;
        while (done < bytes) {
            const ssize_t n = ::pwrite(fd_, data + done, bytes - done, offset + static_cast<off_t>(done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                imageError_ = partialBin_ + ": " + std::strerror(n < 0 ? errno : ENOSPC);
                return kWriteFault;
            }
            done += static_cast<std::size_t>(n);
        }
    }
    nextWritable_ += static_cast<std::int32_t>(blocks);
    return std::nullopt;
}

std::optional<DiscRefusal> VirtualDisc::PlanSessionAtOnce(std::vector<DiscTrack> tracks, std::int32_t firstSector,
                                                          std::int32_t leadOut,
                                                          std::optional<std::int32_t> cdTextFrom) {
    if (!CanAppend() || Status() != 0 || SessionAtOncePlanned()) return kSequenceError;
    if (tracks.empty() || static_cast<int>(tracks.size()) > kMaxTracks || leadOut > kBlankLeadOutLimit + 1)
        return kEndOfMedium;
    plannedTracks_ = std::move(tracks);
    plannedLeadOut_ = leadOut;
    openStart_ = openIndex1_ = nextWritable_ = firstSector;
    // What an earlier test write left of its lead-in is not this session's.
    leadInEnd_ = INT32_MIN;
    leadIn_.clear();
    cdText_.reset();
    if (cdTextFrom && *cdTextFrom < firstSector) {
        nextWritable_ = *cdTextFrom;
        leadInEnd_ = firstSector;
    }
    return std::nullopt;
}

std::optional<DiscRefusal> VirtualDisc::CloseTrack(int number, std::uint16_t pauseSectors) {
    // A session written at once has no tracks to close: its cue sheet made them.
    if (SessionAtOncePlanned()) return kSequenceError;
    if (!CanAppend() || number != OpenTrackNumber() || nextWritable_ == openIndex1_) return kSequenceError;
    tracks_.push_back(DiscTrack{number, true, openStart_, openIndex1_, nextWritable_ - openIndex1_});
    // A track-at-once writer puts the pause of the next track (silence, index 00) right after
    // this one; the next data goes after it.
    openStart_ = nextWritable_;
    openIndex1_ = std::min(openStart_ + pauseSectors, kBlankLeadOutLimit);
    nextWritable_ = openIndex1_;
    return std::nullopt;
}

std::optional<DiscRefusal> VirtualDisc::CloseSession() {
    if (!CanAppend()) return kSequenceError;
    if (SessionAtOncePlanned()) {
        if (!SessionAtOnceWritten()) return kSequenceError;
        tracks_ = std::exchange(plannedTracks_, {});
        if (!leadIn_.empty()) cdText_ = DecodeLeadInSubchannel(ByteView(leadIn_));
        openStart_ = openIndex1_ = nextWritable_;
    }
    if (nextWritable_ > openIndex1_) CloseTrack(OpenTrackNumber(), 0);
    if (tracks_.empty()) return kSequenceError;
    if (simulated_) {
        // A test write leaves the disc as blank as it was.
        tracks_.clear();
        openStart_ = openIndex1_ = nextWritable_ = 0;
        simulated_ = false;
        return std::nullopt;
    }
    if (!partialBin_.empty()) {
        // The image ends where the lead-out starts, with no pause after the last track. It is
        // the product of the burn: every step that makes it must have worked before the
        // session counts as closed.
        const bool flushed =
            fd_ >= 0 && ::ftruncate(fd_, static_cast<off_t>(LeadOut()) * kCdSectorBytes) == 0 && ::fsync(fd_) == 0;
        if (!flushed) imageError_ = partialBin_ + ": " + std::strerror(errno);
        // Published before the file (and its lock) is let go, so that no other burner takes
        // the partial image for an abandoned one meanwhile.
        const bool published = flushed && PublishImage();
        const bool closed = fd_ >= 0 && ::close(fd_) == 0;
        fd_ = -1;
        if (!published || !closed) return kWriteFault;
    }
    sessionClosed_ = true;
    leadOut_ = LeadOut();
    CloseFile();
    return std::nullopt;
}

namespace {

// rename() that never replaces what is at `to`.
bool MoveWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the flag: a hard link fails just the same when the name is taken.
    return ::link(from.c_str(), to.c_str()) == 0 && ::unlink(from.c_str()) == 0;
}

bool WriteWholeFile(const std::string& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok) ::unlink(path.c_str());
    return ok;
}

bool SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

}  // namespace

bool VirtualDisc::PublishImage() {
    std::vector<CueTrack> cueTracks;
    for (const DiscTrack& t : tracks_) cueTracks.push_back(CueTrack{t.number, t.audio, t.pregapStart, t.start});
    const std::string text =
        FormatCueSheet(fs::path(pendingBin_).filename().string(), cueTracks, cdText_ ? &*cdText_ : nullptr);
    const std::string& partialCue = partialCue_;
    if (!WriteWholeFile(partialCue, text)) return false;
    if (!MoveWithoutReplacing(partialBin_, pendingBin_)) {
        ::unlink(partialCue.c_str());
        return false;
    }
    // A BIN without its CUE sheet would look like an image; it goes back to its partial name.
    if (!MoveWithoutReplacing(partialCue, pendingCue_)) {
        MoveWithoutReplacing(pendingBin_, partialBin_);
        ::unlink(partialCue.c_str());
        return false;
    }
    if (!SyncFolder(fs::path(pendingCue_).parent_path())) return false;
    cuePath_ = pendingCue_;
    binPath_ = pendingBin_;
    partialBin_.clear();
    return true;
}

bool VirtualDisc::Read(std::int32_t lba, std::uint32_t count, std::uint8_t* out) const {
    const std::int32_t end = (kind_ == DiscKind::PressedAudioCd || sessionClosed_) ? leadOut_ : LeadOut();
    if (lba < 0 || std::int64_t{lba} + count > end) return false;
    const std::size_t bytes = std::size_t{count} * kCdSectorBytes;
    std::memset(out, 0, bytes);
    const std::string& data = binPath_.empty() ? partialBin_ : binPath_;
    if (data.empty()) return true;  // silence: a disc without an image behind it
    if (readFd_ < 0) readFd_ = ::open(data.c_str(), O_RDONLY | O_CLOEXEC);
    if (readFd_ < 0) return false;
    const off_t offset = static_cast<off_t>(lba) * kCdSectorBytes;
    std::size_t done = 0;
    while (done < bytes) {
        const ssize_t n = ::pread(readFd_, out + done, bytes - done, offset + static_cast<off_t>(done));
        if (n < 0) return false;
        if (n == 0) break;  // past the file's end: the zeros stay
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace tavrin
