#pragma once
// The audio CD burner as a host program sees it: list the CD writers and their write speeds,
// build a track list from sound files, examine the disc, burn, cancel; the burn is reported
// through eight events. Installed as <tavrin/cAudioBurner.h>; needs nothing but the standard
// library. A host in another language uses the C interface in <tavrin/tavrin.h>.
//
// Drive arguments are drive letters ("D", or "D:"; only the first character counts). The
// events come on the thread that called Burn. A host may call Burn on a worker thread of its
// own: meanwhile its own thread may call Cancel and ask about drives and discs (IsLegalMedia,
// GetSpeedsX, DiskSize, …); the track list and Init/DeInit are left alone until Burn returns.
// A host that burns on its window thread instead sets a message pump: during Burn the control
// calls it, on that thread only, at every progress event, between write retries and while
// decoding, so the host can keep its window alive and call Cancel from there.
//
// Errors: the methods with a "Fun…:" prefix catch their own failures and raise Error with the
// prefix; the others let a failure (an index outside a collection) reach the caller as an
// exception.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tavrin {

class clsManager;
class clsDriveInf;
class clsCDInf;
class clsCDCDWriter;

class cAudioBurnerEvents {
public:
    virtual ~cAudioBurnerEvents() = default;
    virtual void BurnProgress(std::int16_t /*Percent*/, std::int16_t /*Track*/) {}
    virtual void CacheProgress(std::int16_t /*Percent*/, std::int16_t /*Track*/) {}
    virtual void ClosingSession() {}
    virtual void ClosingTrack(std::int16_t /*Track*/) {}
    virtual void StartCaching() {}
    virtual void StartWriting() {}
    virtual void Finished() {}
    virtual void Error(std::int32_t /*errnum*/, const std::string& /*ErrDescription*/) {}
    // The track's audio lasts Milliseconds, under the four seconds a CD track must last at
    // least: it is burned padded with silence to four seconds. Raised before its StartWriting;
    // TrackPaddedText words it for the user.
    virtual void TrackPadded(std::int16_t /*Track*/, std::int32_t /*Milliseconds*/) {}
    // Something the user should know of a track that is burned all the same ("…: its data size
    // is 0 or larger than the file (an unfinished recording?); …"). Raised before its StartWriting.
    virtual void TrackWarning(std::int16_t /*Track*/, const std::string& /*Text*/) {}

    // Asked for with Verify: the disc is read back once the session is closed. StartVerifying
    // comes once, VerifyProgress per block read; Verified (with VerifiedText) before Finished
    // when every track reads back as it was burned. A difference ends the burn with
    // Error(12, "Verify failed: track 2 differs from what was burned at 00:01:05.").
    virtual void StartVerifying() {}
    virtual void VerifyProgress(std::int16_t /*Percent*/, std::int16_t /*Track*/) {}
    virtual void Verified(const std::string& /*Text*/) {}
    // Asked for with Simulate: the burn was a test write and the disc is still blank. Raised
    // before Finished, with SimulatedText.
    virtual void Simulated(const std::string& /*Text*/) {}
};

class cAudioBurner {
public:
    cAudioBurner();
    ~cAudioBurner();
    cAudioBurner(const cAudioBurner&) = delete;
    cAudioBurner& operator=(const cAudioBurner&) = delete;

    // The host's listener (not owned; nullptr: no events).
    void SetListener(cAudioBurnerEvents* listener) { listener_ = listener; }
    // "Let pending messages run": called during a burn. Without one nothing happens there.
    void SetMessagePump(std::function<void()> pump) { pump_ = std::move(pump); }

    bool IsDriveOpened(const std::string& sDrvID);
    std::int32_t CloseDrive(const std::string& sDrvID);
    std::int32_t OpenDrive(const std::string& sDrvID);
    std::int32_t TrackLength(std::int16_t iIndex);  // 1-based, seconds
    bool IsCDRWriter(const std::string& sDrvID);
    // Each speed once, fastest first as the drive lists them (a drive may offer one speed with
    // two rotation controls).
    std::int32_t GetSpeedsX(const std::string& sDrvID);
    std::string GetSpeedsXVal(std::int32_t lIndex);  // 1-based, kilobytes per second as text
    std::optional<std::vector<std::int16_t>> GetSpeeds(const std::string& sDrvID);
    std::int32_t GetCdsX();
    std::string GetCdsXVal(std::int32_t lIndex);  // 1-based: "D: vendor product revision"
    std::optional<std::vector<std::string>> GetCds();
    bool AddFile(const std::string& sAudioFile);
    // Empty when a route to the drives exists; 12 (after Error(12, "No interfaces")) when not.
    // A step that fails raises Error with the prefix "FunInit:" and the next step still runs.
    std::optional<std::int32_t> Init();
    std::int32_t DeInit();
    std::string GetTracksXVal(std::int32_t lTrackIndex);  // 0-based
    std::int32_t GetTracksX();
    std::optional<std::vector<std::string>> GetTracks();
    std::int32_t RemoveTrack(std::int16_t nIndex);  // 1-based
    std::int32_t ClearTracks();
    std::int32_t MoveUp(std::int16_t nIndex);
    std::int32_t MoveDown(std::int16_t nIndex);
    std::int16_t TrackCount();
    // lSpeed in kilobytes per second. Returns 0 when the burn ran (its failures come as Error
    // events with the result message), or the number of an error raised inside.
    std::int32_t Burn(const std::string& sDrvID, std::int32_t lSpeed);
    // "" when a blank CD-R or CD-RW is in the drive, else why it cannot be burned.
    std::string IsLegalMedia(const std::string& DrvID);
    // After IsLegalMedia or Burn: what the drive said beyond the message, when it said more
    // ("There is no disc in the drive.", "The drive's tray is open.", the file that cannot be
    // read, …); "" otherwise.
    std::string FailureReason();
    std::int32_t DiskCapacity(const std::string& sDrvID);
    std::int32_t DiskSize(const std::string& sDrvID);
    void EjectAfterWrite(bool value);
    void Decode(bool value);
    std::int32_t Cancel();

    // Write-only properties, off until set, kept for later burns until DeInit. Simulate: a test write (the
    // drive's laser stays off, the disc stays blank); a drive without one refuses with
    // Error(11). Verify: read every track back after the burn and compare it with what was sent.
    void Simulate(bool value);
    void Verify(bool value);
    // "Simulation finished: ..." (with verifyAsked, also that there was nothing to verify).
    static std::string SimulatedText(bool verifyAsked);
    static std::string VerifiedText();
    // Disc at once: the whole disc after one cue sheet, with pauseMilliseconds (0 to 2000, to
    // the nearest 1/75 s) of silence before tracks 2, 3, …; 0 lets the audio run on across the
    // tracks with no gap. A drive that writes track at once only gets the tracks track at once
    // with two-second pauses, and a TrackWarning for track 0 says so. Off by default (track at
    // once, two-second pauses). A pause outside 0 to 2000 throws std::out_of_range.
    void DiscAtOnce(bool value, std::int32_t pauseMilliseconds = 2000);
    // CD-TEXT (UTF-8; characters beyond ISO 8859-1 are written as "?"): the album's title and
    // performer, and by track number (1 to 99, as the tracks stand when the burn starts) a
    // track's title and performer; "" leaves one out. Written in the lead-in of a disc written
    // at once; with track at once it is left out and a TrackWarning for track 0 says so. A text
    // holding a double quote or a control character (a line break) throws std::invalid_argument
    // (disc images keep CD-TEXT in CUE sheets, which cannot hold them); a track number outside 1
    // to 99 std::out_of_range. Texts too long for a disc fail the burn before it writes.
    void SetCdText(const std::string& title, const std::string& performer);
    void SetTrackCdText(std::int16_t track, const std::string& title, const std::string& performer);
    void ClearCdText();
    // Burns what a CUE sheet describes (FILE, TRACK, INDEX, PREGAP, TITLE, PERFORMER; one long
    // file is cut into tracks at its INDEX 01 points): the track list becomes its files, the
    // disc is written at once with its pauses and CD-TEXT. "" when loaded, else why not
    // ("line 7: bad INDEX", a file the burner does not read, a sheet that cannot be read).
    // Changing the track list afterwards makes it a track per file again.
    std::string LoadCueSheet(const std::string& cuePath);
    // Tracks the disc will have: the CUE sheet's, or one per file.
    std::int16_t DiscTrackCount();

    // A writer in software for a user without a CD writer: a blank CD-R whose burn writes the
    // BIN/CUE image cuePath (or, when that name is taken, a free one beside it: "-2", "-3", …).
    // Given the letter of an image writer this control attached, it gets a new blank disc for
    // cuePath; otherwise the writer takes the last letter no drive has. Returns its letter, or
    // "" when every letter is taken. The writer goes with the control.
    std::string AttachImageWriter(const std::string& cuePath, const std::string& sDrvID = {});
    void DetachImageWriter(const std::string& sDrvID);
    // The CUE sheet of the image the last burn into that virtual writer (an image writer of
    // this control or one of TAVRIN_VIRTUAL_DRIVES) wrote; "" before one and for real drives.
    std::string WrittenImage(const std::string& sDrvID) const;

    // "Track 2 lasts 1.5 s; it is padded with silence to 4 s, the shortest track a CD holds."
    static std::string TrackPaddedText(std::int16_t track, std::int32_t milliseconds);
    // The message of a burn result code ("" for success and unknown codes).
    static std::string BurnResultMessage(std::int32_t code);
    // What Error reports for a failed burn: the message, with the writer's reason (the file and
    // what is wrong with it, too many tracks, too long, a drive that is not ready) when it has
    // one.
    static std::string BurnFailureText(std::int32_t code, const std::string& reason);

private:
    class WriterEventsAdapter;
    clsManager& Manager();
    clsDriveInf& DriveInf();
    clsCDInf& CDInf();
    clsCDCDWriter& Writer();
    std::string Converted(const std::string& letter);
    std::vector<std::int16_t> WriteSpeeds(const std::string& id);
    // " The disc image could not be written: <file>: <reason>" for a virtual writer whose image
    // failed; "" otherwise.
    std::string ImageFailure(const std::string& sDrvID) const;
    // "D: vendor product revision" of every CD writer.
    std::vector<std::string> CollectCds();
    void RaiseError(std::int32_t number, const std::string& description);
    void LetPendingMessagesRun();
    // Runs body; a failure inside raises Error(number, prefix + description) and gives
    // onError(number).
    template <typename Body, typename OnError>
    auto Guarded(const char* prefix, OnError onError, Body body) -> decltype(body());

    std::unique_ptr<clsManager> manager_;
    std::unique_ptr<clsDriveInf> driveInf_;
    std::unique_ptr<clsCDInf> cdInf_;
    std::unique_ptr<clsCDCDWriter> writer_;
    std::unique_ptr<WriterEventsAdapter> adapter_;
    std::mutex lastDrvIDMutex_;
    std::string lastDrvID_;
    std::vector<std::int16_t> speeds_;
    std::vector<std::string> cds_;
    std::vector<char> imageWriters_;
    cAudioBurnerEvents* listener_ = nullptr;
    std::function<void()> pump_;
};

}  // namespace tavrin
