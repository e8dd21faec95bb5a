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

// The first source whose joined extension list ("wma;mp3;wmv") contains the extension as a
// substring, without regard to case; nullptr when none does or the file has no extension.
cSoundSTRM* SelectSourceByExtension(const std::string& path, std::span<cSoundSTRM* const> sources);

// One instance of every file source, created once and reused for every file of its kind, in
// the order the selection tries them: DecAPE, DecWMAMP3, DecOGG, DecWAV, DecSND.
class cAudioSources {
 public:
  cAudioSources();
  ~cAudioSources();
  cAudioSources(const cAudioSources&) = delete;
  cAudioSources& operator=(const cAudioSources&) = delete;

  // Adds a source after the built-in ones (the CD track source registers itself this way).
  void Append(std::unique_ptr<cSoundSTRM> source);
  cSoundSTRM* ForFile(const std::string& path) const;
  std::span<cSoundSTRM* const> All() const { return order_; }

 private:
  std::vector<std::unique_ptr<cSoundSTRM>> owned_;
  std::vector<cSoundSTRM*> order_;
};

}  // namespace tavrin::audio
