/*
 * Tests APE decoding and APE tag parsing. The parameterized cases open each fixture with DecAPE
 * and check its reported format and duration. Each case then reads the file to the end and
 * compares an MD5 of the samples, widened to 16 bits for 8-bit files, with the expected digest.
 * The tag tests use the tagged fixture through DecAPE, and ReadApeTag alone on byte images from
 * ApeTagBytes, whose footer size and item count can be skewed.
 */
#include <gtest/gtest.h>

#include "burner/audio/ApeTag.h"
#include "burner/audio/DecAPE.h"
#include "burner/audio/tests/AudioTestMedia.h"

namespace tavrin::audio {
namespace {

struct ApeFixture {
    const char* file;
    uint32_t rate;
    uint16_t channels;
    uint16_t bits;
    uint32_t durationMs;
    const char* md5;  // of the decoded samples as 16-bit
};
// Names each case by its file in gtest's output.
void PrintTo(const ApeFixture& f, std::ostream* os) { *os << f.file; }

class DecAPEFixtures : public ::testing::TestWithParam<ApeFixture> {};

TEST_P(DecAPEFixtures, DeliversTheFilesOwnSamplesInItsOwnWidth) {
    const ApeFixture& f = GetParam();
    DecAPE ape;
    ASSERT_EQ(ape.OpenSource(test::DataFile(f.file)), 0);
    EXPECT_EQ(ape.SampleRate(), f.rate);
    EXPECT_EQ(ape.Channels(), f.channels);
    EXPECT_EQ(ape.BitsPerSample(), f.bits);
    // Block align is whole bytes per sample times channels: 16-bit stereo gives 4 and 8-bit mono
    // gives 1.
    EXPECT_EQ(ape.WFXPointer()->nBlockAlign, f.bits / 8 * f.channels);
    EXPECT_EQ(ape.Duration(), f.durationMs);
    // The source does not ask for 16 bits, so 8-bit files are delivered 8-bit.
    EXPECT_FALSE(ape.Force16Bit());
    EXPECT_GT(ape.Bitrate(), 0u);
    // 5000-byte reads, so each file spans several Read calls.
    auto samples = test::ReadAll(ape, 5000);
    EXPECT_TRUE(ape.EndOfStream());
    // The digests are of 16-bit samples: the unsigned 8-bit sample s becomes (s - 128) * 256 as a
    // little-endian int16, so 0x80 gives 0 and 0xFF gives 32512 (0x7F00).
    if (f.bits == 8) {
        std::vector<uint8_t> widened;
        for (uint8_t s : samples) {
            const int16_t wide = static_cast<int16_t>((s - 128) * 256);
            widened.push_back(static_cast<uint8_t>(wide));
            widened.push_back(static_cast<uint8_t>(wide >> 8));
        }
        samples = widened;
    }
    EXPECT_EQ(test::Md5Hex(samples), f.md5);
}

// The tagged file must decode to the untagged file's digest, so no tag byte may reach the samples.
// Test names are the file names up to their first dot.
INSTANTIATE_TEST_SUITE_P(
    Files, DecAPEFixtures,
    ::testing::Values(ApeFixture{"stereo44_16.ape", 44100, 2, 16, 3000, "e23e19347f1d4242a9879ad628688a8c"},
                      ApeFixture{"mono22_16.ape", 22050, 1, 16, 2500, "5fd725e6af4a3568ff9ba6fa8cf072d5"},
                      ApeFixture{"mono44_8.ape", 44100, 1, 8, 1500, "bd7523113a4915bcb8d29d7753465741"},
                      ApeFixture{"stereo44_16_tagged.ape", 44100, 2, 16, 3000, "e23e19347f1d4242a9879ad628688a8c"}),
    [](const auto& info) { return std::string(info.param.file).substr(0, std::string(info.param.file).find('.')); });

TEST(DecAPE, ReadsTheApeTagAndNothingWithoutOne) {
    DecAPE ape;
    ASSERT_EQ(ape.OpenSource(test::DataFile("stereo44_16_tagged.ape")), 0);
    std::vector<std::string> tags;
    for (const StrmTag& t : ape.Tags()) tags.push_back(t.TagName() + "=" + t.TagValue());
    EXPECT_EQ(tags,
              (std::vector<std::string>{"Title=Test Tone", "Artist=Quorvex Fixtures", "Album=Generated", "Year=2026"}));
    // Opening a second file on the same source must leave none of the first file's tags.
    ASSERT_EQ(ape.OpenSource(test::DataFile("stereo44_16.ape")), 0);
    EXPECT_EQ(ape.Tags().TagCount(), 0u);
    // A missing file is refused with 1.
    EXPECT_EQ(ape.OpenSource(test::ScratchPath("missing.ape")), 1);
}

// Builds 100 filler bytes, then the items, then the footer. Each item is its value length, zero
// flags, the key, a zero byte and the value. The footer is "APETAGEX", version 2000, tag size
// (body plus 32, shifted by sizeDelta), item count (plus extraCount) and zero flags, all
// little-endian and zero-padded to 32 bytes.
std::vector<uint8_t> ApeTagBytes(const std::vector<std::pair<std::string, std::string>>& items, int32_t sizeDelta = 0,
                                 uint32_t extraCount = 0) {
    std::vector<uint8_t> body;
    auto put32 = [](std::vector<uint8_t>& out, uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    for (const auto& [key, value] : items) {
        put32(body, static_cast<uint32_t>(value.size()));
        put32(body, 0);
        body.insert(body.end(), key.begin(), key.end());
        body.push_back(0);
        body.insert(body.end(), value.begin(), value.end());
    }
    std::vector<uint8_t> footer = {'A', 'P', 'E', 'T', 'A', 'G', 'E', 'X'};
    put32(footer, 2000);
    // For Artist=A the body is 4+4+6+1+1 = 16 bytes, which gives a size of 48.
    put32(footer, static_cast<uint32_t>(body.size() + 32 + sizeDelta));
    put32(footer, static_cast<uint32_t>(items.size() + extraCount));
    put32(footer, 0);
    footer.resize(32, 0);
    std::vector<uint8_t> file(100, 0x55);  // audio before the tag
    file.insert(file.end(), body.begin(), body.end());
    file.insert(file.end(), footer.begin(), footer.end());
    return file;
}

std::vector<std::string> ParseTag(const std::vector<uint8_t>& bytes) {
    StrmTags tags;
    // The stale entry must not survive: each expectation below counts it as absent, even where no
    // tag is found.
    tags.Add("stale", "gone");
    ReadApeTag(MemoryByteSource(bytes.data(), bytes.size()), tags);
    std::vector<std::string> list;
    for (const StrmTag& t : tags) list.push_back(t.TagName() + "=" + t.TagValue());
    return list;
}

TEST(ApeTag, ItemsAreReadUntilTheTagRunsOut) {
    const std::vector<std::pair<std::string, std::string>> items = {{"Artist", "A"},
                                                                    {"Comment", std::string("x\0y", 3)}};
    // The three-byte value "x\0y" comes back as "x": its text ends at the zero byte.
    EXPECT_EQ(ParseTag(ApeTagBytes(items)), (std::vector<std::string>{"Artist=A", "Comment=x"}));
    // More items announced than present: the footer is no item, reading stops there.
    EXPECT_EQ(ParseTag(ApeTagBytes(items, 0, 1000)).size(), 2u);
    // A tag size beyond the file, or too small to hold a footer: no tags.
    EXPECT_TRUE(ParseTag(ApeTagBytes(items, 100000)).empty());
    EXPECT_TRUE(ParseTag(ApeTagBytes(items, -1000)).empty());
    // Without the footer's signature there is no tag.
    auto unsigned_ = ApeTagBytes(items);
    // Index size - 32 is the footer's first byte, the 'A' of APETAGEX.
    unsigned_[unsigned_.size() - 32] = 'X';
    EXPECT_TRUE(ParseTag(unsigned_).empty());
    // Empty input holds no footer at all.
    EXPECT_TRUE(ParseTag({}).empty());
}

}  // namespace
}  // namespace tavrin::audio
