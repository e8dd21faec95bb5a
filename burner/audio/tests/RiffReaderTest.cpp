#include <gtest/gtest.h>

#include "burner/audio/RiffReader.h"
#include "burner/audio/tests/AudioTestMedia.h"

namespace tavrin::audio {
namespace {
using test::Chunk;
using test::RiffForm;

RiffChunk Find(const std::vector<uint8_t>& bytes, const char* id) {
    return FindWaveSubChunk(MemoryByteSource(bytes.data(), bytes.size()), id);
}

TEST(RiffReader, FindsFirstSubChunkOfWaveFormSkippingOddPaddedChunks) {
    // An odd-sized chunk before "fmt " is followed by a pad byte that the search must skip.
    const auto file = RiffForm("WAVE", {Chunk("junk", {1, 2, 3}), Chunk("fmt ", std::vector<uint8_t>(16, 7)),
                                        Chunk("data", {9, 9, 9, 9}), Chunk("data", {5})});
    const RiffChunk fmt = Find(file, "fmt ");
    EXPECT_EQ(fmt.offset, 12u + 8 + 4 + 8);
    EXPECT_EQ(fmt.size, 16u);
    const RiffChunk data = Find(file, "data");
    EXPECT_EQ(data.offset, fmt.offset + 16 + 8);
    EXPECT_EQ(data.size, 4u);  // the first "data" chunk, not the second
}

TEST(RiffReader, SkipsTopLevelChunksBeforeTheWaveForm) {
    auto file = RiffForm("AVI ", {Chunk("data", {1, 2})});
    const auto wave = RiffForm("WAVE", {Chunk("data", {3, 4})});
    file.insert(file.end(), wave.begin(), wave.end());
    EXPECT_EQ(Find(file, "data").offset, 22u + 12 + 8);
}

TEST(RiffReader, FindsNothingOutsideAWaveForm) {
    EXPECT_FALSE(Find(RiffForm("AVI ", {Chunk("data", {1})}), "data").found());
    EXPECT_FALSE(Find(RiffForm("WAVE", {Chunk("fmt ", std::vector<uint8_t>(16))}), "data").found());
    EXPECT_FALSE(Find({}, "data").found());
    const std::vector<uint8_t> headerOnly = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'};
    EXPECT_FALSE(Find(headerOnly, "data").found());
}

TEST(RiffReader, ChunkBeyondTheFormsDeclaredEndIsNotFound) {
    auto file = RiffForm("WAVE", {Chunk("fmt ", std::vector<uint8_t>(16))});
    const auto trailing = Chunk("data", {1, 2});
    file.insert(file.end(), trailing.begin(), trailing.end());
    EXPECT_FALSE(Find(file, "data").found());
    // A streamed file whose RIFF size was never filled in is bounded by the file's end only.
    file[4] = file[5] = file[6] = file[7] = 0;
    EXPECT_TRUE(Find(file, "data").found());
}

}  // namespace
}  // namespace tavrin::audio
