// Writing a whole disc at once: where the tracks go, the cue sheet the drive gets, and burns
// into the virtual writer checked with bchunk and cd-info.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "burner/audio/tests/TestMediaFiles.h"
#include "burner/drive/virtual/SessionCueSheet.h"
#include "burner/writer/CueInput.h"
#include "burner/writer/DiscLayout.h"
#include "burner/writer/clsCDCDWriter.h"
#include "burner/writer/tests/WriterTestSupport.h"
#include "testing/OutsideTools.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using writertest::EventLog;

// One table row: the byte size of each track's audio, the pause in sectors put before every track
// after the first, the expected index 00 and index 01 sectors of each track, and the expected
// lead-out sector.
struct LayoutCase {
    const char* what;
    std::vector<std::uint64_t> bytes;
    std::uint32_t pause;
    std::vector<std::pair<std::int32_t, std::int32_t>> indexes;  // index 00, index 01 of each track
    std::int32_t leadOut;
};

TEST(DiscLayout, PlacesTracksWithAndWithoutPauses) {
    const std::uint64_t fourSeconds = 300 * 2352;
    // Gapless: track 2's audio begins at byte 705700, inside sector 300, and 3 × 705600 + 200
    // bytes need 901 sectors. With a 150-sector pause each track is first padded to whole sectors,
    // so track 1 takes 301 and track 2's index 00 and 01 fall at 301 and 451. Tracks shorter than
    // 300 sectors, even empty ones, are padded to 300.
    const LayoutCase cases[] = {
        // The 100 bytes past each track's last whole sector open the next track's first sector.
        {"gapless", {fourSeconds + 100, fourSeconds + 100, fourSeconds}, 0, {{0, 0}, {300, 300}, {600, 600}}, 901},
        {"two-second pauses",
         {fourSeconds + 100, fourSeconds + 100, fourSeconds},
         150,
         {{0, 0}, {301, 451}, {752, 902}},
         1202},
        {"a short track is padded to four seconds", {1000, fourSeconds}, 0, {{0, 0}, {300, 300}}, 600},
        {"an empty track too", {0, 10}, 75, {{0, 0}, {300, 375}}, 675},
    };
    for (const LayoutCase& c : cases) {
        const DiscLayout layout = PlanDiscAtOnce(c.bytes, c.pause);
        std::vector<std::pair<std::int32_t, std::int32_t>> indexes;
        for (const PlacedTrack& t : layout.tracks) indexes.emplace_back(t.index0, t.index1);
        EXPECT_EQ(indexes, c.indexes) << c.what;
        EXPECT_EQ(layout.leadOut, c.leadOut) << c.what;
    }
    // Without a pause the audio bytes follow each other with nothing between them.
    const DiscLayout gapless = PlanDiscAtOnce({fourSeconds + 100, fourSeconds + 100}, 0);
    // Track 2's first sector therefore holds the last 100 bytes of track 1.
    EXPECT_EQ(gapless.tracks[1].audioStart, fourSeconds + 100);
}

TEST(DiscLayout, CueSheetNamesEveryIndexInAbsoluteTime) {
    const std::uint64_t fourSeconds = 300 * 2352;
    const DiscLayout layout = PlanDiscAtOnce({fourSeconds + 100, fourSeconds + 100, fourSeconds}, 150);
    // Each entry is 8 bytes; the three tracks have both an index 00 and an index 01 entry, and the
    // sheet ends with the lead-out entry.
    const Bytes expected = {
        0x01, 0x00, 0x00, 0x01, 0, 0, 0,  0,  // lead-in, made by the drive
        0x01, 0x01, 0x00, 0x00, 0, 0, 0,  0,  // the two seconds before track 1
        0x01, 0x01, 0x01, 0x00, 0, 0, 2,  0,  //
        0x01, 0x02, 0x00, 0x00, 0, 0, 6,  1,  // sector 301
        0x01, 0x02, 0x01, 0x00, 0, 0, 8,  1,  //
        0x01, 0x03, 0x00, 0x00, 0, 0, 12, 2,  //
        0x01, 0x03, 0x01, 0x00, 0, 0, 14, 2,  //
        0x01, 0xAA, 0x01, 0x01, 0, 0, 18, 2,  // lead-out at sector 1202
    };
    EXPECT_EQ(CueSheetOf(layout), expected);
    // The second argument is checked only through byte 3 of the first entry, 0x41 where the plain
    // sheet has 0x01.
    EXPECT_EQ(CueSheetOf(layout, true)[3], 0x41);

    // The virtual writer reads it back as the same tracks.
    std::string error;
    const Bytes sheet = CueSheetOf(layout);
    // The parsed plan starts 150 sectors before track 1; a track's length runs from its index 01
    // to the next track's index 00, or to the lead-out for the last track.
    const auto plan = ParseSessionCueSheet(ByteView(sheet), error);
    ASSERT_TRUE(plan) << error;
    EXPECT_EQ(plan->firstSector, -150);
    EXPECT_EQ(plan->leadOut, 1202);
    ASSERT_EQ(plan->tracks.size(), 3u);
    EXPECT_EQ(plan->tracks[1].pregapStart, 301);
    EXPECT_EQ(plan->tracks[1].start, 451);
    EXPECT_EQ(plan->tracks[1].length, 752 - 451);
    EXPECT_EQ(plan->tracks[2].length, 1202 - 902);
}

// Stereo 16-bit samples of one 441 Hz sine, frames [first, first + count).
Bytes Sine(std::size_t first, std::size_t count) {
    Bytes pcm(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
        const auto v =
            static_cast<std::int16_t>(std::lround(12000 * std::sin(2 * M_PI * 441 * double(first + i) / 44100)));
        for (int channel = 0; channel < 2; ++channel) {
            // Both channels get the same value, low byte first.
            pcm[4 * i + 2 * channel] = static_cast<std::uint8_t>(v & 0xFF);
            pcm[4 * i + 2 * channel + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
        }
    }
    return pcm;
}

// Reads the whole file as it is, in binary so no line ends are changed.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class DiscAtOnce : public writertest::VirtualWriterTest {
protected:
    // The base set-up runs first; Init comes before the settings so it cannot overwrite them, and
    // every test here starts with disc at once on.
    void SetUp() override {
        VirtualWriterTest::SetUp();
        writer.Init();
        writer.TempDir = Path("cache/");
        writer.SetEvents(&events);
        writer.DiscAtOnce = true;
    }
    // Three tracks of bare CD audio (burned as they are, decoding off) cut from one sine where no sector ends (5.29
    // s, 4.26 s, 4.06 s).
    void AddSineTracks() {
        // The files are raw PCM with no header, so decoding must be off for them to be burned byte
        // for byte.
        writer.bDecode = false;
        // The cuts as bytes are 933348, 1684444 and 2400004, which in 2352-byte sectors are 396.8,
        // 716.2 and 1020.4, so no track ends on a sector boundary.
        const std::size_t cuts[] = {0, 233337, 421111, 600001};
        for (int i = 0; i < 3; ++i) {
            const std::string path = Path("sine" + std::to_string(i + 1) + ".wav");
            audio::test::WriteFileBytes(path, Sine(cuts[i], cuts[i + 1] - cuts[i]));
            ASSERT_TRUE(writer.AddFile(path));
        }
        // The uncut sine every burned image is compared with.
        whole = Sine(0, 600001);
    }
    clsCDCDWriter writer;
    EventLog events;
    Bytes whole;
};

TEST_F(DiscAtOnce, WithoutPausesTheSineRunsOnUnbrokenAcrossTheTracks) {
    AddSineTracks();
    writer.PauseSectors = 0;
    ASSERT_EQ(writer.Burn("V"), kBurnDone) << writer.FailureReason();

    // One cue sheet, the data from the two seconds before track 1 on, no track closed.
    EXPECT_EQ(proxy->Count(0x5D), 1);
    EXPECT_EQ(proxy->Count(writertest::kCloseTrackSession), 0);
    ASSERT_FALSE(proxy->Writes().empty());
    // The first write is at sector -150, the two seconds before track 1.
    EXPECT_EQ(static_cast<std::int32_t>(proxy->Writes().front().first), -150);
    // A write type of 2 in the MMC write parameters page is session at once.
    EXPECT_EQ(drive->WriteParametersPage()[2] & 0x0F, 2);
    EXPECT_EQ(events.entries.back(), "finished");
    EXPECT_NE(std::find(events.entries.begin(), events.entries.end(), "closing session"), events.entries.end());

    // Tracks start at the sector holding their first sample: 933 348 / 2352 and 1 684 444 / 2352.
    EXPECT_EQ(ReadText(folder / "disc.cue"),
              "FILE \"disc.bin\" BINARY\n"
              "  TRACK 01 AUDIO\n"
              "    INDEX 01 00:00:00\n"
              "  TRACK 02 AUDIO\n"
              "    INDEX 01 00:05:21\n"
              "  TRACK 03 AUDIO\n"
              "    INDEX 01 00:09:41\n");
    Bytes expected = whole;
    // 2400004 bytes need 1021 sectors; without pauses only the last sector gets zeros.
    expected.resize(1021 * 2352, 0);  // only the disc's end is padded
    EXPECT_TRUE(audio::test::ReadFileBytes(Path("disc.bin")) == expected);

    REQUIRE_OUTSIDE_TOOL("bchunk");
    const std::string out =
        testing::CommandOutput("cd '" + folder.string() + "' && bchunk -w disc.bin disc.cue track 2>&1");
    Bytes joined;
    for (const char* name : {"track01.wav", "track02.wav", "track03.wav"}) {
        const Bytes wav = audio::test::ReadFileBytes(Path(name));
        ASSERT_GT(wav.size(), 44u) << out;
        // The 44-byte WAV header is dropped so only the audio is joined.
        joined.insert(joined.end(), wav.begin() + 44, wav.end());
    }
    // Played one after the other, the tracks bchunk cut are the sine with no sample lost or doubled.
    EXPECT_TRUE(joined == expected) << out;
}

TEST_F(DiscAtOnce, CdInfoReadsTheGaplessTrackList) {
    REQUIRE_OUTSIDE_TOOL("cd-info");
    AddSineTracks();
    writer.PauseSectors = 0;
    ASSERT_EQ(writer.Burn("V"), kBurnDone) << writer.FailureReason();
    const std::string out = testing::CommandOutput(
        "cd-info --no-header --no-device-info --no-cddb --no-disc-mode --cue-file '" + Path("disc.cue") + "' 2>&1");
    EXPECT_NE(out.find("CD-ROM Track List (1 - 3)"), std::string::npos) << out;
    // cd-info shows time with the 150-sector offset: 396 + 150 = 546 is 7 × 75 + 21; the lead-out
    // at 1021 shows as 1171, that is 15:46.
    EXPECT_NE(out.find("  2: 00:07:21  000396 audio"), std::string::npos) << out;
    EXPECT_NE(out.find("  3: 00:11:41  000716 audio"), std::string::npos) << out;
    EXPECT_NE(out.find("170: 00:15:46  001021 leadout"), std::string::npos) << out;
}

TEST_F(DiscAtOnce, DecodedTracksGetTheChosenPauseAndShortOnesFourSeconds) {
    // b.wav is 22050 Hz mono, so it must be decoded to CD audio before it can be burned.
    ASSERT_TRUE(writer.AddFile(audio::test::Sox("a.wav", "-n -r 44100 -c 2 -b 16 {out} synth 5 sine 440")));
    ASSERT_TRUE(writer.AddFile(audio::test::Sox("b.wav", "-n -r 22050 -c 1 -b 16 {out} synth 1 sine 660")));
    writer.PauseSectors = 75;
    ASSERT_EQ(writer.Burn("V"), kBurnDone) << writer.FailureReason();
    // 5 s = 375 sectors, a one-second pause, 1 s padded to 4 s.
    EXPECT_EQ(ReadText(folder / "disc.cue"),
              "FILE \"disc.bin\" BINARY\n"
              "  TRACK 01 AUDIO\n"
              "    INDEX 01 00:00:00\n"
              "  TRACK 02 AUDIO\n"
              "    INDEX 00 00:05:00\n"
              "    INDEX 01 00:06:00\n");
    const Bytes bin = audio::test::ReadFileBytes(Path("disc.bin"));
    ASSERT_EQ(bin.size(), (375u + 75 + 300) * 2352);
    // The 75 pause sectors between 375 and 450 are all zero bytes.
    EXPECT_TRUE(std::all_of(bin.begin() + 375 * 2352, bin.begin() + 450 * 2352, [](std::uint8_t b) { return b == 0; }));
    // Track 2's audio begins right at its index 01, sector 450.
    EXPECT_FALSE(
        std::all_of(bin.begin() + 450 * 2352, bin.begin() + 451 * 2352, [](std::uint8_t b) { return b == 0; }));
    // The temporary folder is left empty after the burn.
    EXPECT_TRUE(fs::is_empty(folder / "cache"));
}

TEST_F(DiscAtOnce, ADriveWithoutItBurnsTrackAtOnceAndSaysSo) {
    VirtualDriveOptions options;
    options.sessionAtOnce = false;
    // A virtual drive that refuses session at once, so the writer must fall back to track at once.
    auto tao = std::make_shared<VirtualDrive>(options);
    tao->InsertBlank(false, Path("tao.cue"));
    AttachDrive('T', tao);
    struct Warnings : EventLog {
        void TrackWarning(std::int16_t track, const std::string& text) override { said.emplace_back(track, text); }
        std::vector<std::pair<int, std::string>> said;
    } warnings;
    writer.SetEvents(&warnings);
    AddSineTracks();
    writer.PauseSectors = 0;
    ASSERT_EQ(writer.Burn("T"), kBurnDone) << writer.FailureReason();
    ASSERT_EQ(warnings.said.size(), 1u);
    // The warning is given for track 0, that is for the disc rather than one track.
    EXPECT_EQ(warnings.said[0].first, 0);
    EXPECT_NE(warnings.said[0].second.find("track at once"), std::string::npos);
    ASSERT_EQ(tao->Disc()->Tracks().size(), 3u);
    // The track-at-once disc still has 150 sectors from track 2's pregap start to its start,
    // although PauseSectors is 0.
    EXPECT_EQ(tao->Disc()->Tracks()[1].start - tao->Disc()->Tracks()[1].pregapStart, 150);
}

TEST_F(DiscAtOnce, AFailedWriteLeavesNoImage) {
    AddSineTracks();
    drive->FailWriteAt(500);
    // The virtual drive fails the write at sector 500, and the burn reports a write error.
    EXPECT_EQ(writer.Burn("V"), kBurnWriteError);
    EXPECT_TRUE(drive->WrittenCuePath().empty());
    EXPECT_FALSE(fs::exists(folder / "disc.cue"));
}

TEST_F(DiscAtOnce, CdTextGoesIntoTheLeadInAndTheImagesCueSheet) {
    AddSineTracks();
    writer.CdText = CdTextInfo{"Sine Album", "The Oscillators", {"First", "", "Third"}, {"", "Guest", ""}};
    ASSERT_EQ(writer.Burn("V"), kBurnDone) << writer.FailureReason();
    // The lead-in's sub-channel came first, from the start the disc's ATIP gives, 96 bytes a sector.
    ASSERT_FALSE(proxy->Writes().empty());
    EXPECT_EQ(static_cast<std::int32_t>(proxy->Writes().front().first), -11850);
    // PauseSectors is not set, and the sheet shows 150-sector pauses: track 1 is padded to 397
    // sectors (5:22), track 2's index 01 is at 547 (7:22), and track 2's 319.3 sectors pad to 320,
    // so track 3's index 00 is at 867 (11:42). Empty CD-TEXT strings leave no line.
    EXPECT_EQ(ReadText(folder / "disc.cue"),
              "TITLE \"Sine Album\"\n"
              "PERFORMER \"The Oscillators\"\n"
              "FILE \"disc.bin\" BINARY\n"
              "  TRACK 01 AUDIO\n"
              "    TITLE \"First\"\n"
              "    INDEX 01 00:00:00\n"
              "  TRACK 02 AUDIO\n"
              "    PERFORMER \"Guest\"\n"
              "    INDEX 00 00:05:22\n"
              "    INDEX 01 00:07:22\n"
              "  TRACK 03 AUDIO\n"
              "    TITLE \"Third\"\n"
              "    INDEX 00 00:11:42\n"
              "    INDEX 01 00:13:42\n");

    REQUIRE_OUTSIDE_TOOL("cd-info");
    const std::string out = testing::CommandOutput(
        "cd-info --no-header --no-device-info --no-cddb --no-disc-mode --cue-file '" + Path("disc.cue") + "' 2>&1");
    // cd-info reads the CD-TEXT back from the image's cue sheet.
    EXPECT_NE(out.find("CD-TEXT for Disc:\n\tTITLE: Sine Album\n\tPERFORMER: The Oscillators"), std::string::npos)
        << out;
    EXPECT_NE(out.find("CD-TEXT for Track  2:\n\tPERFORMER: Guest"), std::string::npos) << out;
}

TEST_F(DiscAtOnce, TrackAtOnceLeavesCdTextOutAndSaysSo) {
    struct Warnings : EventLog {
        void TrackWarning(std::int16_t, const std::string& text) override { said.push_back(text); }
        std::vector<std::string> said;
    } warnings;
    writer.SetEvents(&warnings);
    writer.DiscAtOnce = false;
    AddSineTracks();
    writer.CdText.title = "Sine Album";
    ASSERT_EQ(writer.Burn("V"), kBurnDone) << writer.FailureReason();
    // Disc at once is off here, so the title set above is dropped and one disc-wide warning says
    // so.
    EXPECT_EQ(warnings.said,
              std::vector<std::string>{"CD-TEXT is written only with disc at once: this disc gets none."});
    // No TITLE line reaches the image's cue sheet either.
    EXPECT_EQ(ReadText(folder / "disc.cue").find("TITLE"), std::string::npos);
}

// A WAV file of CD audio holding pcm.
Bytes Wav(const Bytes& pcm) {
    // A 44-byte header for 44100 Hz stereo 16-bit PCM whose two size fields are filled in below.
    Bytes w = {'R', 'I', 'F',  'F',  0, 0, 0,    0,    'W',  'A', 'V', 'E', 'f', 'm', 't', ' ', 16,  0,   0, 0, 1, 0,
               2,   0,   0x44, 0xAC, 0, 0, 0x10, 0xB1, 0x02, 0,   4,   0,   16,  0,   'd', 'a', 't', 'a', 0, 0, 0, 0};
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int b = 0; b < 4; ++b) w[at + b] = static_cast<std::uint8_t>(v >> (8 * b));
    };
    // The RIFF size at offset 4 is 36 plus the audio bytes, and the data size at offset 40 is the
    // audio bytes, both little-endian.
    put32(4, static_cast<std::uint32_t>(36 + pcm.size()));
    put32(40, static_cast<std::uint32_t>(pcm.size()));
    w.insert(w.end(), pcm.begin(), pcm.end());
    return w;
}

TEST_F(DiscAtOnce, ACueSheetCutsOneLongFileIntoTracksWithItsPregapAndCdText) {
    audio::test::WriteFileBytes(Path("live.wav"), Wav(Sine(0, 600001)));
    std::string error;
    // Track 2's INDEX 01 at 05:20 is sector 395 and track 3's at 09:40 is sector 715; its PREGAP
    // adds 75 sectors of silence that are not in the file.
    const auto cue = ParseCueInput(
        "TITLE \"Live\"\n"
        "FILE \"live.wav\" WAVE\n"
        "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
        "  TRACK 02 AUDIO\n    TITLE \"Two\"\n    INDEX 00 00:05:00\n    INDEX 01 00:05:20\n"
        "  TRACK 03 AUDIO\n    PREGAP 00:01:00\n    INDEX 01 00:09:40\n",
        folder.string(), error);
    ASSERT_TRUE(cue) << error;
    writer.DiscAtOnce = false;  // the sheet's disc is written at once all the same
    ASSERT_TRUE(writer.LoadCue(*cue, error)) << error;
    // The sheet's three tracks all come from one file.
    EXPECT_EQ(writer.FileCount(), 1);
    EXPECT_EQ(writer.DiscTrackCount(), 3);
    ASSERT_EQ(writer.Burn("V"), kBurnDone) << writer.FailureReason();

    // Track 2 starts at 5:20 (sector 395) right after track 1, which keeps the audio of its
    // index 00; a second of silence (PREGAP) comes before track 3, which starts at 9:40 in the file.
    EXPECT_EQ(ReadText(folder / "disc.cue"),
              "TITLE \"Live\"\n"
              "FILE \"disc.bin\" BINARY\n"
              "  TRACK 01 AUDIO\n"
              "    INDEX 01 00:00:00\n"
              "  TRACK 02 AUDIO\n"
              "    TITLE \"Two\"\n"
              "    INDEX 01 00:05:20\n"
              "  TRACK 03 AUDIO\n"
              "    INDEX 00 00:09:40\n"
              "    INDEX 01 00:10:40\n");
    const Bytes sine = Sine(0, 600001);
    // The first 715 sectors of the file go out unchanged, then 75 zero sectors end at sector 790
    // (10:40), then the rest of the file; 305.4 sectors from 790 are padded to 1096.
    Bytes expected(sine.begin(), sine.begin() + 715 * 2352);
    expected.resize(790 * 2352, 0);
    expected.insert(expected.end(), sine.begin() + 715 * 2352, sine.end());
    expected.resize(1096 * 2352, 0);
    EXPECT_TRUE(audio::test::ReadFileBytes(Path("disc.bin")) == expected);

    // Editing the list afterwards leaves a track per file.
    writer.MoveIndexUp(0);
    // With a single file that leaves one track.
    EXPECT_EQ(writer.DiscTrackCount(), 1);
}

}  // namespace
}  // namespace tavrin
