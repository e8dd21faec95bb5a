// Burning a list of tracks in different formats through the C interface to a virtual writer,
// then reading the BIN/CUE image back: one audio track per file with the two-second pauses,
// samples as FFmpeg decodes and resamples the sources, and an image that cd-info and bchunk read.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "burner/audio/tests/AudioTestMedia.h"
#include "burner/control/tavrin.h"
#include "burner/control/tests/ControlTestSupport.h"
#include "burner/control/tests/DiscAtOnceFromC.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

using testing::CommandOutput;

// Duration is passed as text so fractions survive: Sine(523, 22050, 1, "1.5") gives "-f lavfi -i
// sine=frequency=523:duration=1.5:sample_rate=22050 -ac 1".
std::string Sine(int frequency, int rate, int channels, const char* seconds = "2") {
    return "-f lavfi -i sine=frequency=" + std::to_string(frequency) + ":duration=" + seconds +
           ":sample_rate=" + std::to_string(rate) + " -ac " + std::to_string(channels);
}

struct Source {
    const char* name;
    std::string args;
    int tolerance;  // largest sample difference from FFmpeg's own decoding and resampling
    // Selects the pan filter in ReferenceOptions instead of FFmpeg's default upmix.
    bool mono = false;
};

// FFmpeg's conversion to CD audio. Mono goes to both sides at full level (FFmpeg's default
// upmix lowers it by 3 dB).
std::string ReferenceOptions(const Source& s) {
    return s.mono ? "-af 'pan=stereo|c0=c0|c1=c0' -ar 44100" : "-ar 44100 -ac 2";
}

// Different tones, so that a track in the wrong place shows.
std::vector<Source> Sources() {
    // Track i is checked against entry i, so the order here is the expected track order. The 44.1
    // kHz 16-bit WAV has tolerance 0, so its samples must come out exactly as FFmpeg decodes them.
    return {
        {"e2e-44k.wav", Sine(440, 44100, 2) + " -c:a pcm_s16le", 0},
        {"e2e-22k-mono.wav", Sine(523, 22050, 1, "1.5") + " -c:a pcm_s16le", 2, true},
        {"e2e.mp3", Sine(659, 44100, 2) + " -c:a libmp3lame -b:a 128k", 1},
        {"e2e-48k.ogg", Sine(784, 48000, 2) + " -c:a libvorbis", 3},
        {"e2e-24bit.aiff", Sine(880, 44100, 2) + " -c:a pcm_s24be", 1},
        {"e2e-8k.au", Sine(988, 8000, 1, "1.3") + " -c:a pcm_mulaw", 2, true},
    };
}

struct EventCounts {
    int progress = 0, finished = 0, closingTracks = 0;
    std::vector<std::string> errors;
};

// The C event callback: user is the EventCounts given at registration, and a null text is recorded
// as an empty string.
void CountEvent(void* user, int event, int32_t, int32_t, const char* text) {
    auto& counts = *static_cast<EventCounts*>(user);
    if (event == TAVRIN_EVENT_BURN_PROGRESS) ++counts.progress;
    if (event == TAVRIN_EVENT_FINISHED) ++counts.finished;
    if (event == TAVRIN_EVENT_CLOSING_TRACK) ++counts.closingTracks;
    if (event == TAVRIN_EVENT_ERROR) counts.errors.push_back(text ? text : "");
}

class EndToEnd : public controltest::ControlTest {
protected:
    void BurnAll() {
        tavrin_burner* b = tavrin_burner_create();
        ASSERT_NE(b, nullptr);
        // The callback is set before init, so events from every later call are counted.
        tavrin_burner_set_event_callback(b, CountEvent, &counts);
        ASSERT_EQ(tavrin_burner_init(b), 0);
        for (const Source& s : Sources()) {
            paths.push_back(audio::test::Ffmpeg(s.name, s.args));
            // add_file returns 1 for each file it accepts.
            ASSERT_EQ(tavrin_burner_add_file(b, paths.back().c_str()), 1) << s.name;
        }
        char text[64];
        ASSERT_EQ(tavrin_burner_is_legal_media(b, "V", text, sizeof text), 0);
        EXPECT_EQ(tavrin_burner_burn(b, "V", 7056), 0);
        tavrin_burner_destroy(b);
        // The streamed message is evaluated only on failure, so front() is never read from an
        // empty list.
        ASSERT_TRUE(counts.errors.empty()) << counts.errors.front();
        ASSERT_EQ(counts.finished, 1);
    }
    std::vector<std::string> paths;
    EventCounts counts;
};

TEST_F(EndToEnd, EveryFormatBecomesATrackWithFfmpegsSamples) {
    BurnAll();
    const auto& tracks = drive->Disc()->Tracks();
    const std::vector<Source> sources = Sources();
    ASSERT_EQ(tracks.size(), sources.size());
    EXPECT_EQ(counts.closingTracks, 6);
    const std::vector<std::uint8_t> bin = audio::test::ReadFileBytes(Path("disc.bin"));
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const Source& source = sources[i];
        const int pause = i == 0 ? 0 : 150;  // the first track's pause is before the first address
        // 150 sectors is two seconds at 75 sectors per second.
        EXPECT_EQ(tracks[i].start - tracks[i].pregapStart, pause) << source.name;
        const std::vector<std::int16_t> reference = audio::test::FfmpegS16(paths[i], ReferenceOptions(source));
        const std::size_t referenceBytes = reference.size() * 2;
        // Tracks under four seconds are padded to four seconds (300 sectors) of silence.
        EXPECT_EQ(tracks[i].length,
                  std::max<std::int32_t>(300, static_cast<std::int32_t>((referenceBytes + 2351) / 2352)))
            << source.name;
        // The track's start address times 2352 is used as its byte offset in disc.bin.
        const std::size_t from = std::size_t(tracks[i].start) * 2352;
        ASSERT_LE(from + std::size_t(tracks[i].length) * 2352, bin.size());
        // Only the reference's own length is compared; the padding after it is not.
        const std::vector<std::uint8_t> trackBytes(bin.begin() + static_cast<std::ptrdiff_t>(from),
                                                   bin.begin() + static_cast<std::ptrdiff_t>(from + referenceBytes));
        EXPECT_LE(audio::test::MaxAbsDifference(audio::test::AsS16(trackBytes), reference), source.tolerance)
            << source.name;
    }
    // The pause before each later track is silence.
    const std::size_t pause = std::size_t(tracks[1].pregapStart) * 2352;
    // This checks the pause before the second track: 150 sectors from its pregapStart.
    EXPECT_TRUE(std::all_of(bin.begin() + static_cast<std::ptrdiff_t>(pause),
                            bin.begin() + static_cast<std::ptrdiff_t>(pause + 150 * 2352),
                            [](auto b) { return b == 0; }));
}

TEST_F(EndToEnd, CdInfoAndBchunkReadTheImage) {
    BurnAll();
    // All six tracks must be listed with a leadout, and "data" must appear nowhere in the output,
    // since every track is audio.
    const std::string info = CommandOutput(
        "cd-info --no-header --no-device-info --no-cddb --no-disc-mode --cue-file '" + Path("disc.cue") + "' 2>&1");
    EXPECT_NE(info.find("CD-ROM Track List (1 - 6)"), std::string::npos) << info;
    EXPECT_NE(info.find("leadout"), std::string::npos) << info;
    EXPECT_EQ(info.find("data"), std::string::npos) << info;

    // bchunk -w writes trackNN.wav files; each must be a 44-byte WAV header plus the track's
    // length in 2352-byte sectors.
    const std::string split = CommandOutput("cd '" + folder.string() + "' && bchunk -w disc.bin disc.cue track 2>&1");
    const auto& tracks = drive->Disc()->Tracks();
    for (int t = 1; t <= 6; ++t) {
        const fs::path wav = folder / ("track0" + std::to_string(t) + ".wav");
        ASSERT_TRUE(fs::exists(wav)) << split;
        const std::size_t sectors = std::size_t(tracks[t - 1].length);
        EXPECT_EQ(fs::file_size(wav), 44 + sectors * 2352) << split;
    }
}

TEST_F(EndToEnd, TextCallsCopyAndReportLengthsAndFailures) {
    tavrin_burner* b = tavrin_burner_create();
    ASSERT_EQ(tavrin_burner_init(b), 0);
    ASSERT_EQ(tavrin_burner_add_file(b, "/music/a long name.wav"), 1);
    char small[8];
    // The full length, 22, is returned while only size-1 characters and a terminator are copied;
    // an index past the list gives -1.
    EXPECT_EQ(tavrin_burner_get_tracks_x_val(b, 0, small, sizeof small), 22);
    EXPECT_STREQ(small, "/music/");
    EXPECT_EQ(tavrin_burner_get_tracks_x_val(b, 1, small, sizeof small), -1);
    EXPECT_EQ(tavrin_burner_get_cds_x(b), 1);
    char entry[64];
    ASSERT_GT(tavrin_burner_get_cds_x_val(b, 1, entry, sizeof entry), 3);
    // Drive entries are numbered from 1 and begin with the letter and ": ".
    EXPECT_EQ(std::string(entry).substr(0, 3), "V: ");
    EXPECT_EQ(tavrin_burner_get_speeds_x_val(b, 1, entry, sizeof entry), -1);  // none asked for yet
    EXPECT_GT(tavrin_burner_get_speeds_x(b, "V"), 0);
    EXPECT_EQ(tavrin_burner_get_speeds_x_val(b, 1, entry, sizeof entry), 4);
    EXPECT_STREQ(entry, "7056");
    EXPECT_EQ(tavrin_burner_remove_track(b, 3), 9);
    EXPECT_STREQ(tavrin_burn_result_message(7), "Disk isn't empty.");
    EXPECT_STREQ(tavrin_burn_result_message(10), "");
    tavrin_burner_destroy(b);
    EXPECT_EQ(tavrin_burner_track_count(nullptr), 0);
}

TEST_F(EndToEnd, AHostInCBurnsDiscAtOnceWithTheChosenPauseAndCdText) {
    const std::string a = audio::test::Sox("c-a.wav", "-n -r 44100 -c 2 -b 16 {out} synth 4.5 sine 440");
    const std::string b = audio::test::Sox("c-b.wav", "-n -r 44100 -c 2 -b 16 {out} synth 4 sine 660");
    const char* files[] = {a.c_str(), b.c_str()};
    std::int32_t set = 1;
    // The first burn asks for a 2001 ms pause.
    EXPECT_EQ(BurnDiscAtOnceFromC("V", files, 2, 2001, "Line\nbreak", "Who", &set), 0);
    EXPECT_EQ(set, -1);  // refused: the burn above ran track at once
    // The low nibble of write parameters byte 2 is the write type; 1 is track at once.
    EXPECT_EQ(drive->WriteParametersPage()[2] & 0x0F, 1);
    std::ifstream first(Path("disc.cue"));
    const std::string tao((std::istreambuf_iterator<char>(first)), {});
    // With CD-TEXT refused, the cue has no TITLE.
    EXPECT_EQ(tao.find("TITLE"), std::string::npos) << tao;

    // A fresh blank disc with its own cue, so the second burn is read separately.
    drive->InsertBlank(false, Path("dao.cue"));
    EXPECT_EQ(BurnDiscAtOnceFromC("V", files, 2, 500, "From C", "Who", &set), 0);
    EXPECT_EQ(set, 0);
    std::ifstream in(Path("dao.cue"));
    const std::string cue((std::istreambuf_iterator<char>(in)), {});
    // 4.5 s end in sector 337: its second half is padded, then the pause, half a second to the
    // nearest sector (37.5 sectors: 38).
    EXPECT_NE(cue.find("    INDEX 00 00:04:38\n    INDEX 01 00:05:01\n"), std::string::npos) << cue;
    // rfind at position 0 succeeds only when the cue starts with this line.
    EXPECT_EQ(cue.rfind("TITLE \"From C\"\n", 0), 0u) << cue;
    EXPECT_NE(cue.find("  TRACK 02 AUDIO\n    PERFORMER \"Who\"\n"), std::string::npos) << cue;
}

}  // namespace
}  // namespace tavrin
