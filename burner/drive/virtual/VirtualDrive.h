#pragma once
// A CD writer in software. It answers the command blocks the burner and the CD audio reader
// send with the data and sense codes a real writer gives, holds one disc, and writes what is
// burned (track at once, or session at once after a cue sheet) into a BIN/CUE image that
// standard tools read.
//
// Attach one under a letter (AttachDrive in burner/drive/AttachedDrives.h) and it appears in
// the drive list like a real writer; users attach them with TAVRIN_VIRTUAL_DRIVES (see
// VirtualDriveSettings.h). Faults can be injected for tests.

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "burner/drive/ScsiTarget.h"
#include "burner/drive/virtual/VirtualDisc.h"

namespace tavrin {

enum class VirtualMedium { NoDisc, TrayOpen, BlankCdR, BlankCdRw, FinishedCd, PressedAudioCd, Dvd };

struct VirtualDriveOptions {
    std::string vendor = "QUORVEX";
    std::string product = "VIRTUAL CD-RW";
    std::string revision = "1.0";
    // Write modes the drive takes in its write parameters page.
    bool trackAtOnce = true;
    bool sessionAtOnce = true;
    bool raw = false;
    bool testWrite = true;
    // Write speed descriptors in the capabilities page (7056 CAV, 5645, 4234, 2822 kB/s);
    // without them a host falls back to steps below the maximum.
    bool speedDescriptors = true;
    std::uint16_t maxReadSpeed = 7056;
    std::uint16_t maxWriteSpeed = 7056;
    // Closing the tray after a burned disc was ejected puts a new blank disc in (same kind,
    // same image name, numbered so that nothing is overwritten).
    bool freshBlankAfterEject = false;
    // Offers buffer underrun protection (BURN-Proof and the like), which a host switches on.
    bool underrunProtection = true;
    // Above 0: the drive's buffer holds this many seconds of writing at its current write
    // speed and drains in real time, as a real writer's does. A WRITE(10) that finds the buffer
    // full waits until there is room; one that comes after the buffer ran empty in mid-track
    // fails with the sense of a lost stream (03/0C/09), as does every later write of that
    // track; with underrun protection switched on the drive pauses instead. SYNCHRONIZE CACHE
    // waits for the buffer to drain. 0: data is taken as fast as it comes.
    double realtimeBufferSeconds = 0;
};

class VirtualDrive final : public ScsiTarget {
public:
    // The longest cue sheet the drive takes (a lead-in, 99 tracks of two indexes, the lead-out).
    static constexpr std::uint32_t kMaxCueSheetBytes = 8 * (2 + 2 * 99);

    explicit VirtualDrive(VirtualDriveOptions options = {});
    ~VirtualDrive() override;

    // --- the disc ---
    // imagePath: the CUE sheet to write (the BIN goes beside it, same name, ".bin").
    void InsertBlank(bool rewritable, const std::string& imagePath);
    // A pressed audio CD read from a BIN/CUE image; false (and error) when the image is unusable.
    bool InsertAudioImage(const std::string& cuePath, std::string& error);
    void InsertFinishedDisc();
    void InsertDvd();
    void RemoveDisc();  // empty drive, tray closed
    void OpenTray();
    void CloseTray();
    VirtualMedium Medium() const;
    const VirtualDisc* Disc() const { return disc_ ? &*disc_ : nullptr; }
    // Image files of the last disc burned in this drive (empty before the first write).
    std::string WrittenCuePath() const;
    std::string WrittenBinPath() const;
    // Why the disc's image could not be written (its file and the system's reason), "" when
    // nothing failed.
    std::string ImageError() const;

    // --- faults ---
    void SetNotReady(bool on);                                // every media command: 02/04/00
    void BecomeReadyAfter(int times);                         // the next `times` media commands: 02/04/01
    void RaiseUnitAttention();                                // the next command: 06/28/00
    void FillBuffer(int writes);                              // the next `writes` WRITE(10): 02/04/08, buffer busy
    void FailWriteAt(std::int32_t lba);                       // a WRITE(10) covering lba: 03/0C/00
    void NeverComplete(std::uint8_t opcode, int times = -1);  // time-out; -1: every time
    void ClearFaults();

    // --- what happened ---
    int CommandCount(std::uint8_t opcode) const;
    bool Locked() const { return locked_; }
    // Write commands refused because the host let the real-time buffer run empty.
    int Underruns() const;
    std::uint16_t CurrentReadSpeed() const { return readSpeed_; }
    std::uint16_t CurrentWriteSpeed() const { return writeSpeed_; }
    // The write parameters page as the drive holds it now (page code first, 56 bytes).
    const std::array<std::uint8_t, 56>& WriteParametersPage() const { return page05_; }

    ScsiOutcome Execute(const ScsiCommand& command) override;

private:
    using Data = std::vector<std::uint8_t>;
    struct Reply {
        ScsiOutcome outcome;
        Data data;  // data-in answer, cut to the allocation length by the caller
    };

    Reply Dispatch(const ScsiCommand& c);
    std::optional<ScsiOutcome> MediaFault(bool mediaCommand);
    std::optional<ScsiOutcome> NotReadyForMedia() const;

    // answers (VirtualDriveAnswers.cpp)
    Reply Inquiry(const ScsiCommand& c) const;
    Reply ModeSense(const ScsiCommand& c) const;
    Data ModePage(std::uint8_t page, int control) const;
    static std::array<std::uint8_t, 56> DefaultWriteParameters();
    Reply GetConfiguration(const ScsiCommand& c) const;
    Reply EventStatus(const ScsiCommand& c) const;
    Reply ReadDiscInformation() const;
    Reply ReadTrackInformation(const ScsiCommand& c) const;
    Reply ReadToc(const ScsiCommand& c) const;
    Reply ReadCapacity() const;
    Reply ReadDvdStructure(const ScsiCommand& c) const;
    Reply ReadCd(const ScsiCommand& c) const;
    std::uint16_t CurrentProfile() const;

    // writing (VirtualDriveWriting.cpp)
    Reply ModeSelect(const ScsiCommand& c);
    Reply Write(const ScsiCommand& c);
    Reply SendCueSheet(const ScsiCommand& c);
    Reply SynchronizeCache();
    // Sector where the blank disc's lead-in starts (its ATIP).
    std::int32_t LeadInStart() const;
    Reply CloseTrackSession(const ScsiCommand& c);
    Reply ReadBufferCapacity() const;
    // Real-time buffer: what a WRITE of `bytes` finds (a refusal after an underrun), and
    // the wait for room; the flush at SYNCHRONIZE CACHE.
    std::optional<ScsiOutcome> FeedRealtimeBuffer(std::uint64_t bytes, std::unique_lock<std::mutex>& lock);
    void DrainRealtimeBuffer(std::unique_lock<std::mutex>& lock);
    void LeakRealtimeBuffer();
    Reply SetSpeed(const ScsiCommand& c);
    Reply StartStop(const ScsiCommand& c);

    VirtualDriveOptions options_;
    std::optional<VirtualDisc> disc_;
    bool trayOpen_ = false;
    bool locked_ = false;
    std::string lastCue_, lastBin_;
    std::array<std::uint8_t, 56> page05_{};
    std::uint16_t readSpeed_ = 0, writeSpeed_ = 0;
    std::uint8_t rotation_ = 0;

    bool notReady_ = false;
    int becomingReady_ = 0;
    bool unitAttention_ = false;
    int bufferFull_ = 0;
    bool bufferBusy_ = false;
    std::optional<std::int32_t> failWriteAt_;
    std::map<std::uint8_t, int> neverComplete_;
    std::map<std::uint8_t, int> counts_;
    // Real-time buffer: bytes held as of bufferCheckedAt_; streaming_ while a track is being
    // written (from its first write to the flush); streamLost_ after an underrun in that track.
    double bufferedBytes_ = 0;
    std::chrono::steady_clock::time_point bufferCheckedAt_{};
    bool streaming_ = false;
    bool streamLost_ = false;
    int underruns_ = 0;
    // A long command may run on the transport's helper thread while the host issues another.
    mutable std::mutex commandMutex_;
};

}  // namespace tavrin
