#include "burner/audio/DecCDA.h"

#include <cctype>
#include <fstream>

#include "burner/audio/CdaTrackPath.h"
#include "burner/drive/AttachedDrives.h"
#include "burner/drive/cCDROM.h"

namespace tavrin::audio {

DecCDA::DecCDA() : manager_(MakeLinuxDeviceSystem()), userDrives_(true) {}

DecCDA::DecCDA(std::shared_ptr<DeviceSystem> devices) : manager_(std::move(devices)) {}

DecCDA::~DecCDA() { CloseSource(); }

namespace {

// A track of the disc that has a track file: an audio track whose entry the drive really sent.
bool IsAudioTrack(const cTOC& disc, size_t track) {
    return track >= 1 && track + 1 <= disc.TrackCount() && disc.Track(track)->TrackNumber() == track &&
           disc.Track(track)->IsAudio() && disc.TrackLength(track) > 0;
}

}  // namespace

bool DecCDA::Ready() {
    if (!chosen_) {
        chosen_ = true;
        // The virtual drives named in the environment are attached when the burner's transport
        // first starts; make sure that has happened, so their discs can be read too.
        if (userDrives_) cCDROM::Instance();
        attachedGeneration_ = AttachedDrivesGeneration();
        available_ = manager_.InitManager(false);
    }
    return available_;
}

int DecCDA::DeviceCount() { return Ready() ? manager_.DeviceCount() : 0; }

std::string DecCDA::DeviceName(int index) { return Ready() ? manager_.DeviceName(index) : std::string(); }

char DecCDA::DeviceChar(int index) { return Ready() ? manager_.DeviceChar(index) : '\0'; }

bool DecCDA::SelectDevice(int index) { return Ready() && manager_.SelectDevice(index); }

std::optional<cTOC> DecCDA::toc() { return Ready() ? manager_.GetTOC() : std::nullopt; }

bool DecCDA::DiscPresent() { return Ready() && manager_.IsDiscPresent(); }

int32_t DecCDA::OpenCD() { return Ready() ? manager_.OpenCD() : kCdFailed; }

int32_t DecCDA::CloseCD() { return Ready() ? manager_.CloseCD() : kCdFailed; }

int DecCDA::DeviceWithLetter(char letter) {
    if (!std::isalpha(static_cast<unsigned char>(letter))) return -1;
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    for (int i = 0; i < DeviceCount(); ++i)
        if (manager_.DeviceChar(i) == letter) return i;
    return -1;
}

std::vector<std::string> DecCDA::TrackFiles(char letter) {
    std::vector<std::string> paths;
    const int device = DeviceWithLetter(letter);
    if (device < 0 || !manager_.SelectDevice(device)) return paths;
    if (const std::optional<cTOC> disc = manager_.GetTOC()) {
        for (size_t j = 1; j < disc->TrackCount(); ++j)
            if (IsAudioTrack(*disc, j)) paths.push_back(DriveTrackPath(letter, static_cast<int>(j)));
    }
    // Reading an open track goes on from the drive it was found in.
    if (openDevice_ >= 0) manager_.SelectDevice(openDevice_);
    return paths;
}

std::optional<std::array<uint8_t, kCdaTrackFileSize>> DecCDA::TrackFileBytes(const std::string& path) {
    if (const std::optional<DriveTrackName> name = ParseDriveTrackPath(path)) {
        const int device = DeviceWithLetter(name->letter);
        if (device >= 0) {
            // The track file this disc would show at its drive's root, if it has that audio track.
            if (!manager_.SelectDevice(device)) return std::nullopt;
            const std::optional<cTOC> disc = manager_.GetTOC();
            const auto track = static_cast<size_t>(name->track);
            if (!disc || !IsAudioTrack(*disc, track)) return std::nullopt;
            return MakeCdaTrackFile(static_cast<uint8_t>(track), disc->Track(track)->StartLBA(),
                                    disc->TrackLength(track));
        }
    }
    std::ifstream file(path, std::ios::binary);
    std::array<uint8_t, kCdaTrackFileSize> bytes{};
    if (!file || !file.read(reinterpret_cast<char*>(bytes.data()), bytes.size())) return std::nullopt;
    return bytes;
}

int32_t DecCDA::OpenSource(const std::string& source) {
    CloseSource();
    // Drives attached since the last look (a virtual drive the user added) are looked for again.
    if (chosen_ && attachedGeneration_ != AttachedDrivesGeneration()) chosen_ = false;
    if (!Ready()) return kCdFailed;
    if (!IsDriveRootPath(source)) return 1;
    const auto bytes = TrackFileBytes(source);
    const std::optional<CdaTrackFile> track = bytes ? ParseCdaTrackFile(bytes->data(), bytes->size()) : std::nullopt;
    if (!track) return 1;
    for (int device = 0; device < manager_.DeviceCount(); ++device) {
        if (!manager_.SelectDevice(device)) continue;
        const std::optional<cTOC> disc = manager_.GetTOC();
        const size_t found = disc ? disc->FindTrack(track->startSector, track->lengthSectors) : 0;
        if (found != 0 && manager_.SelectTrack(found) == kCdOk) {
            openDevice_ = device;
            return 0;
        }
    }
    return kCdFailed;
}

int32_t DecCDA::CloseSource() {
    manager_.DeselectTrack();
    openDevice_ = -1;
    return 0;
}

}  // namespace tavrin::audio
