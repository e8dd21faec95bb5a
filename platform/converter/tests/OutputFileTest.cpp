// The output file's temporary: one of its own for every job, renamed over the destination only
// when complete.
#include "platform/converter/OutputFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/converter/tests/MediaFixtures.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

namespace quorvex {
namespace {

namespace fs = std::filesystem;

constexpr int kRate = 8000;

// A WAV writer of one 8-bit channel, up to its header.
std::unique_ptr<OutputFile> StartWav(const std::string& path) {
    auto file = std::make_unique<OutputFile>();
    EXPECT_GE(file->Create(path, "wav"), 0);
    AVStream* stream = avformat_new_stream(file->Context(), nullptr);
    stream->codecpar->codec_type = AVMEDIA_TYPE_AUDIO;
    stream->codecpar->codec_id = AV_CODEC_ID_PCM_U8;
    stream->codecpar->sample_rate = kRate;
    av_channel_layout_default(&stream->codecpar->ch_layout, 1);
    stream->time_base = {1, kRate};
    EXPECT_EQ(file->Open(), 0);
    EXPECT_GE(file->WriteHeader(), 0);
    return file;
}

void WriteSamples(OutputFile& file, int count, char fill, int64_t at) {
    AVPacket* packet = av_packet_alloc();
    ASSERT_EQ(av_new_packet(packet, count), 0);
    std::fill(packet->data, packet->data + count, fill);
    packet->pts = packet->dts = at;
    packet->duration = count;
    EXPECT_EQ(file.Write(packet, {1, kRate}), 0);
    av_packet_free(&packet);
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(OutputFile, TwoWritersOfOneNameEachMakeAWholeFileAndTheLastOneStays) {
    const std::string dir = testing::OutputPath("two-writers");
    fs::create_directories(dir);
    const std::string out = dir + "/clip.wav";
    // A file of the user's that happens to have the name the temporary once had.
    std::ofstream(out + ".part") << "mine";

    auto first = StartWav(out);
    auto second = StartWav(out);
    for (int i = 0; i < 4; ++i) {
        WriteSamples(*first, 1000, 'a', i * 1000);
        WriteSamples(*second, 500, 'b', i * 500);
    }
    EXPECT_EQ(first->Finish(false), 0);
    const std::string firstFile = ReadAll(out);
    EXPECT_EQ(second->Finish(false), 0);
    const std::string secondFile = ReadAll(out);

    // Each rename put a whole file of one writer in place, never a mixture.
    ASSERT_EQ(firstFile.size(), secondFile.size() + 2000);
    const size_t header = secondFile.size() - 2000;
    EXPECT_EQ(firstFile.substr(header), std::string(4000, 'a'));
    EXPECT_EQ(secondFile.substr(header), std::string(2000, 'b'));
    EXPECT_EQ(ReadAll(out + ".part"), "mine");
    first.reset();
    second.reset();
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

// A temporary left by a killed process is removed when the next job writes that output; the
// temporary of a job still writing, and files that only look alike, stay.
TEST(OutputFile, TheNextJobRemovesTemporariesOfDeadProcessesOnly) {
    const std::string dir = testing::OutputPath("dead-parts");
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string out = dir + "/clip.wav";
    std::ofstream(out + ".k1ll3d00.part") << "left by kill -9";
    for (const char* mine : {"/clip.wav.part", "/clip.wav.ABCDEFGH.part", "/other.wav.k1ll3d00.part"})
        std::ofstream(dir + mine) << "mine";
    auto writing = StartWav(out);  // the first job: the dead temporary goes
    EXPECT_FALSE(fs::exists(out + ".k1ll3d00.part"));
    auto second = StartWav(out);  // the second: the first job's temporary is alive and stays
    WriteSamples(*writing, 1000, 'a', 0);
    EXPECT_EQ(writing->Finish(false), 0);  // its temporary was still there to publish
    EXPECT_EQ(second->Finish(false), 0);
    for (const char* mine : {"/clip.wav.part", "/clip.wav.ABCDEFGH.part", "/other.wav.k1ll3d00.part"})
        EXPECT_EQ(ReadAll(dir + mine), "mine") << mine;
    writing.reset();
    second.reset();
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 4);
}

// An output whose name uses all 255 bytes a name may have gets a temporary within that limit
// (its name cut between characters), is published under its whole name, and a dead temporary
// of it is still recognised and removed.
TEST(OutputFile, OutputsOfTheLongestNamesGetTemporariesThatFit) {
    const std::string dir = testing::OutputPath("longest-names");
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string wide;
    while (wide.size() + 2 <= 251) wide += "\xC3\xA9";  // é, two bytes: 250 of them
    for (const std::string& stem : {std::string(251, 'a'), wide + "b", std::string("\xff\xfe")}) {
        const std::string name = stem + ".wav";
        SCOPED_TRACE(name.size());
        const std::string out = dir + "/" + name;
        const std::string dead = PartFilePath(out, "k1ll3d00");
        std::ofstream(dead) << "left by kill -9";
        ASSERT_TRUE(fs::exists(dead));
        const std::string deadName = fs::path(dead).filename().string();
        EXPECT_LE(deadName.size(), 255u);
        EXPECT_EQ(deadName.substr(deadName.size() - 14), ".k1ll3d00.part");
        auto file = StartWav(out);
        EXPECT_FALSE(fs::exists(dead));
        WriteSamples(*file, 1000, 'a', 0);
        EXPECT_EQ(file->Finish(false), 0);
        file.reset();
        EXPECT_GT(fs::file_size(out), 1000u);
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
        fs::remove(out);
    }
    // A cut never splits a character: the stem of the wide name ends after a whole "é".
    const std::string cut = PartFileStem(wide + "b.wav");
    EXPECT_EQ(cut.size() % 2, 0u);
    EXPECT_EQ(cut, wide.substr(0, cut.size()));
}

TEST(OutputFile, AFailedRenameIsReportedAndLeavesNoTemporary) {
    const std::string dir = testing::OutputPath("rename-fails");
    // A folder in the way of the output's name.
    fs::create_directories(dir + "/clip.wav/inside");
    auto file = StartWav(dir + "/clip.wav");
    WriteSamples(*file, 1000, 'a', 0);
    EXPECT_LT(file->Finish(false), 0);
    file.reset();
    EXPECT_TRUE(fs::is_directory(dir + "/clip.wav/inside"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace quorvex
