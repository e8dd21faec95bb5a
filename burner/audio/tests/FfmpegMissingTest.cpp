// A system whose FFmpeg cannot be used: this program runs with a libavformat that exports
// nothing first in its library path. Only what needs FFmpeg fails, each user of it the way it
// already fails for a file it cannot read or decode; a burn is refused before its first write,
// naming the missing export, and a burn of CD-audio WAV files goes on as ever.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "burner/audio/DecAPE.h"
#include "burner/audio/DecWAV.h"
#include "burner/audio/DecWMAMP3.h"
#include "burner/audio/EncWAV.h"
#include "burner/audio/FfmpegLibraries.h"
#include "burner/audio/cPCM.h"
#include "burner/audio/tests/TestMediaFiles.h"
#include "burner/control/tests/ControlTestSupport.h"

namespace tavrin {
namespace {

using ::testing::StartsWith;

// Made by the ffmpeg program, which must not meet the broken library either.
std::string Made(const std::string& name, const std::string& args) {
    return audio::test::Generated(
        name, "env -u LD_LIBRARY_PATH ffmpeg -nostdin -v error -y -f lavfi -i sine=frequency=440:duration=1 " + args +
                  " {out}");
}
std::string Mp3() { return Made("unbound.mp3", "-ac 2 -c:a libmp3lame"); }
std::string AdpcmWav() { return Made("unbound-adpcm.wav", "-ac 2 -c:a adpcm_ima_wav"); }
std::string MonoWav22k() { return Made("unbound-22k.wav", "-ar 22050 -ac 1 -c:a pcm_s16le"); }
std::string CdWav() { return Made("unbound-cd.wav", "-ar 44100 -ac 2 -c:a pcm_s16le"); }

TEST(FfmpegMissing, EachUserFailsAsForAFileItCannotDecodeAndTheReasonNamesTheExport) {
    EXPECT_EQ(audio::Ffmpeg(), nullptr);
    const std::string avformat = audio::FfmpegLibraryNames::FromHeaders().avformat;
    EXPECT_THAT(audio::FfmpegFailure(), StartsWith(avformat + " has no export "));

    audio::DecWMAMP3 mp3;
    EXPECT_EQ(mp3.OpenSource(Mp3()), 1) << "cannot open the file";
    audio::DecAPE ape;
    EXPECT_EQ(ape.OpenSource(audio::test::DataFile("stereo44_16.ape")), 1) << "cannot open the file";

    audio::DecWAV adpcm;
    ASSERT_EQ(adpcm.OpenSource(AdpcmWav()), 0) << "the WAV reader itself needs no FFmpeg";
    audio::cPCM converter;
    EXPECT_FALSE(converter.InitConversion(adpcm, nullptr, true)) << "an encoding nothing decodes";

    audio::EncWAV encoder;
    encoder.SetFormatX(44100, 2, 16);
    encoder.WriteWAVHeader(false);
    uint32_t block = 0;
    EXPECT_EQ(encoder.Init(audio::test::ScratchPath("22k.raw"), 22050, 1, 16, block), 4)
        << "conversion cannot be set up";
    EXPECT_EQ(encoder.Init(audio::test::ScratchPath("cd.raw"), 44100, 2, 16, block), 0)
        << "CD audio needs no conversion";
    EXPECT_EQ(encoder.DeInit(), 0);
}

using FfmpegMissingBurn = controltest::ControlTest;

TEST_F(FfmpegMissingBurn, IsRefusedBeforeAnyWriteOnlyForTracksThatNeedFfmpeg) {
    const std::string why = " (FFmpeg cannot be used: " + audio::FfmpegFailure() + ")";
    const struct {
        std::string track;
        std::string refusal;
    } cases[] = {
        {Mp3(), "not a sound file this burner can open"},
        {AdpcmWav(), "its encoding cannot be decoded"},
        {MonoWav22k(), "its audio cannot be converted to CD audio"},
    };
    for (const auto& c : cases) {
        burner.ClearTracks();
        listener.events.clear();
        ASSERT_EQ(burner.Init(), std::nullopt);
        ASSERT_TRUE(burner.AddFile(CdWav()));
        ASSERT_TRUE(burner.AddFile(c.track));
        EXPECT_EQ(burner.Burn("V", 65535), 0);
        EXPECT_EQ(listener.Errors(), (std::vector<std::pair<int, std::string>>{
                                         {2, "Could not access a file. " + c.track + ": " + c.refusal + why}}));
        EXPECT_EQ(drive->CommandCount(0x2A), 0) << c.track;
    }

    burner.ClearTracks();
    listener.events.clear();
    ASSERT_TRUE(burner.AddFile(CdWav()));
    ASSERT_TRUE(burner.AddFile(CdWav()));
    EXPECT_EQ(burner.Burn("V", 65535), 0);
    EXPECT_TRUE(listener.Errors().empty());
    EXPECT_EQ(listener.Names().back(), "Finished");
    EXPECT_EQ(drive->Disc()->Tracks().size(), 2u);
}

}  // namespace
}  // namespace tavrin
