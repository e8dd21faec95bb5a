// A program that links libtavrin.so has none of FFmpeg's libraries in it until a source needs
// them: a burn of CD-audio WAV files never loads them, opening an MP3 does, and the MP3 then
// decodes exactly as FFmpeg itself decodes it.
#include <gtest/gtest.h>
#include <link.h>

#include <algorithm>
#include <string>
#include <vector>

#include "burner/audio/SourceSelection.h"
#include "burner/audio/tests/TestMediaFiles.h"
#include "burner/control/tests/ControlTestSupport.h"

namespace tavrin {
namespace {

// File names of FFmpeg's libraries (libav*, libsw*) mapped into this process.
std::vector<std::string> FfmpegLibrariesInProcess() {
    std::vector<std::string> found;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            const std::string path = info->dlpi_name ? info->dlpi_name : "";
            const std::string file = path.substr(path.find_last_of('/') + 1);
            if (file.rfind("libav", 0) == 0 || file.rfind("libsw", 0) == 0)
                static_cast<std::vector<std::string>*>(data)->push_back(file);
            return 0;
        },
        &found);
    return found;
}

// Once loaded, FFmpeg stays: a test that runs after the MP3 test in the same process (not the
// case under CTest, which runs each test alone) can no longer see the start-up state.
bool mp3OpenedInThisProcess = false;

class FfmpegOnDemand : public controltest::ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        if (mp3OpenedInThisProcess) GTEST_SKIP() << "an earlier test in this process loaded FFmpeg";
    }
};

TEST_F(FfmpegOnDemand, ABurnOfCdAudioWavFilesLoadsNoFfmpegLibrary) {
    EXPECT_EQ(FfmpegLibrariesInProcess(), std::vector<std::string>{}) << "before the burn";
    ASSERT_EQ(burner.Init(), std::nullopt);
    // 16-bit samples go to the disc as they are; 24-bit ones are narrowed without FFmpeg.
    ASSERT_TRUE(burner.AddFile(audio::test::Sox("lazy-16.wav", "-n -r 44100 -c 2 -b 16 {out} synth 1 sine 440")));
    ASSERT_TRUE(burner.AddFile(audio::test::Sox("lazy-24.wav", "-n -r 44100 -c 2 -b 24 {out} synth 1 sine 523")));
    EXPECT_EQ(burner.Burn("V", 65535), 0);
    EXPECT_TRUE(listener.Errors().empty());
    EXPECT_EQ(listener.Names().back(), "Finished");
    ASSERT_EQ(drive->Disc()->Tracks().size(), 2u);
    EXPECT_EQ(FfmpegLibrariesInProcess(), std::vector<std::string>{}) << "after the burn";
}

TEST_F(FfmpegOnDemand, OpeningAnMp3LoadsFfmpegAndItDecodesAsFfmpegDoes) {
    const std::string mp3 = audio::test::Ffmpeg("lazy.mp3",
                                                "-f lavfi -i sine=frequency=440:duration=1.3:sample_rate=44100 -ac 2 "
                                                "-c:a libmp3lame -b:a 128k");
    audio::cAudioSources sources;
    audio::cSoundSTRM* source = sources.ForFile(mp3);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(FfmpegLibrariesInProcess(), std::vector<std::string>{}) << "before the MP3 is opened";

    mp3OpenedInThisProcess = true;
    ASSERT_EQ(source->OpenSource(mp3), 0);
    const std::vector<std::string> loaded = FfmpegLibrariesInProcess();
    for (const char* library : {"libavformat.so.", "libavcodec.so.", "libswresample.so.", "libavutil.so."}) {
        const auto named = [&](const std::string& file) { return file.rfind(library, 0) == 0; };
        EXPECT_TRUE(std::any_of(loaded.begin(), loaded.end(), named)) << library;
    }

    std::vector<uint8_t> bytes, buffer(8192);
    for (int32_t rc = 0; rc == 0;) {
        uint32_t got = 0;
        rc = source->Read(buffer.data(), static_cast<uint32_t>(buffer.size()), got);
        bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + got);
    }
    const std::vector<int16_t> ours = audio::test::AsS16(bytes);
    const std::vector<int16_t> reference = audio::test::FfmpegS16(mp3);
    EXPECT_EQ(ours.size(), reference.size());
    EXPECT_EQ(audio::test::MaxAbsDifference(ours, reference), 0);
    source->CloseSource();
}

}  // namespace
}  // namespace tavrin
