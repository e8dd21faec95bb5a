// Burning the track list: per track the write parameters, the next writable address, the cache
// file, its data and the track close; at the end the session close.
#include <filesystem>
#include <stdexcept>

#include "burner/drive/AddressMath.h"
#include "burner/drive/ByteView.h"
#include "burner/drive/HostWait.h"
#include "burner/drive/MmcCommands.h"
#include "burner/drive/SenseCodes.h"
#include "burner/drive/cCDROM.h"
#include "burner/drive/clsCDInf.h"
#include "burner/drive/clsDriveInf.h"
#include "burner/drive/clsWriterParams.h"
#include "burner/writer/CacheFileNames.h"
#include "burner/writer/DiscAtOnceWriter.h"
#include "burner/writer/DiscLayout.h"
#include "burner/writer/TrackDataWriter.h"
#include "burner/writer/TrackDecoding.h"
#include "burner/writer/clsCDCDWriter.h"

namespace tavrin {

namespace {

// A write the drive refused, in the words of its sense data where they say more than the
// result's message; empty otherwise.
std::string WriteFailureReason() {
    const cCDROM& transport = cCDROM::Instance();
    if (transport.LastSK() == sense::kMediumError && transport.LastASC() == sense::kAscWriteError &&
        transport.LastASCQ() == sense::kAscqLossOfStreaming)
        return "Write error... The drive's buffer ran empty (buffer underrun): the data did not come fast enough.";
    return {};
}

void RemoveFile(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// The cache file belongs to this burn alone; it goes on every way out of a track.
class CacheFileGuard {
public:
    explicit CacheFileGuard(std::string path) : path_(std::move(path)) {}
    ~CacheFileGuard() {
        if (!path_.empty()) RemoveFile(path_);
    }
    CacheFileGuard(const CacheFileGuard&) = delete;
    CacheFileGuard& operator=(const CacheFileGuard&) = delete;

private:
    std::string path_;
};

}  // namespace

bool clsCDCDWriter::SendWriteParameters(const std::string& DrvID, bool underrunProtection, std::uint8_t writeType,
                                        std::uint16_t pauseSectors) {
    clsWriterParams page;
    if (!page.GetData(DrvID)) return false;
    page.ExtractData();
    page.BURNProof = underrunProtection;
    page.TestMode = TestWrite;
    page.Multisession = 0;
    page.SessionFormat = 0;
    page.DataBlockType = 0;  // raw 2352-byte audio
    page.WriteType = writeType;
    page.TrackMode = 0;  // two-channel audio
    page.Copy = false;
    page.FixedPacket = false;
    page.LinkSizeValid = false;
    page.AudioPauseLength = pauseSectors;
    page.ApplicationCode = 0;
    page.LinkSize = 0;
    return page.SendData(DrvID);
}

std::int32_t clsCDCDWriter::BurnTrack(const std::string& DrvID, const std::string& entry, int index,
                                      bool underrunProtection, TrackCachePipeline* caches, bool& wroteData) {
    const auto track = static_cast<std::int16_t>(index + 1);
    wroteData = false;
    if (!SendWriteParameters(DrvID, underrunProtection)) return kBurnWriteParametersFailed;

    mmc::Answer info;
    if (!mmc::ReadTrackInfo(DrvID, 1, static_cast<std::uint32_t>(track), info, 35) || info.size() < 16)
        return kBurnNoWritableAddress;
    const std::uint32_t trackStart = ByteView(info).be32(12);

    std::string toWrite = entry;
    // Only a cache file of this burn is ever deleted, never a file of the user.
    const std::string cacheFile = caches ? CacheFileOf(entry, track) : std::string{};
    CacheFileGuard removeCache(cacheFile);
    if (caches) {
        Events().StartCaching();
        std::string reason, warning;
        if (!caches->Await(
                static_cast<std::size_t>(index), [&](std::int16_t percent) { Events().CacheProgress(percent, track); },
                [] { LetHostMessagesRun(); }, reason, warning)) {
            failureReason_ = reason;
            return kBurnFileError;
        }
        if (!warning.empty()) Events().TrackWarning(track, warning);
        toWrite = cacheFile;
    }

    TrackDataWriter writer(DrvID, track, trackStart, bCancel, Events());
    if (static_cast<std::size_t>(index) < sentSectors_.size())
        writer.KeepSectorSums(&sentSectors_[static_cast<std::size_t>(index)]);
    if (!writer.Open(toWrite)) {
        Refuse(toWrite, "cannot be opened for reading");
        return kBurnFileError;
    }
    if (writer.Padded()) Events().TrackPadded(track, static_cast<std::uint32_t>(writer.FileSectors()));
    Events().StartWriting();
    const TrackDataWriter::Outcome outcome = writer.Write();
    if (outcome != TrackDataWriter::Outcome::Written) {
        // What the drive said about the failed write, before the commands below replace it.
        failureReason_ = outcome == TrackDataWriter::Outcome::WriteFailed ? WriteFailureReason() : std::string{};
        // Whatever reached the drive is flushed and the disc is released before giving up.
        writer.Close();
        mmc::SyncCache(DrvID);
        mmc::UnLockDrive(DrvID);
        if (outcome == TrackDataWriter::Outcome::ReadFailed) {
            Refuse(toWrite, "reading failed in mid-track");
            return kBurnFileError;
        }
        if (EjectAfterWrite) mmc::UnLoadDrive(DrvID);
        return kBurnWriteError;
    }
    writer.Close();
    wroteData = writer.WroteData();
    // Data the drive still holds in its buffer is not on the disc: closing the track over it
    // would report a burn that may be incomplete.
    if (!mmc::SyncCache(DrvID)) return kBurnSynchronizeFailed;
    // A track cancelled before its first sector holds nothing a drive could close.
    if (!wroteData && bCancel) return kBurnDone;
    Events().ClosingTrack(track);
    if (!mmc::CloseTrackSession(DrvID, 1, static_cast<std::uint8_t>(track))) return kBurnCloseTrackFailed;
    return kBurnDone;
}

bool clsCDCDWriter::WriteCdTextLeadIn(const std::string& DrvID, const std::vector<CdTextPack>& packs,
                                      std::int32_t leadInStart) {
    constexpr std::int32_t kSectorsPerLeadInWrite = 200;
    const std::int32_t end = DiscLayout::kFirstSector;
    if (leadInStart >= end) return false;
    const std::vector<std::uint8_t> subchannel = LeadInSubchannel(packs, static_cast<std::uint32_t>(end - leadInStart));
    for (std::int32_t lba = leadInStart; lba < end;) {
        if (bCancel) return true;
        const auto n = static_cast<std::uint16_t>(std::min(kSectorsPerLeadInWrite, end - lba));
        const std::uint8_t* data = subchannel.data() + std::size_t(lba - leadInStart) * kLeadInSubchannelBytes;
        if (!mmc::WriteBlocks(DrvID, static_cast<std::uint32_t>(lba), n, data, n * kLeadInSubchannelBytes))
            return false;
        LetHostMessagesRun();
        lba += n;
    }
    return true;
}

namespace {
// A CUE sheet's tracks as stretches of its decoded files: each runs from its INDEX 01 to the
// next track's in the same file, or to the file's end.
DiscLayout PlanCue(const std::vector<CueInputTrack>& cue, const std::vector<std::uint64_t>& fileBytes) {
    std::vector<TrackSource> sources;
    for (std::size_t i = 0; i < cue.size(); ++i) {
        const std::uint64_t length = fileBytes[cue[i].file];
        const std::uint64_t from = std::min<std::uint64_t>(std::uint64_t(cue[i].start) * kSectorBytes, length);
        const bool nextInSameFile = i + 1 < cue.size() && cue[i + 1].file == cue[i].file;
        const std::uint64_t to =
            nextInSameFile ? std::min<std::uint64_t>(std::uint64_t(cue[i + 1].start) * kSectorBytes, length) : length;
        sources.push_back(TrackSource{cue[i].file, from, to - from, static_cast<std::uint32_t>(cue[i].pregap)});
    }
    return PlanDiscAtOnce(sources);
}
}  // namespace

std::int32_t clsCDCDWriter::BurnDiscAtOnce(const std::string& DrvID, const std::vector<std::string>& tracks,
                                           bool underrunProtection, TrackCachePipeline* caches,
                                           std::int32_t leadInStart) {
    const std::vector<CueInputTrack> cueTracks = cueTracks_;
    // Texts that cannot go on the disc fail the burn before anything is decoded or written.
    std::vector<CdTextPack> cdText;
    if (!CdText.Empty()) {
        std::string error;
        auto packs =
            EncodeCdTextPacks(CdText, static_cast<int>(cueTracks.empty() ? tracks.size() : cueTracks.size()), error);
        if (!packs) {
            failureReason_ = error;
            return kBurnWriteParametersFailed;
        }
        cdText = std::move(*packs);
    }
    // The cue sheet names every track's place on the disc: all of them are decoded first.
    std::vector<std::string> files;
    std::vector<std::unique_ptr<CacheFileGuard>> removeCaches;
    std::vector<std::uint64_t> lengths;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const auto track = static_cast<std::int16_t>(i + 1);
        std::string file = tracks[i];
        if (caches) {
            file = CacheFileOf(tracks[i], track);
            removeCaches.push_back(std::make_unique<CacheFileGuard>(file));
            // No track is closed between two tracks' stages here: the progress names the track.
            Events().CacheProgress(0, track);
            Events().StartCaching();
            std::string reason, warning;
            if (!caches->Await(
                    i, [&](std::int16_t percent) { Events().CacheProgress(percent, track); },
                    [] { LetHostMessagesRun(); }, reason, warning)) {
                failureReason_ = reason;
                return kBurnFileError;
            }
            if (!warning.empty()) Events().TrackWarning(track, warning);
            if (bCancel) {
                Events().Finished();
                return kBurnDone;
            }
        }
        std::error_code error;
        const std::uintmax_t length = std::filesystem::file_size(file, error);
        if (error) {
            Refuse(file, "cannot be opened for reading");
            return kBurnFileError;
        }
        files.push_back(file);
        lengths.push_back(length);
    }
    const DiscLayout layout = cueTracks.empty() ? PlanDiscAtOnce(lengths, PauseSectors) : PlanCue(cueTracks, lengths);
    for (std::size_t i = 0; i < layout.tracks.size(); ++i) {
        const std::uint64_t bytes = layout.tracks[i].audioBytes;
        if (bytes < std::uint64_t{kMinTrackSectors} * kSectorBytes)
            Events().TrackPadded(static_cast<std::int16_t>(i + 1),
                                 static_cast<std::uint32_t>((bytes + kSectorBytes - 1) / kSectorBytes));
    }

    if (!SendWriteParameters(DrvID, underrunProtection, 2, PauseSectors)) return kBurnWriteParametersFailed;
    const std::vector<std::uint8_t> sheet = CueSheetOf(layout, !cdText.empty());
    if (!mmc::SendCueSheet(DrvID, sheet.data(), static_cast<std::uint32_t>(sheet.size()))) {
        failureReason_ = "The drive refused the cue sheet of the disc.";
        return kBurnWriteParametersFailed;
    }
    DiscAtOnceWriter writer(DrvID, layout, files, bCancel, Events());
    // Fingerprints by the disc's tracks, which a CUE sheet may cut differently from the files.
    if (!sentSectors_.empty()) {
        sentSectors_.assign(layout.tracks.size(), {});
        writer.KeepSectorSums(&sentSectors_);
    }
    const bool leadInWritten = cdText.empty() || WriteCdTextLeadIn(DrvID, cdText, leadInStart);
    const DiscAtOnceWriter::Outcome outcome = leadInWritten ? writer.Write() : DiscAtOnceWriter::Outcome::WriteFailed;
    if (outcome == DiscAtOnceWriter::Outcome::WriteFailed || outcome == DiscAtOnceWriter::Outcome::ReadFailed) {
        failureReason_ = outcome == DiscAtOnceWriter::Outcome::WriteFailed ? WriteFailureReason() : std::string{};
        mmc::SyncCache(DrvID);
        mmc::UnLockDrive(DrvID);
        if (outcome == DiscAtOnceWriter::Outcome::ReadFailed) {
            Refuse(writer.FailedFile(), "reading failed in mid-track");
            return kBurnFileError;
        }
        if (EjectAfterWrite) mmc::UnLoadDrive(DrvID);
        return kBurnWriteError;
    }
    // A disc written at once cannot be closed early: cancelled, it stays unfinished.
    if (outcome == DiscAtOnceWriter::Outcome::Cancelled) {
        mmc::SyncCache(DrvID);
        Events().Finished();
        return kBurnDone;
    }
    // With the last sector of the cue sheet in its buffer, the drive writes the lead-out when
    // it is told to flush.
    Events().ClosingSession();
    if (!mmc::SyncCache(DrvID)) return kBurnCloseSessionFailed;
    return EndBurn(DrvID);
}

namespace {
// Set by the constructor's caller (one atomic step decides which of two burns runs), cleared
// on every way out.
class BurningFlag {
public:
    explicit BurningFlag(std::atomic<bool>& flag) : flag_(flag) {}
    ~BurningFlag() { flag_ = false; }
    BurningFlag(const BurningFlag&) = delete;
    BurningFlag& operator=(const BurningFlag&) = delete;

private:
    std::atomic<bool>& flag_;
};
}  // namespace

std::int32_t clsCDCDWriter::Burn(const std::string& DrvID) {
    // The host's messages run during a burn, and its handlers (or another thread) may call
    // anything: a second burn would share the drive, the sources and the cache writer with this one.
    if (burning_.exchange(true)) throw std::logic_error("A burn is already running.");
    const BurningFlag burning(burning_);
    bCancel = false;
    clsCDInf disc;
    const std::int32_t medium = JudgeMedium(DrvID, disc);
    if (medium != kBurnDone) return medium;
    if (!sources_) Init();
    // A burner killed in mid-track left its cache file behind (about 100 MB per 10 minutes of
    // audio); nothing else would ever remove it.
    RemoveOrphanedCacheFiles(TempDir);
    // The list as it was when the burn started: a host editing it meanwhile changes the next
    // burn, not this one.
    const std::vector<std::string> tracks = tracks_;
    const std::int32_t checked = CheckTracks(tracks, disc.LeadOutMSF().LBA());
    if (checked != kBurnDone) return checked;

    clsDriveInf drive;
    drive.GetInfo(DrvID);
    const bool underrunProtection = (drive.WriteCapabilities >> kWriteUnderrunProtection) & 1;
    if (TestWrite && !DriveCanTestWrite(drive.WriteCapabilities)) return kBurnTestWriteUnsupported;
    // A test write puts nothing on the disc that could be read back.
    const bool verify = Verify && !TestWrite;
    sentSectors_.assign(verify ? tracks.size() : 0, {});

    // The tracks are decoded ahead while earlier ones are written.
    std::unique_ptr<TrackCachePipeline> caches;
    if (bDecode) {
        std::vector<std::string> cacheFiles;
        for (std::size_t i = 0; i < tracks.size(); ++i)
            cacheFiles.push_back(CacheFileOf(tracks[i], static_cast<int>(i + 1)));
        caches = std::make_unique<TrackCachePipeline>(tracks, std::move(cacheFiles), bCancel, TrackDecodeThreads());
    }
    const bool sessionAtOnce = (drive.WriteCapabilities >> kWriteSessionAtOnce) & 1;
    if (CueLoaded() && !sessionAtOnce) {
        failureReason_ = "The drive writes track at once only: a CUE sheet's disc is written at once.";
        return kBurnWriteParametersFailed;
    }
    if (DiscAtOnce) {
        if (sessionAtOnce)
            return BurnDiscAtOnce(DrvID, tracks, underrunProtection, caches.get(),
                                  MSF2LBA(disc.LeadInMSF().M, disc.LeadInMSF().s, disc.LeadInMSF().F, false));
        Events().TrackWarning(0,
                              "The drive writes track at once only: the tracks are written track at once, "
                              "with two-second pauses.");
    }
    if (!CdText.Empty()) Events().TrackWarning(0, "CD-TEXT is written only with disc at once: this disc gets none.");
    bool discHoldsData = false;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        bool wroteData = false;
        const std::int32_t result =
            BurnTrack(DrvID, tracks[i], static_cast<int>(i), underrunProtection, caches.get(), wroteData);
        discHoldsData = discHoldsData || wroteData;
        if (result != kBurnDone) return result;
        if (bCancel) break;
    }
    // Cancelled before anything reached the disc: it stays blank and usable, with no session
    // to close.
    if (!(bCancel && !discHoldsData)) {
        Events().ClosingSession();
        if (!mmc::CloseTrackSession(DrvID, 2, 0)) return kBurnCloseSessionFailed;
    }
    return EndBurn(DrvID);
}

std::int32_t clsCDCDWriter::EndBurn(const std::string& DrvID) {
    if (TestWrite) Events().Simulated();
    // A cancelled burn holds fewer tracks than were sent; the user stopped it, not the disc.
    if (!sentSectors_.empty() && !bCancel) {
        const std::int32_t verified = VerifyDisc(DrvID);
        sentSectors_.clear();
        if (verified != kBurnDone) {
            if (EjectAfterWrite) mmc::UnLoadDrive(DrvID);
            return verified;
        }
    }
    sentSectors_.clear();
    Events().Finished();
    if (EjectAfterWrite) mmc::UnLoadDrive(DrvID);
    return kBurnDone;
}

}  // namespace tavrin
