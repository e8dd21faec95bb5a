/*
 * Tests the 44-byte track file reader and writer, the drive-root and drive-track path rules, and
 * cTOC built from READ TOC answers in LBA and MSF form. CdaBytes and TocAnswer build the byte
 * layouts by hand, so each expectation can be traced to its fields. The last test feeds empty,
 * stray-numbered and shortened tables to check that parsing stays within the answer.
 */
#include <gtest/gtest.h>

#include "burner/audio/CdaTrackFile.h"
#include "burner/audio/CdaTrackPath.h"
#include "burner/audio/cTOC.h"

namespace tavrin::audio {
namespace {

// Lays out a track file: RIFF size 36 (44 − 8) at byte 4, chunk size 24 at byte 16, track number
// at byte 22, then start and length, each as frame, second, minute, at bytes 36 and 40.
std::vector<uint8_t> CdaBytes(std::array<uint8_t, 3> startFsm, std::array<uint8_t, 3> lengthFsm) {
    std::vector<uint8_t> bytes(44, 0);
    std::copy_n("RIFF", 4, bytes.begin());
    bytes[4] = 36;
    std::copy_n("CDDAfmt ", 8, bytes.begin() + 8);
    bytes[16] = 24;
    bytes[22] = 2;  // track number, not trusted
    std::copy(startFsm.begin(), startFsm.end(), bytes.begin() + 36);
    std::copy(lengthFsm.begin(), lengthFsm.end(), bytes.begin() + 40);
    return bytes;
}

TEST(CdaTrackFile, StartAndLengthComeFromTheMinuteSecondFrameFields) {
    struct Case {
        std::array<uint8_t, 3> start, length;  // frame, second, minute
        int32_t startSector, lengthSectors;
    };
    // Starts follow (minute × 60 + second) × 75 + frame − 150, and lengths the same formula
    // without the 150. Minutes from 90 count as minute − 100: 3:04.10 gives 13810 − 150 = 13660,
    // and 99:59.74 gives −4500 + 4425 + 74 − 150 = −151.
    const Case cases[] = {
        {{0, 2, 0}, {0, 20, 5}, 0, 24000},       // the first track after the 2-second pause
        {{10, 4, 3}, {74, 59, 0}, 13660, 4499},  // 3:04.10, 59 s 74 frames long
        {{74, 59, 99}, {1, 0, 0}, -151, 1},      // minutes from 90 on are the lead-in
        {{0, 0, 90}, {0, 0, 0}, -45150, 0},
    };
    for (const Case& c : cases) {
        const auto bytes = CdaBytes(c.start, c.length);
        const auto track = ParseCdaTrackFile(bytes.data(), bytes.size());
        ASSERT_TRUE(track.has_value());
        EXPECT_EQ(track->startSector, c.startSector);
        EXPECT_EQ(track->lengthSectors, c.lengthSectors);
    }
}

TEST(CdaTrackFile, RefusesWhatIsNotATrackFile) {
    const auto good = CdaBytes({0, 2, 0}, {0, 1, 0});
    EXPECT_FALSE(ParseCdaTrackFile(good.data(), 43).has_value());
    EXPECT_FALSE(ParseCdaTrackFile(nullptr, 44).has_value());
    // Toggling 0x20 at bytes 1, 9 and 13 flips the case of one letter in RIFF, CDDA and fmt, so
    // each tag must match its case exactly.
    for (size_t at : {0u, 8u, 12u}) {
        auto bad = good;
        bad[at + 1] ^= 0x20;
        EXPECT_FALSE(ParseCdaTrackFile(bad.data(), bad.size()).has_value()) << at;
    }
}

TEST(CdaTrackFile, TrackFilesMadeFromATableReadBackTheSame) {
    // The round trip covers a start of 330000 sectors, past 73 minutes.
    for (auto [start, length] : {std::pair{0, 451}, {13660, 4499}, {330000, 22500}}) {
        const auto bytes = MakeCdaTrackFile(7, start, length);
        const auto track = ParseCdaTrackFile(bytes.data(), bytes.size());
        ASSERT_TRUE(track.has_value());
        EXPECT_EQ(track->startSector, start);
        EXPECT_EQ(track->lengthSectors, length);
        EXPECT_EQ(bytes[22], 7);
    }
    // The first track after the pause starts at 00:02:00.
    const auto first = MakeCdaTrackFile(1, 0, 24000);
    // Start 0 is written as 0:02.00 because the 150-sector offset is added; the length 24000
    // becomes 5:20.00 with no offset.
    EXPECT_EQ((std::vector<uint8_t>(first.begin() + 36, first.end())), (std::vector<uint8_t>{0, 2, 0, 0, 0, 20, 5, 0}));
}

TEST(CdaTrackPath, DriveRootsAndDriveTrackNames) {
    EXPECT_TRUE(IsDriveRootPath("D:/Track01.cda"));
    EXPECT_TRUE(IsDriveRootPath("D:\\Track01.cda"));
    EXPECT_TRUE(IsDriveRootPath("Track01.cda"));
    EXPECT_TRUE(IsDriveRootPath("/Track01.cda"));
    EXPECT_FALSE(IsDriveRootPath("/home/me/Track01.cda"));
    EXPECT_FALSE(IsDriveRootPath("D:\\cd\\Track01.cda"));
    EXPECT_FALSE(IsDriveRootPath("D:/cd\\Track01.cda"));

    struct Case {
        const char* path;
        char letter;
        int track;
    };
    // Letters come back upper-cased, and the track must be 1 to 99, though leading zeros are
    // accepted; the match ignores case but needs a drive letter, the Track prefix and exactly the
    // .cda extension.
    const Case cases[] = {
        {"D:/Track01.cda", 'D', 1},   {"e:\\TRACK12.CDA", 'E', 12}, {"F:Track5.cda", 'F', 5},
        {"Z:/track099.cda", 'Z', 99}, {"D:/Track00.cda", 0, 0},     {"D:/Track100.cda", 0, 0},
        {"D:/Track.cda", 0, 0},       {"D:/Track01.cdax", 0, 0},    {"D:/Song01.cda", 0, 0},
        {"1:/Track01.cda", 0, 0},     {"Track01.cda", 0, 0},        {"D:/Track01.wav", 0, 0},
    };
    for (const Case& c : cases) {
        const auto name = ParseDriveTrackPath(c.path);
        EXPECT_EQ(name.has_value(), c.letter != 0) << c.path;
        if (name && c.letter) {
            EXPECT_EQ(name->letter, c.letter) << c.path;
            EXPECT_EQ(name->track, c.track) << c.path;
        }
    }
    // Path building upper-cases the letter and pads the number to two digits.
    EXPECT_EQ(DriveTrackPath('d', 3), "D:/Track03.cda");
    EXPECT_EQ(DriveTrackPath('E', 42), "E:/Track42.cda");
}

// A READ TOC answer (format 0): header, then one 8-byte descriptor per (number, start) pair.
std::vector<uint8_t> TocAnswer(uint8_t first, uint8_t last,
                               const std::vector<std::pair<uint8_t, uint32_t>>& descriptors, bool msf = false) {
    std::vector<uint8_t> answer = {0, 0, first, last};
    for (auto [number, start] : descriptors) {
        // 0x10 puts 1 in the ADR nibble and 0 in the control nibble, which the tests below expect
        // to read as audio.
        answer.insert(answer.end(), {0, 0x10, number, 0});
        if (msf) {
            // MSF addresses include the 150-sector offset: start 22500 becomes 22650, which is
            // 5:02.00.
            const uint32_t sectors = start + 150;
            answer.insert(answer.end(), {0, static_cast<uint8_t>(sectors / 4500),
                                         static_cast<uint8_t>(sectors / 75 % 60), static_cast<uint8_t>(sectors % 75)});
        } else {
            answer.insert(answer.end(), {static_cast<uint8_t>(start >> 24), static_cast<uint8_t>(start >> 16),
                                         static_cast<uint8_t>(start >> 8), static_cast<uint8_t>(start)});
        }
    }
    // The length field counts the bytes after itself: a header and four descriptors make 36 − 2 =
    // 34.
    const size_t length = answer.size() - 2;
    answer[0] = static_cast<uint8_t>(length >> 8);
    answer[1] = static_cast<uint8_t>(length);
    return answer;
}

TEST(cTOC, EntriesByTrackNumberWithTheLeadOutLast) {
    // Both answer forms describe the same table, so each loop pass must give identical entries.
    const auto answer = TocAnswer(1, 3, {{1, 0}, {2, 22500}, {3, 52501}, {0xAA, 82502}});
    for (bool msf : {false, true}) {
        cTOC toc;
        const auto bytes = msf ? TocAnswer(1, 3, {{1, 0}, {2, 22500}, {3, 52501}, {0xAA, 82502}}, true) : answer;
        ASSERT_TRUE(msf ? toc.FromReadTocMsfAnswer(bytes.data(), bytes.size())
                        : toc.FromReadTocAnswer(bytes.data(), bytes.size()));
        ASSERT_EQ(toc.TrackCount(), 4u);
        EXPECT_EQ(toc.Track(2)->StartLBA(), 22500);
        EXPECT_EQ(toc.Track(2)->TrackNumber(), 2);
        EXPECT_TRUE(toc.Track(2)->IsAudio());
        EXPECT_EQ(toc.Track(4)->TrackNumber(), 0xAA);
        EXPECT_EQ(toc.Track(4)->StartLBA(), 82502);
        EXPECT_EQ(toc.Track(0), nullptr);
        EXPECT_EQ(toc.Track(5), nullptr);
        // Lengths subtract consecutive starts, 82502 − 52501 = 30001; the lead-out has nothing
        // after it and gets 0.
        EXPECT_EQ(toc.TrackLength(3), 30001);  // up to the lead-out
        EXPECT_EQ(toc.TrackLength(4), 0);
        // Track lookup needs start and length both.
        EXPECT_EQ(toc.FindTrack(22500, 30001), 2u);
        EXPECT_EQ(toc.FindTrack(52501, 30001), 3u);
        // FindTrack answers a 1-based entry index, or 0 when no entry matches exactly; one sector
        // short already fails.
        EXPECT_EQ(toc.FindTrack(22500, 30000), 0u);
    }
}

TEST(cTOC, DamagedAnswersNeverReachPastTheTable) {
    cTOC toc;
    const auto noTracks = TocAnswer(0, 0, {});
    // A table without tracks is refused, and a three-byte buffer cannot hold the 4-byte header.
    EXPECT_FALSE(toc.FromReadTocAnswer(noTracks.data(), noTracks.size()));
    EXPECT_EQ(toc.TrackCount(), 0u);
    EXPECT_FALSE(toc.FromReadTocAnswer(noTracks.data(), 3));
    // A descriptor numbered beyond the last track is ignored.
    const auto stray = TocAnswer(1, 1, {{1, 0}, {7, 100}, {0xAA, 5000}});
    ASSERT_TRUE(toc.FromReadTocAnswer(stray.data(), stray.size()));
    // With first and last track both 1, N + 1 = 2 entries are kept.
    EXPECT_EQ(toc.TrackCount(), 2u);
    EXPECT_EQ(toc.Track(2)->StartLBA(), 0);  // the lead-out came third: beyond the first N + 1
    // An answer cut short keeps what arrived; the missing entries stay empty.
    const auto full = TocAnswer(1, 2, {{1, 0}, {2, 1000}, {0xAA, 2000}});
    // The length field still counts the lead-out descriptor that the 8 missing bytes held.
    ASSERT_TRUE(toc.FromReadTocAnswer(full.data(), full.size() - 8));
    EXPECT_EQ(toc.Track(2)->StartLBA(), 1000);
    EXPECT_EQ(toc.Track(3)->TrackNumber(), 0);
}

}  // namespace
}  // namespace tavrin::audio
