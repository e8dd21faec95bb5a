#pragma once
// The disc in a virtual drive: what kind it is, its tracks, and the BIN/CUE image behind it.
// A recordable disc enforces what a CD writer enforces for audio: data only at the next
// writable address, track at once with tracks closed in order, session at once within the
// layout of its cue sheet, nothing after the session is closed.

#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "burner/drive/CdTextPacks.h"
#include "burner/drive/virtual/CueSheet.h"

namespace tavrin {

enum class DiscKind { BlankCdR, BlankCdRw, FinishedCd, PressedAudioCd, Dvd };

// The CUE sheet names its BIN in quotes, one FILE line: a name with a quote or a line break
// cannot be written into it.
inline bool UsableImageName(const std::string& name) { return name.find_first_of("\"\r\n") == std::string::npos; }

// Why a disc operation was refused, as sense key / ASC / ASCQ.
struct DiscRefusal {
    std::uint8_t key, asc, ascq;
};

struct DiscTrack {
    int number = 0;
    bool audio = true;
    std::int32_t pregapStart = 0;  // INDEX 00 (equal to start when the track has no pause)
    std::int32_t start = 0;        // INDEX 01
    std::int32_t length = 0;       // sectors from start to the next track's pause or the lead-out
};

inline constexpr std::uint32_t kCdSectorBytes = 2352;
// Last possible lead-out start of an 80-minute blank: 79:59:74.
inline constexpr std::int32_t kBlankLeadOutLimit = 79 * 4500 + 59 * 75 + 74 - 150;

class VirtualDisc {
public:
    // imagePath names the CUE sheet to write; the BIN goes beside it. When either already
    // exists (a dangling symbolic link too), the image gets a free name (name-2.cue, name-3.cue,
    // …) at the first write. Until the session is closed the data goes to name.bin.part, locked
    // while the burn lives; the CUE sheet and the BIN appear under their own names only when the
    // session closes, so an image that is there is whole. Partial images nobody holds (their
    // burner died) are removed from the folder at the first write.
    static VirtualDisc Blank(bool rewritable, std::string imagePath);
    static std::optional<VirtualDisc> FromAudioImage(const std::string& cuePath, std::string& error);
    // A closed CD-R with one minute of silence on one audio track.
    static VirtualDisc Finished();
    static VirtualDisc Dvd();

    VirtualDisc(VirtualDisc&&) noexcept;
    VirtualDisc& operator=(VirtualDisc&&) noexcept;
    ~VirtualDisc();

    DiscKind kind() const { return kind_; }
    bool IsCd() const { return kind_ != DiscKind::Dvd; }
    bool Recordable() const { return recordable_; }
    bool Rewritable() const { return kind_ == DiscKind::BlankCdRw; }
    bool SessionClosed() const { return sessionClosed_; }
    // 0 empty, 1 incomplete, 2 complete.
    int Status() const;
    const std::vector<DiscTrack>& Tracks() const { return tracks_; }
    // Start of the lead-out (the sector after the last track).
    std::int32_t LeadOut() const;
    bool CanAppend() const { return recordable_ && !sessionClosed_; }
    int OpenTrackNumber() const { return static_cast<int>(tracks_.size()) + 1; }
    std::int32_t OpenTrackStart() const { return openIndex1_; }
    std::int32_t NextWritable() const { return nextWritable_; }
    std::int32_t LeadOutLimit() const { return kBlankLeadOutLimit; }

    // blocks sectors of 2352 bytes at lba; simulate: check and advance without storing data.
    std::optional<DiscRefusal> Write(std::int32_t lba, std::uint32_t blocks, const std::uint8_t* data, bool simulate);
    // Session at once: the tracks and lead-out a cue sheet laid out. Only a blank disc takes
    // one; the data then comes from firstSector on (sectors before 0, the silence before track 1,
    // are not kept in the image), and the session closes once the lead-out is reached and the
    // host flushes the drive's buffer (CloseSessionAtOnce).
    // cdTextFrom: where the lead-in's CD-TEXT starts, when the cue sheet announced it; the
    // host then writes the lead-in's sub-channel first, 96 bytes a sector, up to firstSector.
    std::optional<DiscRefusal> PlanSessionAtOnce(std::vector<DiscTrack> tracks, std::int32_t firstSector,
                                                 std::int32_t leadOut, std::optional<std::int32_t> cdTextFrom = {});
    // Bytes a sector at lba: 96 in the lead-in's sub-channel, else 2352.
    std::uint32_t BlockBytesAt(std::int32_t lba) const { return lba < leadInEnd_ ? 96 : kCdSectorBytes; }
    // The CD-TEXT the lead-in of a closed session carries (also in its CUE sheet).
    const std::optional<CdTextInfo>& CdText() const { return cdText_; }
    bool SessionAtOncePlanned() const { return !plannedTracks_.empty(); }
    bool SessionAtOnceWritten() const { return SessionAtOncePlanned() && nextWritable_ == plannedLeadOut_; }
    // Closes the open track; the next one starts after a pause of pauseSectors.
    std::optional<DiscRefusal> CloseTrack(int number, std::uint16_t pauseSectors);
    std::optional<DiscRefusal> CloseSession();
    // 2352-byte sectors; false when the range is not on the disc.
    bool Read(std::int32_t lba, std::uint32_t count, std::uint8_t* out) const;

    // The image's names once the session is closed (empty before).
    const std::string& CuePath() const { return cuePath_; }
    const std::string& BinPath() const { return binPath_; }
    const std::string& RequestedImagePath() const { return requestedImage_; }
    // Why the image could not be written (the file and the system's reason), "" when it could.
    const std::string& ImageError() const { return imageError_; }

private:
    VirtualDisc() = default;
    bool OpenImageForWriting();
    // Writes the CUE sheet and moves both files to their names; false leaves neither there.
    bool PublishImage();
    void CloseFile();
    void DiscardPartialImage();

    DiscKind kind_ = DiscKind::BlankCdR;
    bool recordable_ = false;
    bool sessionClosed_ = false;
    bool simulated_ = false;
    std::vector<DiscTrack> tracks_;
    std::vector<DiscTrack> plannedTracks_;  // of a session at once, until it closes
    std::int32_t plannedLeadOut_ = 0;
    std::int32_t leadInEnd_ = INT32_MIN;  // sectors before it are lead-in sub-channel
    std::vector<std::uint8_t> leadIn_;    // what came of it, as much as a CD-TEXT block takes
    std::optional<CdTextInfo> cdText_;
    std::int32_t openStart_ = 0;     // INDEX 00 of the open track (where the previous one ended)
    std::int32_t openIndex1_ = 0;    // where the open track's data starts, after its pause
    std::int32_t nextWritable_ = 0;  // next sector to write
    std::int32_t leadOut_ = 0;       // pressed and finished discs
    std::string requestedImage_;
    std::string cuePath_;
    std::string binPath_;
    // While the session is open: the names the image will get, and the file the data goes to.
    std::string pendingCue_;
    std::string partialCue_;  // the CUE sheet while it is written
    std::string pendingBin_;
    std::string partialBin_;
    std::string imageError_;
    int fd_ = -1;
    mutable int readFd_ = -1;
};

}  // namespace tavrin
