#pragma once
// The audio CD writing engine: a list of track files, burned track at once to a blank CD-R or
// CD-RW with a two-second pause before each track. Each track is decoded to a cache file of
// bare CD audio first (unless decoding is off, when the files are taken to be bare CD audio
// already), then written from that file.
//
// Runs on its caller's thread; during a burn it lets the host's pending messages run
// (LetHostMessagesRun in burner/drive/HostWait.h), from where the host may set bCancel. The
// tracks after the one being written are decoded meanwhile on threads of the burn's own
// (TrackDecoding.h); every event still comes on the caller's thread.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "burner/drive/CdTextPacks.h"
#include "burner/writer/BurnResult.h"
#include "burner/writer/CueInput.h"
#include "burner/writer/WriterEvents.h"

namespace tavrin {

class clsCDInf;
class TrackCachePipeline;

namespace audio {
class cAudioSources;
class cSoundSTRM;
class EncWAV;
}  // namespace audio

class clsCDCDWriter {
public:
    clsCDCDWriter();
    ~clsCDCDWriter();
    clsCDCDWriter(const clsCDCDWriter&) = delete;
    clsCDCDWriter& operator=(const clsCDCDWriter&) = delete;

    // Set to stop a burn or a decode; cleared when a burn or a disc check starts.
    std::atomic<bool> bCancel{false};
    bool bDecode = true;
    bool EjectAfterWrite = false;
    // Folder of the cache files, ending in "/".
    std::string TempDir;

    // A test write: the drive goes through the whole burn with its laser off and the disc stays
    // blank; ends with Simulated before Finished, or kBurnTestWriteUnsupported (before anything
    // is sent) from a drive that has no test write.
    bool TestWrite = false;
    // After the session is closed, every track is read back and compared with what was sent:
    // Verified before Finished, or kBurnVerifyFailed with the track and time of the first
    // difference in FailureReason. Nothing is read back after a test write or a cancelled burn.
    bool Verify = false;
    // Disc at once: the whole disc in one go after one cue sheet (session at once), with
    // PauseSectors of silence (75 a second) before tracks 2, 3, …; 0 runs the audio on across
    // tracks without a gap (DiscLayout.h). A drive that writes track at once only gets the
    // tracks track at once with two-second pauses, and a warning says so. Off: track at once.
    bool DiscAtOnce = false;
    std::uint16_t PauseSectors = 150;
    // CD-TEXT (UTF-8), written in the lead-in of a disc written at once; track at once has no
    // way to write it, and a warning says it is left out. Texts CdTextProblem refuses must not
    // be given (their CUE sheet could not hold them).
    CdTextInfo CdText;

    void SetEvents(clsCDCDWriterEvents* events) { events_ = events; }

    // Creates the sources and the cache writer. Call once before use; does nothing during a burn.
    void Init();

    // Track list. Indexes are 0-based; one outside the list throws std::out_of_range.
    bool AddFile(const std::string& path);
    void RemFile(int index);
    // Swap with the neighbour; the first entry moves up to the end, the last down to the start.
    void MoveIndexUp(int index);
    void MoveIndexDown(int index);
    void Clear() {
        tracks_.clear();
        cueTracks_.clear();
    }
    // The disc a CUE sheet lays out: the track list becomes its files (decoded once each), the
    // disc its tracks, cut from the files at their INDEX 01 points, with their PREGAP silence
    // and CD-TEXT; written at once with no pause beyond the PREGAPs (a writer that only writes
    // track at once refuses it). Changing the track list afterwards makes it a track per file
    // again. False, with the file and why, when a file's type is not one the burner reads.
    bool LoadCue(const CueInput& cue, std::string& error);
    bool CueLoaded() const { return !cueTracks_.empty(); }
    std::int16_t DiscTrackCount() const {
        return CueLoaded() ? static_cast<std::int16_t>(cueTracks_.size()) : FileCount();
    }
    const std::string& file(int index) const;
    std::int16_t FileCount() const { return static_cast<std::int16_t>(tracks_.size()); }

    // Whole seconds of the 1-based track, rounded half to even; 0 when it cannot be read, and
    // during a burn (the sources are busy with it).
    std::int32_t TrackLength(int index);
    // kBurnDone when a blank CD-R or CD-RW is in the drive, else kBurnInvalidMedium or
    // kBurnDiscNotEmpty.
    std::int32_t IsLegalDriveMedia(const std::string& DrvID);
    // Throws std::logic_error when called while a burn runs (from a host's handler).
    // Before anything is written, every track is checked: at most 99, each opens and decodes
    // its first block (or, with decoding off, can be read), and all of them with their pauses
    // fit on the disc.
    std::int32_t Burn(const std::string& DrvID);
    bool Burning() const { return burning_; }
    // Why the last burn or disc check ended with its result code, when there is more to tell
    // than the code: the file and what is wrong with it, the track count, the length, the
    // drive's state. Empty when there is nothing to add.
    const std::string& FailureReason() const { return failureReason_; }

    // Cache file of a track file: TempDir + its file name + this writer's own mark + ".tmp"
    // (CacheFileNames.h); with a track number (from 1) the name starts with it, so that one
    // file listed twice gets two cache files.
    std::string CacheFileOf(const std::string& path, int track = 0) const;

private:
    // Closes the current source and opens the file with the first source that takes it.
    audio::cSoundSTRM* OpenSourceFor(const std::string& path);
    // caches: the decoded tracks, or nullptr when the entries are burned as they are.
    std::int32_t BurnTrack(const std::string& DrvID, const std::string& entry, int index, bool underrunProtection,
                           TrackCachePipeline* caches, bool& wroteData);
    // Reading the disc back (WriterVerify.cpp): kBurnDone when every track is as sent (or the
    // check was cancelled), else kBurnVerifyFailed with failureReason_ set.
    std::int32_t VerifyDisc(const std::string& DrvID);
    // The end of a burn whose session is closed, either way of writing: the simulation is
    // told, the disc read back when asked, Finished raised and the disc ejected when asked.
    std::int32_t EndBurn(const std::string& DrvID);
    bool DriveCanTestWrite(std::uint32_t writeCapabilities);
    // writeType 1 track at once, 2 session at once.
    bool SendWriteParameters(const std::string& DrvID, bool underrunProtection, std::uint8_t writeType = 1,
                             std::uint16_t pauseSectors = 150);
    // leadInStart: the disc's first lead-in sector, where its CD-TEXT goes.
    std::int32_t BurnDiscAtOnce(const std::string& DrvID, const std::vector<std::string>& tracks,
                                bool underrunProtection, TrackCachePipeline* caches, std::int32_t leadInStart);
    // Writes the lead-in's sub-channel, the packs over and over; false when a write failed.
    bool WriteCdTextLeadIn(const std::string& DrvID, const std::vector<CdTextPack>& packs, std::int32_t leadInStart);
    // kBurnDone, or kBurnFileError / kBurnInvalidMedium with failureReason_ set.
    std::int32_t CheckTracks(const std::vector<std::string>& tracks, std::int32_t discSectors);
    bool MeasureTrack(const std::string& entry, std::int64_t& sectors);
    // Sets failureReason_ to "path: reason"; false.
    bool Refuse(const std::string& path, const std::string& reason);
    // The disc check, keeping what was read of the disc.
    std::int32_t JudgeMedium(const std::string& DrvID, clsCDInf& disc);
    clsCDCDWriterEvents& Events() { return events_ ? *events_ : silent_; }

    std::vector<std::string> tracks_;
    std::vector<CueInputTrack> cueTracks_;  // of a loaded CUE sheet; their files are tracks_
    std::unique_ptr<audio::cAudioSources> sources_;
    std::unique_ptr<audio::EncWAV> encoder_;
    audio::cSoundSTRM* current_ = nullptr;
    clsCDCDWriterEvents* events_ = nullptr;
    clsCDCDWriterEvents silent_;
    unsigned instance_ = 0;
    std::atomic<bool> burning_{false};
    std::string failureReason_;
    // Per track of the burn, the fingerprint of every sector sent, when the disc is read back.
    std::vector<std::vector<std::uint64_t>> sentSectors_;
};

}  // namespace tavrin
