/*
 * Tests cAudioSources. ForFile picks a decoder by the file's extension, case-insensitively, trying
 * sources in a fixed order and matching the extension as a substring of each source's joined
 * extension list. Ogg and libsndfile sources come wrapped in FfmpegFallbackSource, which reads a
 * file with FFmpeg when the primary library refuses it. The tests also cover TrackFileExtension
 * and TrackFileExists.
 */
#include <gtest/gtest.h>

#include "burner/audio/DecAPE.h"
#include "burner/audio/DecOGG.h"
#include "burner/audio/DecSND.h"
#include "burner/audio/DecWAV.h"
#include "burner/audio/DecWMAMP3.h"
#include "burner/audio/FfmpegFallbackSource.h"
#include "burner/audio/SourceSelection.h"
#include "burner/audio/tests/AudioTestMedia.h"

namespace tavrin::audio {
namespace {

TEST(SourceSelection, PicksTheFirstSourceWhoseExtensionsContainTheFilesOne) {
    const cAudioSources sources;
    struct Case {
        const char* path;
        const std::type_info* expected;  // nullptr: no source
    };
    // "a.WAV", "a.Mp3" and "a.AU" show that case is ignored. "/my.music/noext" shows that a dot in
    // a folder name gives no extension.
    const Case cases[] = {
        {"/music/a.ape", &typeid(DecAPE)},
        {"/music/a.WAV", &typeid(DecWAV)},
        {"/music/a.Mp3", &typeid(DecWMAMP3)},
        {"/music/a.wmv", &typeid(DecWMAMP3)},
        {"/music/a.ogg", &typeid(DecOGG)},
        {"/music/a.aif", &typeid(DecSND)},
        {"/music/a.aifc", &typeid(DecSND)},
        {"/music/a.vox", &typeid(DecSND)},
        {"/music/a.AU", &typeid(DecSND)},
        // Matching is by substring of the joined list, so a part of an extension is found too.
        {"/music/a.pe", &typeid(DecAPE)},
        {"/music/a.mp", &typeid(DecWMAMP3)},
        {"/music/a.flac", nullptr},
        {"/music/a.", nullptr},
        {"/music/noext", nullptr},
        {"/my.music/noext", nullptr},
        {"/music/a.txt", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        cSoundSTRM* source = sources.ForFile(c.path);
        if (!c.expected) {
            EXPECT_EQ(source, nullptr);
        } else {
            ASSERT_NE(source, nullptr);
            // Ogg and libsndfile's kinds are read by FFmpeg when their library refuses a file.
            if (auto* wrapped = dynamic_cast<FfmpegFallbackSource*>(source)) source = &wrapped->Primary();
            // typeid of a dereferenced polymorphic pointer yields the object's dynamic type.
            EXPECT_EQ(typeid(*source), *c.expected);
        }
    }
}

TEST(SourceSelection, OggAndSndFilesTheirLibrariesRefuseAreReadByFfmpeg) {
    const cAudioSources sources;
    const std::string vorbis = test::Ffmpeg("sel-vorbis.ogg", "-f lavfi -i sine=duration=1 -c:a libvorbis");
    const std::string opus = test::Ffmpeg("sel-opus.ogg", "-f lavfi -i sine=duration=1 -c:a libopus -f ogg");
    const std::string voc = test::Sox("sel.voc", "-n -r 11025 -c 1 -e unsigned -b 8 {out} synth 1 sine 440");
    // Vorbis and the 8-bit VOC file are read by their own libraries, while Opus in an Ogg
    // container falls to FFmpeg.
    for (const auto& [path, byFfmpeg] : {std::pair{vorbis, false}, {opus, true}, {voc, false}}) {
        SCOPED_TRACE(path);
        auto* source = dynamic_cast<FfmpegFallbackSource*>(sources.ForFile(path));
        ASSERT_NE(source, nullptr);
        ASSERT_EQ(source->OpenSource(path), 0);
        EXPECT_EQ(source->ReadByFfmpeg(), byFfmpeg);
        // Duration is in milliseconds: each file was made 1 s long, and 30 ms of slack is allowed.
        EXPECT_NEAR(source->Duration(), 1000, 30);
        EXPECT_EQ(source->CloseSource(), 0);
    }
    // A text file handed to the ogg source fails to open even with the fallback, so OpenSource
    // returns nonzero.
    EXPECT_NE(sources.ForFile("x.ogg")->OpenSource(QUORVEX_SOURCE_DIR "/burner/audio/README.md"), 0);
}

TEST(SourceSelection, ExtensionIsAtMostTwelveCharactersAfterTheLastDot) {
    EXPECT_EQ(TrackFileExtension("/a/b.c/track.tar.wav"), "wav");
    // Sixteen letters follow the dot, and only the first twelve are kept.
    EXPECT_EQ(TrackFileExtension("x.abcdefghijklmnop"), "abcdefghijkl");
    EXPECT_EQ(TrackFileExtension("/a.b/c"), "");
}

TEST(SourceSelection, DriveTrackPathsExistWithoutAFile) {
    // A drive-letter .cda path counts as existing with no file behind it. A .cda path in a real
    // folder still needs the file, and a drive path with another extension does not exist.
    EXPECT_TRUE(TrackFileExists("D:/Track01.cda"));
    EXPECT_TRUE(TrackFileExists(QUORVEX_SOURCE_DIR "/burner/audio/README.md"));
    EXPECT_FALSE(TrackFileExists("D:/Track01.wav"));
    EXPECT_FALSE(TrackFileExists(QUORVEX_SOURCE_DIR "/no-such-file.cda"));
}

TEST(SourceSelection, SourcesAreTriedInTheirFixedOrder) {
    const cAudioSources sources;
    std::vector<std::string> lists;
    for (cSoundSTRM* s : sources.All()) lists.push_back(s->Extensions().front());
    // This is the first extension of each source's list, in try order. The source at index 4, the
    // one listing "au", holds seven extensions.
    EXPECT_EQ(lists, (std::vector<std::string>{"ape", "wma", "ogg", "wav", "au", "cda"}));
    EXPECT_EQ(sources.All()[4]->Extensions().size(), 7u);
}

}  // namespace
}  // namespace tavrin::audio
