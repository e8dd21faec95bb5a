// Track list operations and track lengths of the writing engine.
#include <gtest/gtest.h>

#include <stdexcept>

#include "burner/audio/tests/AudioTestMedia.h"
#include "burner/writer/clsCDCDWriter.h"

namespace tavrin {
namespace {

std::vector<std::string> Tracks(const clsCDCDWriter& w) {
    std::vector<std::string> t;
    for (int i = 0; i < w.FileCount(); ++i) t.push_back(w.file(i));
    return t;
}

TEST(TrackList, AddFileTakesOnlyTheTrackFileExtensions) {
    struct Case {
        const char* path;
        bool taken;
    };
    const Case cases[] = {
        {"/m/a.mp3", true},         {"/m/b.WAV", true},         {"/m/c.Aiff", true},     {"/m/d.aifc", true},
        {"/m/e.au", true},          {"/m/f.cda", true},         {"/m/g.vox", true},      {"/m/h.flac", false},
        {"/m/no-extension", false}, {"/m/dir.wav/file", false}, {"/m/x.wav.txt", false}, {"/m/ape", false},
    };
    for (const Case& c : cases) {
        clsCDCDWriter w;
        EXPECT_EQ(w.AddFile(c.path), c.taken) << c.path;
        EXPECT_EQ(w.FileCount(), c.taken ? 1 : 0) << c.path;
    }
}

TEST(TrackList, MovesWrapAroundAtBothEnds) {
    clsCDCDWriter w;
    for (const char* p : {"1.wav", "2.wav", "3.wav"}) ASSERT_TRUE(w.AddFile(p));
    w.MoveIndexUp(0);
    EXPECT_EQ(Tracks(w), (std::vector<std::string>{"3.wav", "2.wav", "1.wav"}));
    w.MoveIndexDown(2);
    EXPECT_EQ(Tracks(w), (std::vector<std::string>{"1.wav", "2.wav", "3.wav"}));
    w.MoveIndexUp(2);
    EXPECT_EQ(Tracks(w), (std::vector<std::string>{"1.wav", "3.wav", "2.wav"}));
    w.MoveIndexDown(0);
    EXPECT_EQ(Tracks(w), (std::vector<std::string>{"3.wav", "1.wav", "2.wav"}));
    w.RemFile(0);
    EXPECT_EQ(Tracks(w), (std::vector<std::string>{"1.wav", "2.wav"}));
    w.Clear();
    EXPECT_EQ(w.FileCount(), 0);
}

TEST(TrackList, IndexesOutsideTheListAreErrors) {
    clsCDCDWriter w;
    EXPECT_THROW(w.MoveIndexUp(0), std::out_of_range);
    ASSERT_TRUE(w.AddFile("1.wav"));
    EXPECT_THROW(w.RemFile(1), std::out_of_range);
    EXPECT_THROW(w.MoveIndexDown(-1), std::out_of_range);
    EXPECT_THROW(w.file(3), std::out_of_range);
    w.MoveIndexDown(0);  // a single entry swaps with itself
    EXPECT_EQ(Tracks(w), std::vector<std::string>{"1.wav"});
}

TEST(TrackList, TrackLengthRoundsHalvesToEven) {
    clsCDCDWriter w;
    w.Init();
    const char* seconds[] = {"2.5", "3.5", "3.499"};
    for (const char* s : seconds)
        ASSERT_TRUE(w.AddFile(audio::test::Sox(std::string("len-") + s + ".wav",
                                               std::string("-n -r 44100 -c 2 -b 16 {out} synth ") + s + " sine 440")));
    ASSERT_TRUE(w.AddFile("/no/such/file.mp3"));
    EXPECT_EQ(w.TrackLength(1), 2);
    EXPECT_EQ(w.TrackLength(2), 4);
    EXPECT_EQ(w.TrackLength(3), 3);
    EXPECT_EQ(w.TrackLength(4), 0);
    EXPECT_EQ(w.TrackLength(5), 0);
}

}  // namespace
}  // namespace tavrin
