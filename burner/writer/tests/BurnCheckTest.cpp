// The checks around a burn that a host asks for: a test write that goes through the whole burn
// and leaves the disc blank, and reading every track back after the burn.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "burner/audio/tests/AudioTestMedia.h"
#include "burner/writer/clsCDCDWriter.h"
#include "burner/writer/tests/WriterTestSupport.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using writertest::EventLog;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kReadCd = 0xBE;

// Bytes that differ from sector to sector, so that a misplaced or altered sector shows.
Bytes Pattern(std::size_t size, int seed) {
    Bytes b(size);
    for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<std::uint8_t>((i * 7 + i / 2352 + seed) % 251 + 1);
    return b;
}

std::size_t FilesIn(const fs::path& folder, const std::string& extension) {
    std::size_t n = 0;
    for (const auto& entry : fs::directory_iterator(folder)) n += entry.path().extension() == extension;
    return n;
}

class BurnCheck : public writertest::VirtualWriterTest {
protected:
    void SetUp() override {
        VirtualWriterTest::SetUp();
        writer.Init();
        writer.TempDir = Path("cache/");
        writer.bDecode = false;
        writer.SetEvents(&events);
    }
    // Two tracks of bare CD audio: 400 sectors and 350 sectors and a half (its last sector is
    // padded with zeros).
    void AddTwoTracks() {
        for (const auto& [name, bytes] :
             {std::pair{"one.wav", Pattern(400 * 2352, 1)}, std::pair{"two.wav", Pattern(350 * 2352 + 1176, 2)}}) {
            const std::string path = Path(name);
            audio::test::WriteFileBytes(path, bytes);
            ASSERT_TRUE(writer.AddFile(path));
        }
    }

    clsCDCDWriter writer;
    EventLog events;
};

TEST_F(BurnCheck, ATestWriteGoesThroughTheWholeBurnAndLeavesTheDiscBlank) {
    AddTwoTracks();
    writer.TestWrite = true;
    ASSERT_EQ(writer.Burn("V"), kBurnDone);

    EXPECT_TRUE(drive->WriteParametersPage()[2] & 0x10);  // the test write bit
    // Every sector went to the drive, every track and the session were closed...
    EXPECT_EQ(proxy->written.size(), (400u + 351) * 2352);
    EXPECT_EQ(proxy->Count(writertest::kCloseTrackSession), 3);
    EXPECT_EQ(events.entries,
              (std::vector<std::string>{"writing", "write 1", "closing track 1", "writing", "write 2",
                                        "closing track 2", "closing session", "simulated", "finished"}));
    // ...and nothing was burned: the disc takes a real burn next, and no image was made.
    EXPECT_EQ(drive->Medium(), VirtualMedium::BlankCdR);
    EXPECT_EQ(FilesIn(folder, ".cue") + FilesIn(folder, ".bin"), 0u);
    writer.TestWrite = false;
    ASSERT_EQ(writer.Burn("V"), kBurnDone);
    EXPECT_FALSE(drive->WriteParametersPage()[2] & 0x10);
    EXPECT_EQ(drive->Disc()->Tracks().size(), 2u);
    EXPECT_EQ(FilesIn(folder, ".cue"), 1u);
}

TEST_F(BurnCheck, ADriveWithoutTestWriteRefusesTheSimulationBeforeAnyWrite) {
    VirtualDriveOptions options;
    options.testWrite = false;
    auto plain = std::make_shared<VirtualDrive>(options);
    plain->InsertBlank(false, Path("plain.cue"));
    AttachDrive('W', plain);
    AddTwoTracks();
    writer.TestWrite = true;
    EXPECT_EQ(writer.Burn("W"), kBurnTestWriteUnsupported);
    EXPECT_EQ(writer.FailureReason(), "The drive cannot simulate a burn: it offers no test write.");
    EXPECT_EQ(plain->CommandCount(writertest::kWrite10), 0);
    EXPECT_EQ(plain->Medium(), VirtualMedium::BlankCdR);
}

TEST_F(BurnCheck, VerifyReadsEveryTrackBackAfterTheSessionIsClosed) {
    AddTwoTracks();
    writer.Verify = true;
    ASSERT_EQ(writer.Burn("V"), kBurnDone);
    EXPECT_EQ(events.entries, (std::vector<std::string>{"writing", "write 1", "closing track 1", "writing", "write 2",
                                                        "closing track 2", "closing session", "verifying", "verify 1",
                                                        "verify 2", "verified", "finished"}));
    // 751 sectors in reads of at most 27: 15 for the first track, 13 for the second.
    EXPECT_EQ(proxy->Count(kReadCd), 15 + 13);
    // Nothing is read back unless asked.
    writer.Verify = false;
    drive->InsertBlank(false, Path("again.cue"));
    ASSERT_EQ(writer.Burn("V"), kBurnDone);
    EXPECT_EQ(proxy->Count(kReadCd), 15 + 13);
}

// The image is changed on its way from the drive's writing to its reading back, as a disc with
// a bad spot would be: the first sector that differs is named by track and time in the track.
TEST_F(BurnCheck, VerifyNamesTheFirstSectorThatDiffersByTrackAndTime) {
    struct Case {
        int track;            // 1-based
        std::int32_t sector;  // within the track
        const char* reason;
    };
    const Case cases[] = {
        {1, 0, "Verify failed: track 1 differs from what was burned at 00:00:00."},
        {2, 80, "Verify failed: track 2 differs from what was burned at 00:01:05."},
        {2, 350, "Verify failed: track 2 differs from what was burned at 00:04:50."},  // the padded sector
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        struct Corrupter : EventLog {
            std::function<void()> flip;
            void StartVerifying() override {
                EventLog::StartVerifying();
                flip();
            }
        } corrupter;
        corrupter.flip = [&] {
            const std::int32_t lba = drive->Disc()->Tracks()[static_cast<std::size_t>(c.track - 1)].start + c.sector;
            std::fstream bin(drive->WrittenBinPath(), std::ios::in | std::ios::out | std::ios::binary);
            bin.seekp(static_cast<std::streamoff>(lba) * 2352 + 1000);
            bin.put('\x7F');
        };
        drive->InsertBlank(false, Path("disc.cue"));
        writer.SetEvents(&corrupter);
        writer.Clear();
        AddTwoTracks();
        writer.Verify = true;
        writer.EjectAfterWrite = true;
        EXPECT_EQ(writer.Burn("V"), kBurnVerifyFailed);
        EXPECT_EQ(writer.FailureReason(), c.reason);
        for (const char* never : {"verified", "finished"})
            EXPECT_EQ(std::count(corrupter.entries.begin(), corrupter.entries.end(), never), 0) << never;
        EXPECT_EQ(drive->Medium(), VirtualMedium::TrayOpen);  // ejected as after any burn
    }
}

TEST_F(BurnCheck, ASimulationHasNothingToVerify) {
    AddTwoTracks();
    writer.TestWrite = true;
    writer.Verify = true;
    ASSERT_EQ(writer.Burn("V"), kBurnDone);
    EXPECT_EQ(proxy->Count(kReadCd), 0);
    EXPECT_EQ(events.entries.back(), "finished");
    EXPECT_EQ(events.entries[events.entries.size() - 2], "simulated");
}

// Written at once, with no pause, the tracks lie back to back: the checks hold all the same.
TEST_F(BurnCheck, ADiscWrittenAtOnceIsSimulatedAndVerifiedTrackByTrack) {
    AddTwoTracks();
    writer.DiscAtOnce = true;
    writer.PauseSectors = 0;
    writer.TestWrite = true;
    ASSERT_EQ(writer.Burn("V"), kBurnDone);
    EXPECT_TRUE(drive->WriteParametersPage()[2] & 0x10);
    EXPECT_EQ(drive->Medium(), VirtualMedium::BlankCdR);
    EXPECT_EQ(FilesIn(folder, ".cue") + FilesIn(folder, ".bin"), 0u);
    ASSERT_GE(events.entries.size(), 2u);
    EXPECT_EQ(events.entries[events.entries.size() - 2], "simulated");

    writer.TestWrite = false;
    writer.Verify = true;
    events.entries.clear();
    ASSERT_EQ(writer.Burn("V"), kBurnDone);
    ASSERT_EQ(drive->Disc()->Tracks().size(), 2u);
    const std::vector<std::string> tail{"verifying", "verify 1", "verify 2", "verified", "finished"};
    ASSERT_GE(events.entries.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(events.entries.end() - 5, events.entries.end()), tail);

    // A changed sector in the second track is found there, timed from that track's start.
    struct Corrupter : EventLog {
        std::function<void()> flip;
        void StartVerifying() override {
            EventLog::StartVerifying();
            flip();
        }
    } corrupter;
    corrupter.flip = [&] {
        const std::int32_t lba = drive->Disc()->Tracks()[1].start + 80;
        std::fstream bin(drive->WrittenBinPath(), std::ios::in | std::ios::out | std::ios::binary);
        bin.seekp(static_cast<std::streamoff>(lba) * 2352 + 1000);
        bin.put('\x7F');
    };
    drive->InsertBlank(false, Path("dao.cue"));
    writer.SetEvents(&corrupter);
    EXPECT_EQ(writer.Burn("V"), kBurnVerifyFailed);
    EXPECT_EQ(writer.FailureReason(), "Verify failed: track 2 differs from what was burned at 00:01:05.");
}

}  // namespace
}  // namespace tavrin
