#include "burner/drive/virtual/VirtualDisc.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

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

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}
}  // namespace

VirtualDisc::VirtualDisc(VirtualDisc&& other) noexcept { *this = std::move(other); }

VirtualDisc& VirtualDisc::operator=(VirtualDisc&& other) noexcept {
    if (this != &other) {
        CloseFile();
        kind_ = other.kind_;
        recordable_ = other.recordable_;
        sessionClosed_ = other.sessionClosed_;
        simulated_ = other.simulated_;
        tracks_ = std::move(other.tracks_);
        openStart_ = other.openStart_;
        openIndex1_ = other.openIndex1_;
        nextWritable_ = other.nextWritable_;
        leadOut_ = other.leadOut_;
        requestedImage_ = std::move(other.requestedImage_);
        cuePath_ = std::move(other.cuePath_);
        binPath_ = std::move(other.binPath_);
        fd_ = other.fd_;
        readFd_ = other.readFd_;
        other.fd_ = other.readFd_ = -1;
    }
    return *this;
}

VirtualDisc::~VirtualDisc() { CloseFile(); }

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

std::optional<VirtualDisc> VirtualDisc::FromAudioImage(const std::string& cuePath, std::string& error) {
    std::ifstream in(cuePath, std::ios::binary);
    if (!in) {
        error = "cannot open " + cuePath;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    const std::optional<CueSheet> sheet = ParseCueSheet(text.str(), error);
    if (!sheet) return std::nullopt;
    fs::path bin(sheet->binFile);
    if (bin.is_relative()) bin = fs::path(cuePath).parent_path() / bin;
    std::error_code ec;
    const auto bytes = fs::file_size(bin, ec);
    if (ec) {
        error = "cannot read " + bin.string();
        return std::nullopt;
    }
    const auto leadOut = static_cast<std::int32_t>(std::min<std::uintmax_t>(bytes / kCdSectorBytes, kBlankLeadOutLimit));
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
        const std::int32_t nextPause = (i + 1 < sheet->tracks.size() && sheet->tracks[i + 1].index0 >= 0)
                                           ? sheet->tracks[i + 1].index0
                                           : next;
        disc.tracks_.push_back(DiscTrack{t.number, t.audio, t.index0 >= 0 ? t.index0 : t.index1, t.index1,
                                         nextPause - t.index1});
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
    const fs::path requested = requestedImage_.empty() ? fs::temp_directory_path() / "tavrin-virtual.cue"
                                                       : fs::path(requestedImage_);
    const fs::path folder = requested.parent_path();
    const std::string stem = requested.stem().string();
    fs::path cue, bin;
    for (int n = 1; n < 10000; ++n) {
        const std::string name = n == 1 ? stem : stem + "-" + std::to_string(n);
        cue = folder / (name + ".cue");
        bin = folder / (name + ".bin");
        if (!Exists(cue) && !Exists(bin)) break;
    }
    fd_ = ::open(bin.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd_ < 0) return false;
    cuePath_ = cue.string();
    binPath_ = bin.string();
    return true;
}

std::optional<DiscRefusal> VirtualDisc::Write(std::int32_t lba, std::uint32_t blocks, const std::uint8_t* data,
                                              bool simulate) {
    if (!CanAppend()) return kCannotWriteMedium;
    if (lba != nextWritable_) return kInvalidWriteAddress;
    if (std::int64_t{lba} + blocks > std::int64_t{kBlankLeadOutLimit} + 1) return kEndOfMedium;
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
            if (n <= 0) return kWriteFault;
            done += static_cast<std::size_t>(n);
        }
    }
    nextWritable_ += static_cast<std::int32_t>(blocks);
    return std::nullopt;
}

std::optional<DiscRefusal> VirtualDisc::CloseTrack(int number, std::uint16_t pauseSectors) {
    if (!CanAppend() || number != OpenTrackNumber() || nextWritable_ == openIndex1_) return kSequenceError;
    tracks_.push_back(DiscTrack{number, true, openStart_, openIndex1_, nextWritable_ - openIndex1_});
    // A track-at-once writer puts the pause of the next track (silence, index 00) right after
    // this one; the next data goes after it.
    openStart_ = nextWritable_;
    openIndex1_ = std::min(openStart_ + pauseSectors, kBlankLeadOutLimit);
    nextWritable_ = openIndex1_;
    if (!simulated_) WriteCue();
    return std::nullopt;
}

std::optional<DiscRefusal> VirtualDisc::CloseSession() {
    if (!CanAppend()) return kSequenceError;
    if (nextWritable_ > openIndex1_) CloseTrack(OpenTrackNumber(), 0);
    if (tracks_.empty()) return kSequenceError;
    if (simulated_) {
        // A test write leaves the disc as blank as it was.
        tracks_.clear();
        openStart_ = openIndex1_ = nextWritable_ = 0;
        simulated_ = false;
        return std::nullopt;
    }
    sessionClosed_ = true;
    leadOut_ = LeadOut();
    if (fd_ >= 0) {
        // The image ends where the lead-out starts, with no pause after the last track.
        if (::ftruncate(fd_, static_cast<off_t>(leadOut_) * kCdSectorBytes) != 0) return kWriteFault;
        ::fsync(fd_);
    }
    WriteCue();
    CloseFile();
    return std::nullopt;
}

void VirtualDisc::WriteCue() const {
    if (cuePath_.empty() || kind_ == DiscKind::PressedAudioCd) return;
    std::vector<CueTrack> cueTracks;
    for (const DiscTrack& t : tracks_) cueTracks.push_back(CueTrack{t.number, t.audio, t.pregapStart, t.start});
    const std::string text = FormatCueSheet(fs::path(binPath_).filename().string(), cueTracks);
    const std::string temporary = cuePath_ + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) return;
    }
    std::error_code ec;
    fs::rename(temporary, cuePath_, ec);
}

bool VirtualDisc::Read(std::int32_t lba, std::uint32_t count, std::uint8_t* out) const {
    const std::int32_t end = (kind_ == DiscKind::PressedAudioCd || sessionClosed_) ? leadOut_ : LeadOut();
    if (lba < 0 || std::int64_t{lba} + count > end) return false;
    const std::size_t bytes = std::size_t{count} * kCdSectorBytes;
    std::memset(out, 0, bytes);
    if (binPath_.empty()) return true;  // silence: a disc without an image behind it
    if (readFd_ < 0) readFd_ = ::open(binPath_.c_str(), O_RDONLY | O_CLOEXEC);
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
