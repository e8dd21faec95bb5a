/*
 * Tests the text CUE parser and writer, and the parser for binary session cue sheets. It covers
 * what each parser accepts, the frame addresses it derives at 75 frames per second, and the error
 * text each refusal produces.
 */
#include <gtest/gtest.h>

#include <array>

#include "burner/drive/virtual/CueSheet.h"
#include "burner/drive/virtual/SessionCueSheet.h"

namespace tavrin {
namespace {

TEST(CueSheet, ReadsTracksAndIndexes) {
    std::string error;
    // This sheet mixes a UTF-8 byte order mark, CRLF line ends, lower-case keywords, and REM,
    // PERFORMER, TITLE and FLAGS lines, and all of them must be accepted.
    const auto sheet = ParseCueSheet(
        "\xEF\xBB\xBFREM GENRE Rock\r\n"
        "PERFORMER \"Someone\"\r\n"
        "FILE \"My Album.bin\" BINARY\r\n"
        "  TRACK 01 AUDIO\r\n"
        "    TITLE \"One\"\r\n"
        "    INDEX 01 00:00:00\r\n"
        "  track 02 audio\r\n"
        "    FLAGS DCP\r\n"
        "    INDEX 00 03:10:40\r\n"
        "    INDEX 01 03:12:40\r\n"
        "    INDEX 02 03:20:00\r\n"
        "  TRACK 03 MODE1/2352\r\n"
        "    INDEX 01 10:00:00\r\n",
        error);
    ASSERT_TRUE(sheet) << error;
    EXPECT_EQ(sheet->binFile, "My Album.bin");
    ASSERT_EQ(sheet->tracks.size(), 3u);
    EXPECT_EQ(sheet->tracks[0].index1, 0);
    EXPECT_EQ(sheet->tracks[0].index0, -1);
    // 03:10:40 is 3·4500 + 10·75 + 40 = 14290 frames, and 00:00:00 maps to 0, so no 150-frame
    // offset is added.
    EXPECT_EQ(sheet->tracks[1].index0, 3 * 4500 + 10 * 75 + 40);
    EXPECT_EQ(sheet->tracks[1].index1, 3 * 4500 + 12 * 75 + 40);
    // MODE1/2352 is read as a non-audio track, whereas MODE1/2048 is refused in the cases below.
    EXPECT_FALSE(sheet->tracks[2].audio);
}

TEST(CueSheet, RefusesWhatItCannotPlay) {
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"", "no FILE"},
        {"FILE a.bin BINARY\n", "no FILE or no TRACK"},
        {"TRACK 01 AUDIO\nINDEX 01 00:00:00\n", "TRACK before FILE"},
        {"FILE a.wav WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n", "BINARY"},
        {"FILE a.bin BINARY\nFILE b.bin BINARY\n", "one file"},
        {"FILE a.bin BINARY\nTRACK 01 MODE1/2048\nINDEX 01 00:00:00\n", "track mode"},
        {"FILE a.bin BINARY\nTRACK 01 AUDIO\nPREGAP 00:02:00\nINDEX 01 00:00:00\n", "PREGAP"},
        {"FILE a.bin BINARY\nTRACK 01 AUDIO\n", "no INDEX 01"},
        {"FILE a.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:60:00\n", "bad INDEX"},
        {"FILE a.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:75\n", "bad INDEX"},
        {"FILE a.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 03 AUDIO\nINDEX 01 00:10:00\n", "follow"},
        {"FILE a.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:10:00\nTRACK 02 AUDIO\nINDEX 01 00:05:00\n", "order"},
        {"FILE a.bin BINARY\nTRACK 01 AUDIO\nINDEX 00 00:10:00\nINDEX 01 00:05:00\n", "order"},
    };
    // Only a substring of the error is matched, so each reason is a key word from the message.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseCueSheet(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(CueSheet, WrittenSheetsReadBack) {
    // The fields are number, audio, index0 and index1, so track 2 has a 150-frame pause before its
    // index 01.
    const std::vector<CueTrack> tracks = {{1, true, 0, 0}, {2, true, 1000, 1150}};
    const std::string text = FormatCueSheet("disc.bin", tracks);
    std::string error;
    const auto sheet = ParseCueSheet(text, error);
    ASSERT_TRUE(sheet) << error;
    EXPECT_EQ(sheet->tracks[1].index0, 1000);
    EXPECT_EQ(sheet->tracks[1].index1, 1150);
    EXPECT_EQ(sheet->tracks[0].index0, -1);  // no INDEX 00 for a track without pause
    // 74·4500 + 59·75 + 74 frames prints as 74:59:74, with no offset added.
    EXPECT_EQ(CueTime(4500 * 74 + 75 * 59 + 74), "74:59:74");
}

TEST(SessionCueSheet, RefusesSheetsNoAudioSessionFollows) {
    using Entry = std::array<std::uint8_t, 8>;
    // Each entry is 8 bytes: control/ADR, track (0xAA for the lead-out), index and data form, then
    // minute, second and frame in bytes 5 to 7. That is why frame 75 is malformed, and why a
    // lead-out at 0:01:00 after a track at 0:02:00 goes back in time.
    const Entry leadIn{1, 0, 0, 1, 0, 0, 0, 0}, t1{1, 1, 1, 0, 0, 0, 2, 0}, leadOut{1, 0xAA, 1, 1, 0, 0, 9, 0};
    const struct {
        std::vector<Entry> entries;
        const char* reason;
    } cases[] = {
        {{leadIn, t1}, "not a whole number of entries"},  // too short to hold a track
        {{t1, t1, leadOut}, "the first entry is not the lead-in"},
        {{leadIn, t1, {1, 1, 2, 0, 0, 0, 3, 0}}, "no lead-out"},
        {{leadIn, {1, 2, 1, 0, 0, 0, 2, 0}, leadOut}, "track numbers do not follow each other"},
        {{leadIn, {0x41, 1, 1, 0, 0, 0, 2, 0}, leadOut}, "only audio tracks are written"},
        {{leadIn, {1, 1, 1, 0x10, 0, 0, 2, 0}, leadOut}, "only audio tracks are written"},
        {{leadIn, t1, {1, 0xAA, 1, 1, 0, 0, 1, 0}}, "entry 2 goes back in time"},
        {{leadIn, {1, 1, 1, 0, 0, 0, 2, 75}, leadOut}, "entry 1 is malformed"},
        {{leadIn, {1, 1, 0, 0, 0, 0, 0, 0}, leadOut}, "track 1 has no index 01"},
        {{leadIn, leadOut, t1}, "the lead-out is not last"},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> bytes;
        for (const Entry& e : c.entries) bytes.insert(bytes.end(), e.begin(), e.end());
        std::string error;
        EXPECT_FALSE(ParseSessionCueSheet(ByteView(bytes), error)) << c.reason;
        // Unlike the text parser's cases, the binary parser's error text must match exactly.
        EXPECT_EQ(error, c.reason);
    }
}

}  // namespace
}  // namespace tavrin
