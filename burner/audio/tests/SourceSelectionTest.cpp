#include <gtest/gtest.h>

#include "burner/audio/DecAPE.h"
#include "burner/audio/DecOGG.h"
#include "burner/audio/DecSND.h"
#include "burner/audio/DecWAV.h"
#include "burner/audio/DecWMAMP3.h"
#include "burner/audio/SourceSelection.h"

namespace tavrin::audio {
namespace {

TEST(SourceSelection, PicksTheFirstSourceWhoseExtensionsContainTheFilesOne) {
  const cAudioSources sources;
  struct Case {
    const char* path;
    const std::type_info* expected;  // nullptr: no source
  };
  const Case cases[] = {
      {"/music/a.ape", &typeid(DecAPE)},   {"/music/a.WAV", &typeid(DecWAV)},  {"/music/a.Mp3", &typeid(DecWMAMP3)},
      {"/music/a.wmv", &typeid(DecWMAMP3)}, {"/music/a.ogg", &typeid(DecOGG)},  {"/music/a.aif", &typeid(DecSND)},
      {"/music/a.aifc", &typeid(DecSND)},  {"/music/a.vox", &typeid(DecSND)},  {"/music/a.AU", &typeid(DecSND)},
      // Matching is by substring of the joined list, so a part of an extension is found too.
      {"/music/a.pe", &typeid(DecAPE)},    {"/music/a.mp", &typeid(DecWMAMP3)},
      {"/music/a.flac", nullptr},          {"/music/a.", nullptr},             {"/music/noext", nullptr},
      {"/my.music/noext", nullptr},        {"/music/a.txt", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    cSoundSTRM* source = sources.ForFile(c.path);
    if (!c.expected) {
      EXPECT_EQ(source, nullptr);
    } else {
      ASSERT_NE(source, nullptr);
      EXPECT_EQ(typeid(*source), *c.expected);
    }
  }
}

TEST(SourceSelection, ExtensionIsAtMostTwelveCharactersAfterTheLastDot) {
  EXPECT_EQ(TrackFileExtension("/a/b.c/track.tar.wav"), "wav");
  EXPECT_EQ(TrackFileExtension("x.abcdefghijklmnop"), "abcdefghijkl");
  EXPECT_EQ(TrackFileExtension("/a.b/c"), "");
}

TEST(SourceSelection, SourcesAreTriedInTheirFixedOrder) {
  const cAudioSources sources;
  std::vector<std::string> lists;
  for (cSoundSTRM* s : sources.All()) lists.push_back(s->Extensions().front());
  EXPECT_EQ(lists, (std::vector<std::string>{"ape", "wma", "ogg", "wav", "au"}));
  EXPECT_EQ(sources.All()[4]->Extensions().size(), 7u);
}

}  // namespace
}  // namespace tavrin::audio
