/*
 * Implements the burner control on top of a drive manager, drive and disc information objects and
 * a writer, each created on first use. Drive letters pass through Converted before reaching drive
 * calls. Most public methods run their body through Guarded, which turns an exception into an
 * Error event with a method prefix and a fallback return value. The writer's events go through
 * WriterEventsAdapter to the host's listener, with the host's message pump run before progress
 * events. Image-writer virtual drives are attached under free letters and detached when the
 * control is destroyed; the indexed getters read lists filled by their count methods.
 */
#include "burner/control/cAudioBurner.h"

#include "burner/control/BurnerError.h"
#include "burner/drive/AttachedDrives.h"
#include "burner/drive/HostWait.h"
#include "burner/drive/clsCDInf.h"
#include "burner/drive/clsDriveInf.h"
#include "burner/drive/clsManager.h"
#include "burner/drive/virtual/VirtualDrive.h"
#include "burner/writer/clsCDCDWriter.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace tavrin {

// Hands the writer's events on to the host's listener. The host's messages run before every
// progress event so that its window repaints and its Cancel button works during a burn; a
// failure in the host's pump or handler must not break the burn.
class cAudioBurner::WriterEventsAdapter final : public clsCDCDWriterEvents {
public:
    // Holds its owner by reference; the owner keeps it in adapter_, so it lives as long as the
    // control.
    explicit WriterEventsAdapter(cAudioBurner& owner) : owner_(owner) {}
    void StartCaching() override {
        Forward([](cAudioBurnerEvents& l) { l.StartCaching(); });
    }
    void StartWriting() override {
        Forward([](cAudioBurnerEvents& l) { l.StartWriting(); });
    }
    void CacheProgress(std::int16_t percent, std::int16_t track) override {
        // Only the cache, write and verify progress events run the pump; the other events are
        // forwarded at once.
        owner_.LetPendingMessagesRun();
        Forward([&](cAudioBurnerEvents& l) { l.CacheProgress(percent, track); });
    }
    void WriteProgress(std::int16_t percent, std::int16_t track) override {
        owner_.LetPendingMessagesRun();
        Forward([&](cAudioBurnerEvents& l) { l.BurnProgress(percent, track); });
    }
    void Finished() override {
        Forward([](cAudioBurnerEvents& l) { l.Finished(); });
    }
    void ClosingTrack(std::int16_t track) override {
        Forward([&](cAudioBurnerEvents& l) { l.ClosingTrack(track); });
    }
    void ClosingSession() override {
        Forward([](cAudioBurnerEvents& l) { l.ClosingSession(); });
    }
    void TrackWarning(std::int16_t track, const std::string& text) override {
        Forward([&](cAudioBurnerEvents& l) { l.TrackWarning(track, text); });
    }
    void StartVerifying() override {
        Forward([](cAudioBurnerEvents& l) { l.StartVerifying(); });
    }
    void VerifyProgress(std::int16_t percent, std::int16_t track) override {
        owner_.LetPendingMessagesRun();
        Forward([&](cAudioBurnerEvents& l) { l.VerifyProgress(percent, track); });
    }
    void Verified() override {
        // The writer's event carries no text; the text is built here.
        Forward([](cAudioBurnerEvents& l) { l.Verified(VerifiedText()); });
    }
    void Simulated() override {
        // Reads the Verify flag at event time so the text can say why no verification followed.
        const bool verifyAsked = owner_.Writer().Verify;
        Forward([&](cAudioBurnerEvents& l) { l.Simulated(SimulatedText(verifyAsked)); });
    }
    void TrackPadded(std::int16_t track, std::uint32_t audioSectors) override {
        // CD audio runs at 75 sectors per second. Example: 150 padded sectors give 150 * 1000 / 75
        // = 2000 ms.
        const auto ms = static_cast<std::int32_t>(audioSectors * 1000 / 75);
        Forward([&](cAudioBurnerEvents& l) { l.TrackPadded(track, ms); });
    }

private:
    template <typename Call>
    void Forward(Call call) {
        // With no listener the event is dropped; an exception from the listener is swallowed so
        // the writer carries on.
        if (!owner_.listener_) return;
        try {
            call(*owner_.listener_);
        } catch (...) {}
    }
    cAudioBurner& owner_;
};

namespace {

// While a burn runs, the drive layer's waits (write retries, long commands) let the host's
// messages run too. Without a host pump nothing is installed, so those waits stay plain.
class PumpDuringBurn {
public:
    // Calls the drive layer's free SetMessagePump, not the control's own member; the destructor
    // clears it again even when the burn throws, and copying is forbidden so it is cleared only
    // once.
    PumpDuringBurn(bool hostHasPump, std::function<void()> pump) : installed_(hostHasPump) {
        if (installed_) SetMessagePump(std::move(pump));
    }
    ~PumpDuringBurn() {
        if (installed_) SetMessagePump(nullptr);
    }
    PumpDuringBurn(const PumpDuringBurn&) = delete;
    PumpDuringBurn& operator=(const PumpDuringBurn&) = delete;

private:
    bool installed_;
};

}  // namespace

cAudioBurner::cAudioBurner() = default;
// Only letters this control attached as image writers are detached; other drives are left alone.
cAudioBurner::~cAudioBurner() {
    // Image writers are drives of this process: left attached, they would outlive their host.
    for (char letter : imageWriters_) DetachDrive(letter);
}

// Any code without text here, the success code included, gives an empty string.
std::string cAudioBurner::BurnResultMessage(std::int32_t code) {
    switch (code) {
        case kBurnWriteParametersFailed:
            return "Could not send write parameters page.";
        case kBurnWriteError:
            return "Write error...";
        case kBurnFileError:
            return "Could not access a file.";
        case kBurnCloseTrackFailed:
            return "Error closing track.";
        case kBurnCloseSessionFailed:
            return "Error closing session.";
        case kBurnSynchronizeFailed:
            return "Synchronizing cache failed.";
        case kBurnInvalidMedium:
            return "Invalid medium.";
        case kBurnDiscNotEmpty:
            return "Disk isn't empty.";
        case kBurnNoWritableAddress:
            return "Could not get next writable address.";
        case kBurnTestWriteUnsupported:
            return "The drive cannot simulate a burn.";
        case kBurnVerifyFailed:
            return "Verify failed.";
        default:
            return "";
    }
}

std::string cAudioBurner::TrackPaddedText(std::int16_t track, std::int32_t milliseconds) {
    char seconds[32];
    // One decimal place: 2500 ms prints as "2.5".
    std::snprintf(seconds, sizeof seconds, "%.1f", milliseconds / 1000.0);
    return "Track " + std::to_string(track) + " lasts " + seconds +
           " s; it is padded with silence to 4 s, the shortest track a CD holds.";
}

std::string cAudioBurner::BurnFailureText(std::int32_t code, const std::string& reason) {
    // Example: a file error with reason "a.wav: missing" gives "Could not access a file. a.wav:
    // missing"; any other code with a reason gives only the reason.
    if (reason.empty()) return BurnResultMessage(code);
    // The file's name and what is wrong with it follow the message; any other reason says
    // more than the message and stands for it.
    if (code == kBurnFileError) return BurnResultMessage(code) + " " + reason;
    return reason;
}

clsManager& cAudioBurner::Manager() {
    // Created on first use; Init replaces it with a fresh manager.
    if (!manager_) manager_ = std::make_unique<clsManager>();
    return *manager_;
}
clsDriveInf& cAudioBurner::DriveInf() {
    if (!driveInf_) driveInf_ = std::make_unique<clsDriveInf>();
    return *driveInf_;
}
clsCDInf& cAudioBurner::CDInf() {
    if (!cdInf_) cdInf_ = std::make_unique<clsCDInf>();
    return *cdInf_;
}
// The first writer also creates the adapter; after Init or DeInit drop the writer, the next call
// builds a new one wired to the same adapter. Flags, tracks and CD-Text set on the old writer go
// with it.
clsCDCDWriter& cAudioBurner::Writer() {
    if (!writer_) {
        writer_ = std::make_unique<clsCDCDWriter>();
        if (!adapter_) adapter_ = std::make_unique<WriterEventsAdapter>(*this);
        writer_->SetEvents(adapter_.get());
    }
    return *writer_;
}

// Every method converts its letter, so the control works on both routes to the drives.
std::string cAudioBurner::Converted(const std::string& letter) {
    // The converted ID is also stored in lastDrvID_, which is why the mutex is taken.
    std::string id = Manager().DrvChr2DrvID(letter);
    // A burn on a worker thread converts its letter while the host's thread converts others.
    std::lock_guard lock(lastDrvIDMutex_);
    lastDrvID_ = id;
    return id;
}

// Exceptions from the listener's handler are swallowed so a failing host cannot turn one error
// into another.
void cAudioBurner::RaiseError(std::int32_t number, const std::string& description) {
    if (!listener_) return;
    try {
        listener_->Error(number, description);
    } catch (...) {}
}

// A host pump that throws is ignored; the caller goes on with its event or wait.
void cAudioBurner::LetPendingMessagesRun() {
    if (!pump_) return;
    try {
        pump_();
    } catch (...) {}
}

// The prefix is joined directly to the description and the fallback comes from onError with the
// error number. Example: a std::out_of_range in the body raises Error 9 "FunGetSpeeds:Subscript
// out of range" and GetSpeedsX returns 9.
template <typename Body, typename OnError>
auto cAudioBurner::Guarded(const char* prefix, OnError onError, Body body) -> decltype(body()) {
    try {
        return body();
    } catch (...) {
        const ErrorReport e = CurrentErrorReport();
        RaiseError(e.number, prefix + e.description);
        return onError(e.number);
    }
}

namespace {
// What the guarded methods give after a failure: its number, a fixed value, or no collection.
std::int32_t ErrorNumber(std::int32_t number) { return number; }
template <std::int32_t value>
std::int32_t Fixed(std::int32_t) {
    return value;
}
template <typename Collection>
std::optional<Collection> NoCollection(std::int32_t) {
    return std::nullopt;
}
}  // namespace

bool cAudioBurner::IsDriveOpened(const std::string& sDrvID) {
    clsDriveInf& drive = DriveInf();
    // A drive whose information cannot be read counts as not opened.
    if (!drive.GetInfo(Converted(sDrvID))) return false;
    return !drive.DriveClosed;
}

std::int32_t cAudioBurner::CloseDrive(const std::string& sDrvID) {
    // 0 when the manager loads the tray, 1 when it does not.
    return Manager().LoadDrive(Converted(sDrvID)) ? 0 : 1;
}

std::int32_t cAudioBurner::OpenDrive(const std::string& sDrvID) {
    return Manager().UnLoadDrive(Converted(sDrvID)) ? 0 : 1;
}

std::int32_t cAudioBurner::TrackLength(std::int16_t iIndex) { return Writer().TrackLength(iIndex); }

bool cAudioBurner::IsCDRWriter(const std::string& sDrvID) {
    clsDriveInf& drive = DriveInf();
    if (!drive.GetInfo(Converted(sDrvID))) return false;
    // True when the drive can write either CD-R or CD-RW.
    return (drive.WriteCapabilities & ((1u << kWriteCdR) | (1u << kWriteCdRw))) != 0;
}

std::vector<std::int16_t> cAudioBurner::WriteSpeeds(const std::string& id) {
    CDInf().GetInfo(id);
    std::vector<std::int16_t> speeds;
    // Each speed is kept once, in the order the drive first lists it, narrowed to 16 bits.
    for (std::uint16_t speed : DriveInf().GetWriteSpeeds(id)) {
        const auto kbps = static_cast<std::int16_t>(speed);
        if (std::find(speeds.begin(), speeds.end(), kbps) == speeds.end()) speeds.push_back(kbps);
    }
    return speeds;
}

std::int32_t cAudioBurner::GetSpeedsX(const std::string& sDrvID) {
    return Guarded("FunGetSpeeds:", ErrorNumber, [&] {
        // WriteSpeeds runs before the assignment, so a failure leaves the previous list for
        // GetSpeedsXVal in place.
        speeds_ = WriteSpeeds(Converted(sDrvID));
        return static_cast<std::int32_t>(speeds_.size());
    });
}

std::string cAudioBurner::GetSpeedsXVal(std::int32_t lIndex) {
    // 1-based: index 1 reads element 0. Index 0 wraps to a huge size_t and at() throws
    // std::out_of_range.
    return std::to_string(speeds_.at(static_cast<std::size_t>(lIndex - 1)));
}

std::optional<std::vector<std::int16_t>> cAudioBurner::GetSpeeds(const std::string& sDrvID) {
    using Speeds = std::optional<std::vector<std::int16_t>>;
    // Unlike GetSpeedsX this returns the list itself and leaves the cached speeds_ untouched.
    return Guarded("FunGetSpeeds:", NoCollection<std::vector<std::int16_t>>,
                   [&]() -> Speeds { return WriteSpeeds(Converted(sDrvID)); });
}

std::vector<std::string> cAudioBurner::CollectCds() {
    std::vector<std::string> entries;
    for (const std::string& letter : Manager().GetCDVDROMs()) {
        // IsCDRWriter fills DriveInf for this letter, and the next lines read vendor, product and
        // revision from it; the check must come first.
        if (letter.empty() || !IsCDRWriter(letter)) continue;
        const clsDriveInf& drive = DriveInf();
        // Each entry reads "<letter>: <vendor> <product> <revision>".
        entries.push_back(letter + ": " + drive.vendor + " " + drive.product + " " + drive.revision);
    }
    return entries;
}

std::int32_t cAudioBurner::GetCdsX() {
    // A failure gives -1, not the error number, and leaves the previous cds_ list in place.
    return Guarded("FunGetCds :", Fixed<-1>, [&] {
        cds_ = CollectCds();
        return static_cast<std::int32_t>(cds_.size());
    });
}

// 1-based like GetSpeedsXVal; index 0 or past the count throws out_of_range.
std::string cAudioBurner::GetCdsXVal(std::int32_t lIndex) { return cds_.at(static_cast<std::size_t>(lIndex - 1)); }

std::optional<std::vector<std::string>> cAudioBurner::GetCds() {
    using Entries = std::optional<std::vector<std::string>>;
    return Guarded("FunGetCds :", NoCollection<std::vector<std::string>>, [&]() -> Entries { return CollectCds(); });
}

bool cAudioBurner::AddFile(const std::string& sAudioFile) { return Writer().AddFile(sAudioFile); }

std::optional<std::int32_t> cAudioBurner::Init() {
    std::optional<std::int32_t> result;
    // During a burn (a call from the host's handler) the writer and the drives stay as they are.
    if (writer_ && writer_->Burning()) return result;
    // Each step goes on after a failure of the one before, as the control always has; the
    // failure itself reaches the host as an Error event instead of going nowhere.
    auto step = [this](auto body) {
        try {
            body();
        } catch (...) {
            const ErrorReport e = CurrentErrorReport();
            RaiseError(e.number, "FunInit:" + e.description);
        }
    };
    step([&] {
        // Drops the old writer, its track list and settings with it, before a fresh one is built.
        writer_.reset();
        Writer();
    });
    step([&] {
        manager_ = std::make_unique<clsManager>();
        if (!manager_->Init(false)) {
            // Both raised as an event and returned; result stays empty on success, which the C
            // interface turns into 0.
            RaiseError(12, "No interfaces");
            result = 12;
        }
    });
    // The writer's own Init runs only after a new manager has been set up.
    step([&] { Writer().Init(); });
    return result;
}

std::int32_t cAudioBurner::DeInit() {
    return Guarded("FunDeInit:", ErrorNumber, [&] {
        // Refusing here keeps the writer of a running burn alive; the caller gets 5 and an Error
        // event "FunDeInit:A burn is running.".
        if (writer_ && writer_->Burning()) throw BurnerError(5, "A burn is running.");
        // Goodbye runs before the manager is destroyed; without a manager there is nothing to say
        // goodbye to.
        if (manager_) manager_->Goodbye();
        manager_.reset();
        writer_.reset();
        return 0;
    });
}

// Passes the index straight to the writer, which GetTracks reads from 0.
std::string cAudioBurner::GetTracksXVal(std::int32_t lTrackIndex) { return Writer().file(lTrackIndex); }

std::int32_t cAudioBurner::GetTracksX() {
    return Guarded("FunGetTracksX:", Fixed<0>, [&] { return std::int32_t{Writer().FileCount()}; });
}

std::optional<std::vector<std::string>> cAudioBurner::GetTracks() {
    using Tracks = std::optional<std::vector<std::string>>;
    return Guarded("FunGetTracks:", NoCollection<std::vector<std::string>>, [&]() -> Tracks {
        std::vector<std::string> tracks;
        // Calls Writer() on each pass; all calls return the same writer because nothing in the
        // loop resets it.
        for (int i = 0; i < Writer().FileCount(); ++i) tracks.push_back(Writer().file(i));
        return tracks;
    });
}

std::int32_t cAudioBurner::RemoveTrack(std::int16_t nIndex) {
    return Guarded("FunRemoveTrack:", ErrorNumber, [&] {
        // The control's track numbers are 1-based and the writer's list 0-based; the same shift
        // applies to MoveUp and MoveDown.
        Writer().RemFile(nIndex - 1);
        return 0;
    });
}

std::int32_t cAudioBurner::ClearTracks() {
    return Guarded("FunClearTrack:", ErrorNumber, [&] {
        Writer().Clear();
        return 0;
    });
}

std::int32_t cAudioBurner::MoveUp(std::int16_t nIndex) {
    return Guarded("FunMoveUp:", ErrorNumber, [&] {
        Writer().MoveIndexUp(nIndex - 1);
        return 0;
    });
}

std::int32_t cAudioBurner::MoveDown(std::int16_t nIndex) {
    return Guarded("FunMoveDown:", ErrorNumber, [&] {
        Writer().MoveIndexDown(nIndex - 1);
        return 0;
    });
}

std::int16_t cAudioBurner::TrackCount() { return Writer().FileCount(); }

std::int32_t cAudioBurner::Burn(const std::string& sDrvID, std::int32_t lSpeed) {
    return Guarded("FunBurn:", ErrorNumber, [&] {
        // Lives for the whole body, so the drive layer pumps during every wait of this burn and
        // stops when Burn returns or throws.
        const PumpDuringBurn pumping(static_cast<bool>(pump_), [this] { LetPendingMessagesRun(); });
        // Without a drive there is no speed to set nor a disc to judge: both messages would
        // hide what is wrong.
        if (!Manager().IsCDVDDrive(sDrvID)) {
            // Uses the first character of the drive string as its letter and reports with the
            // invalid-medium code; the call itself still returns 0.
            RaiseError(kBurnInvalidMedium, "There is no CD drive " + sDrvID.substr(0, 1) + ".");
            return 0;
        }
        const std::string id = Converted(sDrvID);
        const bool speedSet = Manager().SetCDRomSpeed(id, 65535, lSpeed);
        clsCDCDWriter& writer = Writer();
        // A drive that is not ready refuses the speed too; its reason comes with the burn's.
        if (!speedSet && writer.IsLegalDriveMedia(id) == kBurnDone) RaiseError(0, "Error set the writing speed.");
        const std::int32_t code = writer.Burn(id);
        // A failed burn raises one event whose text combines the writer's reason with any
        // image-file error of a virtual writer; Burn still returns 0.
        if (code != kBurnDone) RaiseError(code, BurnFailureText(code, writer.FailureReason()) + ImageFailure(sDrvID));
        return 0;
    });
}

std::string cAudioBurner::IsLegalMedia(const std::string& DrvID) {
    // Empty when the media check's code has no text, which includes success.
    return BurnResultMessage(Writer().IsLegalDriveMedia(Converted(DrvID)));
}

std::string cAudioBurner::FailureReason() { return Writer().FailureReason(); }

std::int32_t cAudioBurner::DiskCapacity(const std::string& sDrvID) {
    clsCDInf& disc = CDInf();
    // -1 when the disc's information cannot be read; the same holds for DiskSize.
    return disc.GetInfo(Converted(sDrvID)) ? disc.Capacity() : -1;
}

std::int32_t cAudioBurner::DiskSize(const std::string& sDrvID) {
    clsCDInf& disc = CDInf();
    return disc.GetInfo(Converted(sDrvID)) ? disc.size() : -1;
}

void cAudioBurner::EjectAfterWrite(bool value) { Writer().EjectAfterWrite = value; }
void cAudioBurner::Decode(bool value) { Writer().bDecode = value; }
void cAudioBurner::Simulate(bool value) { Writer().TestWrite = value; }
void cAudioBurner::Verify(bool value) { Writer().Verify = value; }

std::string cAudioBurner::SimulatedText(bool verifyAsked) {
    std::string text =
        "Simulation finished: the drive went through the whole burn without burning; the disc is "
        "still blank.";
    // Added only when the host asked for verification.
    if (verifyAsked) text += " Nothing was burned, so there was nothing to verify.";
    return text;
}

std::string cAudioBurner::VerifiedText() { return "Verified: every track reads back as it was burned."; }

void cAudioBurner::DiscAtOnce(bool value, std::int32_t pauseMilliseconds) {
    // Checked before anything changes, so a bad pause leaves both the mode and the pause as they
    // were.
    if (pauseMilliseconds < 0 || pauseMilliseconds > 2000)
        throw std::out_of_range("The pause between tracks must be 0 to 2000 milliseconds.");
    Writer().DiscAtOnce = value;
    // Rounds milliseconds to the nearest sector at 75 per second: 2000 ms gives (150000 + 500) /
    // 1000 = 150 sectors, 10 ms gives 1.
    Writer().PauseSectors = static_cast<std::uint16_t>((pauseMilliseconds * 75 + 500) / 1000);
}

namespace {
void RefuseUnfitText(const std::string& a, const std::string& b) {
    // Checks the two texts alone, with no track entries.
    const std::string problem = CdTextProblem(CdTextInfo{a, b, {}, {}});
    if (!problem.empty()) throw std::invalid_argument(problem);
}
}  // namespace

void cAudioBurner::SetCdText(const std::string& title, const std::string& performer) {
    // Both texts are checked before either field changes.
    RefuseUnfitText(title, performer);
    Writer().CdText.title = title;
    Writer().CdText.performer = performer;
}

void cAudioBurner::SetTrackCdText(std::int16_t track, const std::string& title, const std::string& performer) {
    if (track < 1 || track > 99) throw std::out_of_range("A track number is 1 to 99.");
    RefuseUnfitText(title, performer);
    CdTextInfo& text = Writer().CdText;
    const auto i = static_cast<std::size_t>(track - 1);
    // Grows both lists so the track's slot exists; skipped tracks get empty strings. Example:
    // track 3 on empty lists gives three entries, the first two empty.
    if (text.trackTitles.size() <= i) text.trackTitles.resize(i + 1);
    if (text.trackPerformers.size() <= i) text.trackPerformers.resize(i + 1);
    text.trackTitles[i] = title;
    text.trackPerformers[i] = performer;
}

// Resets disc and track texts together.
void cAudioBurner::ClearCdText() { Writer().CdText = CdTextInfo{}; }

std::int16_t cAudioBurner::DiscTrackCount() { return Writer().DiscTrackCount(); }

std::string cAudioBurner::LoadCueSheet(const std::string& cuePath) {
    // A CUE sheet is a few lines of text: anything larger (or not a regular file, which could
    // block the reader) is not one.
    constexpr std::uintmax_t kLargestCueSheet = 1024 * 1024;
    std::error_code ec;
    const auto status = std::filesystem::status(cuePath, ec);
    // A missing path, a status error or a directory or device all give this message.
    if (ec || !std::filesystem::is_regular_file(status)) return cuePath + ": not a readable file";
    if (std::filesystem::file_size(cuePath, ec) > kLargestCueSheet || ec)
        return cuePath + ": larger than a CUE sheet can be (1 MiB)";
    std::ifstream in(cuePath, std::ios::binary);
    // Reads the whole file at once; the size check above bounds it.
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    // End of file is expected after reading everything; any other stream failure is an error.
    if (!in.good() && !in.eof()) return cuePath + ": cannot be read";
    std::string error;
    const std::optional<CueInput> cue =
        ParseCueInput(text, std::filesystem::path(cuePath).parent_path().string(), error);
    if (!cue) return cuePath + ": " + error;
    // The CD-Text is built and checked before the writer sees the sheet, so a sheet with unfit
    // text changes nothing.
    CdTextInfo cdText{cue->title, cue->performer, {}, {}};
    for (const CueInputTrack& t : cue->tracks) {
        cdText.trackTitles.push_back(t.title);
        cdText.trackPerformers.push_back(t.performer);
    }
    if (const std::string problem = CdTextProblem(cdText); !problem.empty()) return cuePath + ": " + problem;
    // The writer's error is returned as it is, without the path in front.
    if (!Writer().LoadCue(*cue, error)) return error;
    // An empty string means the sheet was loaded.
    return {};
}

std::int32_t cAudioBurner::Cancel() {
    return Guarded("FunCancel:", ErrorNumber, [&] {
        // Called from another thread than the burn's: the writer of a running burn exists
        // already, and without one there is nothing to stop (creating one here would race with
        // the host's own calls).
        if (clsCDCDWriter* writer = writer_.get()) writer->bCancel = true;
        return 0;
    });
}

namespace {
char UpperFirst(const std::string& text) {
    // The unsigned char cast keeps std::toupper defined for characters above 127; an empty string
    // gives '\0'.
    return text.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
}
}  // namespace

std::string cAudioBurner::AttachImageWriter(const std::string& cuePath, const std::string& sDrvID) {
    // A letter already used as an image writer is reused with the new image; any other requested
    // letter is ignored.
    char letter = UpperFirst(sDrvID);
    if (std::find(imageWriters_.begin(), imageWriters_.end(), letter) == imageWriters_.end()) {
        letter = '\0';
        const auto attached = AttachedDrives();
        // Searches from Z down to A for a letter that has no attached drive and is not a CD/DVD
        // drive.
        for (char c = 'Z'; c >= 'A' && letter == '\0'; --c)
            if (!attached.count(c) && !Manager().IsCDVDDrive(std::string(1, c))) letter = c;
        // No free letter gives an empty string and attaches nothing.
        if (letter == '\0') return {};
    }
    VirtualDriveOptions options;
    options.product = "IMAGE WRITER";
    options.freshBlankAfterEject = true;
    auto drive = std::make_shared<VirtualDrive>(options);
    // The blank disc's image will be written to cuePath.
    drive->InsertBlank(false, cuePath);
    // A failed attach returns an empty string; imageWriters_ is left unchanged.
    if (!AttachDrive(letter, std::move(drive))) return {};
    // A reused letter is already listed, so each letter appears once.
    if (std::find(imageWriters_.begin(), imageWriters_.end(), letter) == imageWriters_.end())
        imageWriters_.push_back(letter);
    return std::string(1, letter);
}

void cAudioBurner::DetachImageWriter(const std::string& sDrvID) {
    const char letter = UpperFirst(sDrvID);
    const auto it = std::find(imageWriters_.begin(), imageWriters_.end(), letter);
    // Letters this control did not attach are ignored, so real drives cannot be detached through
    // here.
    if (it == imageWriters_.end()) return;
    DetachDrive(letter);
    imageWriters_.erase(it);
}

std::string cAudioBurner::ImageFailure(const std::string& sDrvID) const {
    const auto attached = AttachedDrives();
    const auto it = attached.find(UpperFirst(sDrvID));
    // Only virtual drives keep an image error; a real drive or an unknown letter gives no text.
    const auto* drive = it == attached.end() ? nullptr : dynamic_cast<const VirtualDrive*>(it->second.get());
    const std::string error = drive ? drive->ImageError() : std::string{};
    // A virtual writer's "disc" is a file: its system's reason (a full disk) is the real one.
    return error.empty() ? std::string{} : " The disc image could not be written: " + error;
}

std::string cAudioBurner::WrittenImage(const std::string& sDrvID) const {
    const char letter = UpperFirst(sDrvID);
    const auto attached = AttachedDrives();
    const auto it = attached.find(letter);
    const auto* drive = it == attached.end() ? nullptr : dynamic_cast<const VirtualDrive*>(it->second.get());
    // Empty when the letter is not an attached virtual drive.
    return drive ? drive->WrittenCuePath() : std::string{};
}

}  // namespace tavrin
