#pragma once
// Writes one file of bare CD audio to the open track of the disc: two chunk buffers of 1001
// sectors take turns, the next chunk being read from the file while the previous one goes to
// the drive in WRITE(10)s of 20 sectors. A short last sector is padded with silence.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "burner/writer/BurnResult.h"
#include "burner/writer/OverlappedFile.h"
#include "burner/writer/WriterEvents.h"

namespace tavrin {

class TrackDataWriter {
public:
    enum class Outcome { Written, WriteFailed, ReadFailed };

    TrackDataWriter(std::string DrvID, std::int16_t track, std::uint32_t trackStart, const std::atomic<bool>& cancel,
                    clsCDCDWriterEvents& events);

    // False when the file cannot be opened or its length read. A file shorter than four seconds
    // is written padded with silence to four seconds.
    bool Open(const std::string& path);
    // Sectors of the file itself, and whether the track is padded beyond them.
    std::uint64_t FileSectors() const { return emptyFile_ ? 0 : roundedLength_ / kSectorBytes; }
    bool Padded() const { return FileSectors() < kMinTrackSectors; }
    // Written also when cancelled: the track's data simply ends there.
    Outcome Write();
    void Close() { file_.Close(); }

    // Appends the fingerprint of every sector the drive takes (SectorSum.h), for reading the
    // disc back after the burn; nullptr keeps none.
    void KeepSectorSums(std::vector<std::uint64_t>* sums) { sums_ = sums; }

    bool WroteData() const { return current_ > trackStart_; }
    std::uint32_t NextAddress() const { return current_; }

private:
    struct ReadBuffer {
        std::vector<std::uint8_t> data;
        std::uint64_t offset = 0;
        std::uint32_t bytesRead = 0;
        bool ready = false;
        bool reading = false;  // a read of this buffer is outstanding
    };
    void Make(ReadBuffer& b);
    void StartRead(ReadBuffer& b);
    void WaitRead(ReadBuffer& b);
    bool WriteBuffer(ReadBuffer& b);
    // Writes `first` (and reads the other buffer meanwhile); true when the track is complete.
    bool Turn(ReadBuffer& first, ReadBuffer& other, bool& lastChunk, Outcome& outcome);
    // WRITE of `sectors` at the current address, their fingerprints kept when asked.
    bool Send(const std::uint8_t* data, std::uint32_t sectors);

    std::string id_;
    std::int16_t track_;
    std::uint32_t trackStart_;
    std::uint32_t current_;
    const std::atomic<bool>& cancel_;
    clsCDCDWriterEvents& events_;
    std::vector<std::uint64_t>* sums_ = nullptr;

    std::uint64_t roundedLength_ = 0;
    double fileLength_ = 1;  // its length + 1, for the progress figure
    bool emptyFile_ = false;
    std::uint64_t readOffset_ = 0;
    bool endFlag_ = false;
    ReadBuffer a_, b_;
    // Declared after the buffers: it is closed (its read collected) before they go.
    OverlappedFile file_;
};

}  // namespace tavrin
