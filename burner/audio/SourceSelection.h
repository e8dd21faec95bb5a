#pragma once
// Choosing the source for a track file by its extension.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "burner/audio/cSoundSTRM.h"

namespace tavrin::audio {

// The text after the last "." of the path's file name, at most 12 characters; empty when the
// name has no dot.
std::string TrackFileExtension(const std::string& path);

// Whether the track file is there to be opened: a file on disk, or a track of a disc in a drive
// named as "D:/Track01.cda" (no file stands for it; whether the disc has that track is known
// only when the CD track source opens it).
bool TrackFileExists(const std::string& path);
// Why a track file cannot be read, "" when it can be tried: it is missing, or it is no regular
// file (a FIFO or a device would block its reader for ever, a folder holds no sound). A CD
// track named by drive letter is always worth trying.
std::string TrackFileProblem(const std::string& path);

// The first source whose joined extension list ("wma;mp3;wmv") contains the extension as a
// substring, without regard to case; nullptr when none does or the file has no extension.
cSoundSTRM* SelectSourceByExtension(const std::string& path, std::span<cSoundSTRM* const> sources);

// One instance of every file source, created once and reused for every file of its kind, in
// the order the selection tries them: DecAPE, DecWMAMP3, DecOGG, DecWAV, DecSND, DecCDA (which
// reaches the machine's CD drives only when a track file is opened).
class cAudioSources {
public:
    cAudioSources();
    ~cAudioSources();
    cAudioSources(const cAudioSources&) = delete;
    cAudioSources& operator=(const cAudioSources&) = delete;

    // Adds a source after the built-in ones.
    void Append(std::unique_ptr<cSoundSTRM> source);
    cSoundSTRM* ForFile(const std::string& path) const;
    std::span<cSoundSTRM* const> All() const { return order_; }

private:
    std::vector<std::unique_ptr<cSoundSTRM>> owned_;
    std::vector<cSoundSTRM*> order_;
};

}  // namespace tavrin::audio
