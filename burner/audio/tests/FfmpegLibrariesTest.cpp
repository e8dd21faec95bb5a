#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "burner/audio/FfmpegLibraries.h"

namespace tavrin::audio {
namespace {

using ::testing::HasSubstr;

// Loaded to the end of the test program, as the process's own FFmpeg is: unloading strands what
// the libraries allocated while they loaded (LeakSanitizer reports it).
const FfmpegLibraries& LoadedForGood(const FfmpegLibraryNames& names) {
    static auto* const kept = new std::vector<std::unique_ptr<FfmpegLibraries>>;
    return *kept->emplace_back(std::make_unique<FfmpegLibraries>(names));
}

TEST(FfmpegLibraries, TheInstalledLibrariesGiveACompleteTable) {
    const FfmpegLibraries& libraries = LoadedForGood(FfmpegLibraryNames::FromHeaders());
    ASSERT_NE(libraries.Api(), nullptr) << libraries.Failure();
    EXPECT_EQ(libraries.Failure(), "");
    EXPECT_EQ(libraries.Api()->av_get_bytes_per_sample(AV_SAMPLE_FMT_S16), 2);
    EXPECT_NE(libraries.Api()->avcodec_find_decoder(AV_CODEC_ID_MP3), nullptr);
}

// What fails is named: the dynamic loader's own message, or the export a library lacks.
TEST(FfmpegLibraries, AnUnusableLibraryLeavesNoTableAndSaysWhy) {
    const FfmpegLibraryNames installed = FfmpegLibraryNames::FromHeaders();
    struct Case {
        const char* name;
        FfmpegLibraryNames names;
        std::string failure;
    };
    FfmpegLibraryNames absent = installed, foreign = installed;
    absent.avcodec = "libavcodec-tavrin-absent.so.1";
    foreign.swresample = "libsndfile.so.1";  // loads, but is not libswresample
    const Case cases[] = {
        {"absent", absent, "libavcodec-tavrin-absent.so.1: cannot open shared object file"},
        {"foreign", foreign, "libsndfile.so.1 has no export swr_alloc_set_opts2"},
    };
    for (const Case& c : cases) {
        const FfmpegLibraries& libraries = LoadedForGood(c.names);
        EXPECT_EQ(libraries.Api(), nullptr) << c.name;
        EXPECT_THAT(libraries.Failure(), HasSubstr(c.failure)) << c.name;
    }
}

}  // namespace
}  // namespace tavrin::audio
