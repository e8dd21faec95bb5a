// CUE sheets given to burn: what is read of them, and what is refused with the line it is on.
#include <gtest/gtest.h>

#include "burner/writer/CueInput.h"

namespace tavrin {
namespace {

// Times are minutes:seconds:frames at 75 frames a second, so a minute is 4500 frames; the text
// opens with a UTF-8 byte order mark, ends lines with CRLF and mixes quoted and unquoted values,
// and all of it must parse.
TEST(CueInput, OneLongFileIsCutAtItsIndexPoints) {
    std::string error;
    const auto cue = ParseCueInput(
        "\xEF\xBB\xBFREM GENRE Live\r\n"
        "PERFORMER \"The Band\"\r\n"
        "TITLE Live at Home\r\n"
        "FILE \"live.wav\" WAVE\r\n"
        "  TRACK 01 AUDIO\r\n"
        "    TITLE \"Opening\"\r\n"
        "    INDEX 01 00:00:00\r\n"
        "  TRACK 02 AUDIO\r\n"
        "    PERFORMER \"Guest\"\r\n"
        "    INDEX 00 03:58:10\r\n"
        "    INDEX 01 04:00:00\r\n"
        "    INDEX 02 05:00:00\r\n"
        "  TRACK 03 AUDIO\r\n"
        "    PREGAP 00:01:30\r\n"
        "    INDEX 01 09:40:74\r\n",
        "/music", error);
    ASSERT_TRUE(cue) << error;
    // The relative FILE name is joined to the folder argument.
    EXPECT_EQ(cue->files, std::vector<std::string>{"/music/live.wav"});
    // An unquoted TITLE keeps the spaces between its words.
    EXPECT_EQ(cue->title, "Live at Home");
    EXPECT_EQ(cue->performer, "The Band");
    ASSERT_EQ(cue->tracks.size(), 3u);
    EXPECT_EQ(cue->tracks[0].title, "Opening");
    EXPECT_EQ(cue->tracks[1].performer, "Guest");
    EXPECT_EQ(cue->tracks[1].start, 4 * 4500);  // INDEX 01, not 00 or 02
    // PREGAP 00:01:30 gives 75 + 30 = 105 frames, held apart from the track's start.
    EXPECT_EQ(cue->tracks[2].pregap, 105);
    // 09:40:74 gives 40500 + 3000 + 74 = 43574 frames.
    EXPECT_EQ(cue->tracks[2].start, 9 * 4500 + 40 * 75 + 74);
}

TEST(CueInput, AFileATrackAndAFileChangeBeforeIndexOne) {
    std::string error;
    // The pause of track 2 is the end of a.wav; its INDEX 01 is in b.mp3.
    const auto cue = ParseCueInput(
        "FILE a.wav WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
        "  TRACK 02 AUDIO\n    INDEX 00 04:10:00\n"
        "FILE \"/abs/b.mp3\" MP3\n    INDEX 01 00:00:00\n",
        "dir", error);
    ASSERT_TRUE(cue) << error;
    // An absolute FILE name is kept as it is; a relative one is put under "dir".
    EXPECT_EQ(cue->files, (std::vector<std::string>{"dir/a.wav", "/abs/b.mp3"}));
    EXPECT_EQ(cue->tracks[0].file, 0u);
    // A track belongs to the file holding its INDEX 01 and its start counts from that file's
    // beginning, so track 2 starts at 0 in b.mp3 although its INDEX 00 lies in a.wav.
    EXPECT_EQ(cue->tracks[1].file, 1u);
    EXPECT_EQ(cue->tracks[1].start, 0);
}

// A missing INDEX 01 is reported on the line of the next TRACK when there is one, and with no line
// number when the text ends first; 00:60:00 is refused because seconds must stay below 60.
TEST(CueInput, RefusesWhatCannotBeBurned) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "no TRACK"},
        {"TRACK 01 AUDIO\n", "line 1: TRACK before FILE"},
        {"FILE a.wav WAVE\nTRACK 01 MODE1/2352\n", "line 2: only audio tracks can be burned"},
        {"FILE a.wav WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 03 AUDIO\n",
         "line 4: track numbers must follow each other"},
        {"FILE a.wav WAVE\nTRACK 01 AUDIO\nTRACK 02 AUDIO\n", "line 3: track 1 has no INDEX 01"},
        {"FILE a.wav WAVE\nTRACK 01 AUDIO\nINDEX 01 00:60:00\n", "line 3: bad INDEX"},
        {"FILE a.wav WAVE\nTRACK 01 AUDIO\nINDEX 01 01:00:00\nTRACK 02 AUDIO\nINDEX 01 00:59:74\n",
         "line 5: INDEX 01 of track 2 goes back in its file"},
        {"FILE a.wav WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nPREGAP 00:02:00\n",
         "line 4: PREGAP belongs before a track's INDEX 01"},
        {"FILE a.wav WAVE\nTRACK 01 AUDIO\n", "track 1 has no INDEX 01"},
        {"FILE\n", "line 1: FILE without a name"},
    };
    for (const auto& c : cases) {
        std::string error;
        // Every case must give no result and exactly the expected message.
        EXPECT_FALSE(ParseCueInput(c.text, "", error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

}  // namespace
}  // namespace tavrin
