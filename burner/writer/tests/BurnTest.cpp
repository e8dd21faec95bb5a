// Burning to the virtual writer: the exact write sequence, result codes of refused discs and
// failures, cancelling, retries, the events and the cache files.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <filesystem>
#include <fstream>

#include "burner/audio/tests/AudioTestMedia.h"
#include "burner/audio/tests/CdTestDiscs.h"
#include "burner/drive/HostWait.h"
#include "burner/writer/OverlappedFile.h"
#include "burner/writer/clsCDCDWriter.h"
#include "burner/writer/tests/WriterTestSupport.h"

namespace tavrin {
namespace {

using writertest::EventLog;
using Bytes = std::vector<std::uint8_t>;

// Bytes that differ from sector to sector, so that a misplaced sector shows.
Bytes Pattern(std::size_t size, int seed) {
    Bytes b(size);
    // Values stay in 1..251, so they are never zero and data can be told apart from zero padding.
    // The i / 2352 term shifts each sector by one, so the same offset in two sectors holds
    // different bytes.
    for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<std::uint8_t>((i * 7 + i / 2352 + seed) % 251 + 1);
    return b;
}

// Each test gets a writer whose cache files go to folder/cache and whose events the EventLog
// records in order.
class Burn : public writertest::VirtualWriterTest {
protected:
    void SetUp() override {
        VirtualWriterTest::SetUp();
        writer.Init();
        writer.TempDir = Path("cache/");
        writer.SetEvents(&events);
    }
    void TearDown() override {
        // Restores the default chunk reads, so a replacement that captures one test's state cannot
        // reach the next test.
        SetChunkReadFunction(nullptr);
        VirtualWriterTest::TearDown();
    }
    // A raw CD audio file burned as it is (decoding off).
    std::string RawTrack(const std::string& name, const Bytes& bytes) {
        // With bDecode off, these bytes reach the drive unchanged.
        const std::string path = Path(name);
        audio::test::WriteFileBytes(path, bytes);
        return path;
    }
    std::size_t CacheFiles() const {
        // Counts every entry in the cache folder, whether or not it is a cache file.
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder / "cache"), {}));
    }

    clsCDCDWriter writer;
    EventLog events;
};

TEST_F(Burn, FourMillionBytesGoOutAsTwoChunksOfTwentySectorWrites) {
    const Bytes data = Pattern(4'000'000, 3);
    writer.bDecode = false;
    ASSERT_TRUE(writer.AddFile(RawTrack("raw.wav", data)));
    ASSERT_EQ(writer.Burn("V"), kBurnDone);

    const auto writes = proxy->Writes();
    // The first chunk holds 1001 sectors, sent as fifty writes of 20 followed by one write of 1
    // (write 50). The remaining 700 sectors go as 35 writes of 20, making 86 writes in all.
    ASSERT_EQ(writes.size(), 50u + 1 + 34 + 1);
    const std::uint32_t start = writes.front().first;
    std::uint32_t expected = start;
    for (std::size_t i = 0; i < writes.size(); ++i) {
        const std::uint16_t blocks = i == 50 ? 1 : 20;
        // Each write must start where the previous one ended, so the addresses run on without gap
        // or overlap.
        EXPECT_EQ(writes[i], std::make_pair(expected, blocks)) << "write " << i;
        expected += blocks;
    }
    // 1700 sectors hold 3,998,400 bytes, and the 1,600 bytes left over need a 1701st sector.
    EXPECT_EQ(expected - start, 1701u);
    // The data as sent: the file, then 752 zeros that fill its last sector.
    ASSERT_EQ(proxy->written.size(), 1701u * 2352);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), proxy->written.begin()));
    EXPECT_TRUE(std::all_of(proxy->written.begin() + 4'000'000, proxy->written.end(), [](auto b) { return b == 0; }));
    // The disc holds it as one audio track after the two-second pause.
    ASSERT_EQ(drive->Disc()->Tracks().size(), 1u);
    EXPECT_EQ(drive->Disc()->Tracks()[0].length, 1701);
    // The track starts at the first write's address, so the pause lies before it; the pause is not
    // among the 1701 sectors sent.
    EXPECT_EQ(drive->Disc()->Tracks()[0].start, static_cast<std::int32_t>(start));
    EXPECT_EQ(events.entries,
              (std::vector<std::string>{"writing", "write 1", "closing track 1", "closing session", "finished"}));
    EXPECT_EQ(events.writePercents.back(), 98);  // the last 20-sector write of the first part
}

TEST_F(Burn, WriteParametersAskForTrackAtOnceRawAudioWithTwoSecondPauses) {
    writer.bDecode = false;
    ASSERT_TRUE(writer.AddFile(RawTrack("short.wav", Pattern(10 * 2352, 1))));
    ASSERT_EQ(writer.Burn("V"), kBurnDone);
    const auto& page = drive->WriteParametersPage();
    EXPECT_EQ(page[2] & 0x0F, 1);  // track at once
    EXPECT_TRUE(page[2] & 0x40);   // underrun protection: the drive has it
    EXPECT_FALSE(page[2] & 0x10);  // no test write
    EXPECT_EQ(page[3] & 0x0F, 0);  // two-channel audio
    EXPECT_EQ(page[3] & 0xC0, 0);  // no multi-session
    EXPECT_EQ(page[4] & 0x0F, 0);  // raw 2352-byte sectors
    // Bytes 14 and 15 hold the pause length, big-endian: 150 sectors at 75 a second make two
    // seconds.
    EXPECT_EQ((page[14] << 8) | page[15], 150);
}

// Writers refuse tracks under four seconds (300 sectors): shorter ones, empty ones included,
// are padded with silence, and the padding is told before the track is written.
TEST_F(Burn, TracksUnderFourSecondsArePaddedWithSilenceToFourSeconds) {
    struct Padding : EventLog {
        std::vector<std::pair<int, std::uint32_t>> padded;
        void TrackPadded(std::int16_t t, std::uint32_t sectors) override {
            padded.emplace_back(t, sectors);
            EventLog::TrackPadded(t, sectors);
        }
    } padding;
    // Records each padded track together with the number of sectors it had before padding.
    writer.SetEvents(&padding);
    writer.bDecode = false;
    const Bytes odd = Pattern(2352 * 3 + 100, 5);
    ASSERT_TRUE(writer.AddFile(RawTrack("odd.wav", odd)));
    ASSERT_TRUE(writer.AddFile(RawTrack("empty.wav", {})));
    ASSERT_TRUE(writer.AddFile(RawTrack("four-seconds.wav", Pattern(2352 * 300, 2))));
    ASSERT_TRUE(writer.AddFile(RawTrack("just-under.wav", Pattern(2352 * 299, 3))));
    ASSERT_EQ(writer.Burn("V"), kBurnDone);
    ASSERT_EQ(drive->Disc()->Tracks().size(), 4u);
    for (const auto& track : drive->Disc()->Tracks()) EXPECT_EQ(track.length, 300) << track.number;
    // odd.wav's 3 sectors and 100 bytes round up to 4, and the empty file has 0. four-seconds.wav
    // has exactly 300 sectors and so is absent. just-under.wav has 299. All four tracks come out
    // at 300.
    EXPECT_EQ(padding.padded, (std::vector<std::pair<int, std::uint32_t>>{{1, 4}, {2, 0}, {4, 299}}));
    ASSERT_EQ(proxy->written.size(), 4u * 300 * 2352);
    EXPECT_TRUE(std::equal(odd.begin(), odd.end(), proxy->written.begin()));
    // Everything from the end of odd.wav's data up to sector 600 is zero: the rest of its fourth
    // sector, its padding, and the whole empty track.
    EXPECT_TRUE(std::all_of(proxy->written.begin() + static_cast<std::ptrdiff_t>(odd.size()),
                            proxy->written.begin() + 600 * 2352, [](auto b) { return b == 0; }));
}

TEST_F(Burn, DiscsThatCannotTakeTheTracksAreRefusedBeforeAnyWrite) {
    struct Case {
        const char* name;
        void (*prepare)(VirtualDrive&);
        std::int32_t result;
    };
    // Each case goes both through the disc check and through a burn, and neither may send MODE
    // SELECT or WRITE.
    const Case cases[] = {
        {"finished CD-R", [](VirtualDrive& d) { d.InsertFinishedDisc(); }, kBurnDiscNotEmpty},
        {"DVD", [](VirtualDrive& d) { d.InsertDvd(); }, kBurnInvalidMedium},
        {"no disc", [](VirtualDrive& d) { d.RemoveDisc(); }, kBurnInvalidMedium},
        {"open tray", [](VirtualDrive& d) { d.OpenTray(); }, kBurnInvalidMedium},
        {"not ready", [](VirtualDrive& d) { d.SetNotReady(true); }, kBurnInvalidMedium},
    };
    writer.bDecode = false;
    ASSERT_TRUE(writer.AddFile(RawTrack("t.wav", Pattern(2352, 1))));
    for (const Case& c : cases) {
        // Faults are cleared for each case, so only the one just prepared is in effect.
        drive->ClearFaults();
        c.prepare(*drive);
        // Emptying the log makes the command counts below cover only this case.
        proxy->sent.clear();
        EXPECT_EQ(writer.IsLegalDriveMedia("V"), c.result) << c.name;
        EXPECT_EQ(writer.Burn("V"), c.result) << c.name;
        EXPECT_EQ(proxy->Count(writertest::kModeSelect10), 0) << c.name;
        EXPECT_EQ(proxy->Count(writertest::kWrite10), 0) << c.name;
    }
    // No refused burn got far enough to raise an event.
    EXPECT_TRUE(events.entries.empty());
}

TEST_F(Burn, PressedAudioDiscIsInvalid) {
    // A burned image read back as a pressed disc.
    writer.bDecode = false;
    ASSERT_TRUE(writer.AddFile(RawTrack("t.wav", Pattern(2352 * 300, 1))));
    ASSERT_EQ(writer.Burn("V"), kBurnDone);
    std::string error;
    ASSERT_TRUE(drive->InsertAudioImage(drive->WrittenCuePath(), error)) << error;
    // The image of a successful burn is inserted as a pressed disc. It is refused as invalid, not
    // as not empty, because it is neither a CD-R nor a CD-RW.
    EXPECT_EQ(writer.Burn("V"), kBurnInvalidMedium);
}

TEST_F(Burn, CancelEndsTheTrackClosesItAndTheSession) {
    writer.bDecode = false;
    ASSERT_TRUE(writer.AddFile(RawTrack("one.wav", Pattern(4'000'000, 1))));
    ASSERT_TRUE(writer.AddFile(RawTrack("two.wav", Pattern(4'000'000, 2))));
    // The host cancels from its handler of the tenth progress event.
    struct CancelAtTen : EventLog {
        clsCDCDWriter* w = nullptr;
        void WriteProgress(std::int16_t p, std::int16_t t) override {
            EventLog::WriteProgress(p, t);
            // The host cancels by setting bCancel from inside its own progress handler.
            if (writePercents.size() == 10) w->bCancel = true;
        }
    } cancelling;
    cancelling.w = &writer;
    writer.SetEvents(&cancelling);
    // A cancel is not a failure, so the burn still returns kBurnDone.
    EXPECT_EQ(writer.Burn("V"), kBurnDone);
    ASSERT_EQ(drive->Disc()->Tracks().size(), 1u);
    // Ten progress events are ten writes of 20 sectors. The first track ends at 200 sectors and is
    // closed, and the second track is never started.
    EXPECT_EQ(drive->Disc()->Tracks()[0].length, 200);
    EXPECT_EQ(cancelling.entries,
              (std::vector<std::string>{"writing", "write 1", "closing track 1", "closing session", "finished"}));
    EXPECT_TRUE(drive->Disc()->SessionClosed());
}

TEST_F(Burn, CancelBeforeAnySectorLeavesTheDiscBlank) {
    ASSERT_TRUE(writer.AddFile(audio::test::Sox("two-seconds.wav", "-n -r 44100 -c 2 -b 16 {out} synth 2 sine 440")));
    // The pump first runs while the first track is being decoded, so the cancel comes before any
    // sector is written.
    SetMessagePump([&] { writer.bCancel = true; });  // the first pump is in the decoding loop
    EXPECT_EQ(writer.Burn("V"), kBurnDone);
    EXPECT_EQ(proxy->Count(writertest::kWrite10), 0);
    EXPECT_EQ(proxy->Count(writertest::kCloseTrackSession), 0);
    // The disc is still blank, and the partly decoded cache file has been removed.
    EXPECT_EQ(writer.IsLegalDriveMedia("V"), kBurnDone);
    EXPECT_EQ(CacheFiles(), 0u);
}

TEST_F(Burn, MediumWriteErrorSynchronizesReleasesAndEjects) {
    writer.bDecode = false;
    writer.EjectAfterWrite = true;
    ASSERT_TRUE(writer.AddFile(RawTrack("t.wav", Pattern(2352 * 100, 1))));
    drive->FailWriteAt(40);
    EXPECT_EQ(writer.Burn("V"), kBurnWriteError);
    const auto after = proxy->OpcodesAfter(writertest::kSyncCache);
    // After the failure, the drive's cache is synchronized, the tray unlocked, and the disc
    // ejected because EjectAfterWrite is set. The unfinished track is never closed.
    EXPECT_EQ(after,
              (std::vector<std::uint8_t>{writertest::kSyncCache, writertest::kPreventAllow, writertest::kStartStop}));
    EXPECT_EQ(proxy->Count(writertest::kCloseTrackSession), 0);
    EXPECT_FALSE(drive->Locked());
    EXPECT_EQ(drive->Medium(), VirtualMedium::TrayOpen);
}

TEST_F(Burn, FullDriveBufferIsWaitedFor) {
    writer.bDecode = false;
    ASSERT_TRUE(writer.AddFile(RawTrack("t.wav", Pattern(2352 * 300, 1))));
    drive->FillBuffer(3);
    EXPECT_EQ(writer.Burn("V"), kBurnDone);
    // 300 sectors take 15 writes of 20. The count expects three more WRITE(10) commands than that,
    // which come from the filled buffer.
    EXPECT_EQ(proxy->Count(writertest::kWrite10), 15 + 3);
    EXPECT_EQ(drive->Disc()->Tracks()[0].length, 300);
    // The waiting for room went through the fixture's recorded sleeps.
    EXPECT_FALSE(sleeps.empty());
}

TEST_F(Burn, TheNextChunkIsReadWhileThePreviousOneIsWritten) {
    writer.bDecode = false;
    // Two full chunks plus 5000 bytes, so three chunk reads.
    ASSERT_TRUE(writer.AddFile(RawTrack("three-chunks.wav", Pattern(kChunkBytes * 2 + 5000, 4))));
    // The read of every later chunk waits until the drive has taken ten writes of the chunk
    // before it: only a read that runs beside the writes can ever finish.
    struct Shared {
        std::mutex m;
        std::condition_variable cv;
        int writes = 0;
        int inFlight = 0, mostInFlight = 0;
        bool starved = false;
        // Burn runs on the test's own thread, so this id shows whether any chunk read ran on the
        // burn thread.
        std::thread::id burnThread = std::this_thread::get_id();
        bool readOnBurnThread = false;
    };
    auto shared = std::make_shared<Shared>();
    struct CountingWrites : EventLog {
        std::shared_ptr<Shared> s;
        void WriteProgress(std::int16_t p, std::int16_t t) override {
            EventLog::WriteProgress(p, t);
            std::lock_guard lock(s->m);
            ++s->writes;
            s->cv.notify_all();
        }
    } counting;
    counting.s = shared;
    writer.SetEvents(&counting);
    // Replaces the writer's chunk reads with one that records which thread reads and how many
    // reads overlap, and holds back every chunk after the first.
    SetChunkReadFunction([shared](int fd, void* b, std::size_t n, off_t at) -> ssize_t {
        std::unique_lock lock(shared->m);
        shared->readOnBurnThread = shared->readOnBurnThread || std::this_thread::get_id() == shared->burnThread;
        shared->mostInFlight = std::max(shared->mostInFlight, ++shared->inFlight);
        // at / kChunkBytes gives the chunk being read: 0, 1 or 2 for this file.
        const int chunk = static_cast<int>(at / kChunkBytes);
        // Chunk 1 waits for 10 progress events and chunk 2 for 60. A read made before those writes
        // would block them, so the 10-second timeout marks starvation instead of hanging the test.
        if (chunk > 0 && !shared->cv.wait_for(lock, std::chrono::seconds(10),
                                              [&] { return shared->writes >= (chunk - 1) * 50 + 10; }))
            shared->starved = true;
        // The lock is released around pread so that the progress handler can count writes
        // meanwhile.
        lock.unlock();
        const ssize_t got = ::pread(fd, b, n, at);
        lock.lock();
        --shared->inFlight;
        return got;
    });
    EXPECT_EQ(writer.Burn("V"), kBurnDone);
    EXPECT_FALSE(shared->starved);
    EXPECT_FALSE(shared->readOnBurnThread);
    // No two reads ever overlapped.
    EXPECT_EQ(shared->mostInFlight, 1);
    // 2 × 1001 sectors for the full chunks, plus 3 sectors for the 5000 bytes (2.13 sectors
    // rounded up).
    EXPECT_EQ(drive->Disc()->Tracks()[0].length, 2 * 1001 + 3);
}

TEST_F(Burn, FailingFileReadEndsWithFileErrorInsteadOfWaitingForever) {
    writer.bDecode = false;
    ASSERT_TRUE(writer.AddFile(RawTrack("t.wav", Pattern(3'000'000, 1))));
    // Failing from offset 0 breaks the first chunk's read. Failing from kChunkBytes lets the whole
    // first chunk be written first.
    for (const off_t failingFrom : {off_t{0}, off_t{kChunkBytes}}) {
        // Each round gets its own blank disc.
        drive->InsertBlank(false, Path("disc" + std::to_string(failingFrom) + ".cue"));
        proxy->sent.clear();
        SetChunkReadFunction([failingFrom](int fd, void* b, std::size_t n, off_t at) -> ssize_t {
            if (at >= failingFrom) {
                errno = EIO;
                return -1;
            }
            return ::pread(fd, b, n, at);
        });
        EXPECT_EQ(writer.Burn("V"), kBurnFileError);
        // No write when the first read fails. When the second read fails, the first chunk's 51
        // writes (fifty of 20 sectors and one of 1) have already gone out.
        EXPECT_EQ(proxy->Count(writertest::kWrite10), failingFrom == 0 ? 0 : 51);
        // Either way the burn ends by synchronizing the cache and unlocking the tray. With
        // EjectAfterWrite off, there is no eject.
        EXPECT_EQ(proxy->OpcodesAfter(writertest::kSyncCache),
                  (std::vector<std::uint8_t>{writertest::kSyncCache, writertest::kPreventAllow}));
    }
}

TEST_F(Burn, MissingFileAndFailingCommandsGiveTheirCodes) {
    // AddFile checks only the extension, so the missing file is accepted here and then refused by
    // the burn, with decoding both on and off.
    ASSERT_TRUE(writer.AddFile(Path("missing.wav")));
    EXPECT_EQ(writer.Burn("V"), kBurnFileError);
    writer.bDecode = false;
    EXPECT_EQ(writer.Burn("V"), kBurnFileError);

    writer.Clear();
    ASSERT_TRUE(writer.AddFile(RawTrack("t.wav", Pattern(2352, 1))));
    // Each command that never completes maps to its own result code. Faults are cleared between
    // the steps.
    drive->NeverComplete(0x52);  // READ TRACK INFORMATION
    EXPECT_EQ(writer.Burn("V"), kBurnNoWritableAddress);
    drive->ClearFaults();
    drive->NeverComplete(0x55);  // MODE SELECT
    EXPECT_EQ(writer.Burn("V"), kBurnWriteParametersFailed);
    drive->ClearFaults();
    drive->NeverComplete(0x5B, 1);  // the track close
    EXPECT_EQ(writer.Burn("V"), kBurnCloseTrackFailed);
    drive->ClearFaults();
    // A new blank disc, since the failed track close left written sectors on the previous one.
    drive->InsertBlank(false, Path("synchronize.cue"));
    proxy->sent.clear();
    drive->NeverComplete(writertest::kSyncCache, 1);
    EXPECT_EQ(writer.Burn("V"), kBurnSynchronizeFailed);
    // When synchronizing fails, the track is never closed.
    EXPECT_EQ(proxy->Count(writertest::kCloseTrackSession), 0);
}

TEST_F(Burn, DecodedTracksReportEveryStageAndLeaveNoCacheFiles) {
    // Progress comes per decoded block of about 47 seconds: the first track is long enough for one.
    ASSERT_TRUE(
        writer.AddFile(audio::test::Sox("fifty-seconds.wav", "-n -r 44100 -c 2 -b 16 {out} synth 50 sine 440")));
    // A 24-bit AIFF, which decoding turns into CD audio just like the WAV.
    ASSERT_TRUE(writer.AddFile(audio::test::Sox("b.aiff", "-n -r 44100 -c 2 -b 24 {out} synth 1 sine 660")));
    ASSERT_EQ(writer.Burn("V"), kBurnDone);
    // The second track has "caching" but no "cache 2": at one second long, it never fills a
    // decoded block.
    EXPECT_EQ(events.entries,
              (std::vector<std::string>{"caching", "cache 1", "writing", "write 1", "closing track 1", "caching",
                                        "writing", "write 2", "closing track 2", "closing session", "finished"}));
    EXPECT_EQ(CacheFiles(), 0u);
    ASSERT_EQ(drive->Disc()->Tracks().size(), 2u);
    // 50 seconds at 75 sectors a second.
    EXPECT_EQ(drive->Disc()->Tracks()[0].length, 3750);
    ASSERT_EQ(events.cachePercents.size(), 1u);
    EXPECT_NEAR(events.cachePercents[0], 95, 1);        // 47.5 of 50 seconds, as far as the source has read
    EXPECT_EQ(drive->Disc()->Tracks()[1].length, 300);  // one second, padded to four
    // The second track's pregap is 150 sectors, the two-second pause.
    EXPECT_EQ(drive->Disc()->Tracks()[1].start - drive->Disc()->Tracks()[1].pregapStart, 150);
}

TEST_F(Burn, CacheFilesOfBurnersThatDiedAreRemovedWhenTheNextBurnStarts) {
    // The child exits at once and is reaped, so its pid names a process that no longer exists.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);  // a process that no longer exists
    // The cache file of the dead burner's writer 1, which the next burn must delete.
    const std::string dead = Path("cache/song.mp3.tavrin-" + std::to_string(child) + "-1.tmp");
    // The files that must be kept: one of this process, which is still running; a name without the
    // marker and numbers; a writer mark that is not a number; and a name lacking the "tavrin-"
    // part.
    const std::vector<std::string> kept = {
        Path("cache/song.mp3.tavrin-" + std::to_string(::getpid()) + "-7.tmp"),  // a burner still running
        Path("cache/notes.tmp"),
        Path("cache/song.mp3.tavrin-" + std::to_string(child) + "-x.tmp"),
        Path("cache/song.mp3." + std::to_string(child) + "-1.tmp"),
    };
    for (const std::string& f : kept) audio::test::WriteFileBytes(f, {1});
    audio::test::WriteFileBytes(dead, {1});
    writer.bDecode = false;
    ASSERT_TRUE(writer.AddFile(RawTrack("t.wav", Pattern(2352, 1))));
    ASSERT_EQ(writer.Burn("V"), kBurnDone);
    EXPECT_FALSE(std::filesystem::exists(dead));
    for (const std::string& f : kept) EXPECT_TRUE(std::filesystem::exists(f)) << f;
}

TEST_F(Burn, UndecodedBurnNeverTouchesAFileNamedLikeACache) {
    writer.bDecode = false;
    const std::string track = RawTrack("t.wav", Pattern(2352, 1));
    // With decoding off, the track is burned from its own file. The name CacheFileOf gives is
    // never removed, even though a file of that name exists.
    const std::string lookalike = writer.CacheFileOf(track);
    audio::test::WriteFileBytes(lookalike, {1, 2, 3});
    ASSERT_TRUE(writer.AddFile(track));
    ASSERT_EQ(writer.Burn("V"), kBurnDone);
    EXPECT_TRUE(std::filesystem::exists(lookalike));
}

TEST_F(Burn, TrackOfAPressedDiscInAnotherDriveIsCopiedSectorForSector) {
    // Drive W holds a pressed CD; its second track (299 sectors, not a multiple of the 4-sector
    // reads) is burned to the blank disc in V by its drive path.
    const std::string cue = audio::testing::WriteAudioImage(folder / "pressed", 7, {{0, 150}, {449, 600}}, 899);
    auto pressed = std::make_shared<audio::testing::RecordingCdDrive>(cue);
    AttachDrive('W', pressed);
    // A path on drive W ending in .cda. "cda" is among the accepted extensions, and the track is
    // read from that drive.
    ASSERT_TRUE(writer.AddFile("W:/Track02.cda"));
    ASSERT_EQ(writer.Burn("V"), kBurnDone);
    ASSERT_EQ(drive->Disc()->Tracks().size(), 1u);
    const auto& burned = drive->Disc()->Tracks()[0];
    ASSERT_EQ(burned.length, 300);  // its 299 sectors and one of silence: four seconds
    std::ifstream bin(drive->WrittenBinPath(), std::ios::binary);
    Bytes image((std::istreambuf_iterator<char>(bin)), std::istreambuf_iterator<char>());
    const Bytes expected = audio::testing::SectorRange(7, 600, 299);
    ASSERT_GE(image.size(), std::size_t(burned.start + 299) * 2352);
    // The burned track's first 299 sectors must equal the pressed track's sectors byte for byte.
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), image.begin() + std::ptrdiff_t(burned.start) * 2352));
}

// A track file whose name uses all 255 bytes a name may have still gets its cache file; a
// name of multi-byte characters is cut between characters.
TEST_F(Burn, LongestTrackNamesStillGetTheirCacheFiles) {
    const std::string wav = audio::test::Sox("five-seconds.wav", "-n -r 44100 -c 2 -b 16 {out} synth 5 sine 440");
    // 251 bytes plus ".wav" make a 255-byte name.
    std::string ascii(251, 'a');
    // Built from 125 two-byte characters, 250 bytes, since one more would pass 251.
    std::string wide;
    while (wide.size() + 2 <= 251) wide += "\xC3\xA9";  // é
    for (const std::string& stem : {ascii, wide}) {
        const std::string track = Path(stem + ".wav");
        std::filesystem::copy_file(wav, track);
        ASSERT_TRUE(writer.AddFile(track));
        const std::string cache = writer.CacheFileOf(track, 1);
        // The cache name adds a track number and the writer's mark, yet still stays within 255
        // bytes.
        EXPECT_LE(std::filesystem::path(cache).filename().string().size(), 255u);
    }
    ASSERT_EQ(writer.Burn("V"), kBurnDone) << writer.FailureReason();
    EXPECT_EQ(drive->Disc()->Tracks().size(), 2u);
    EXPECT_EQ(CacheFiles(), 0u);
}

// An unfinished recording (data size 0) is burned with all the sound it holds, and the user
// is warned before it is written.
TEST_F(Burn, AnUnfinishedWavRecordingIsBurnedWholeWithAWarning) {
    struct Warned : EventLog {
        std::vector<std::string> warnings;
        void TrackWarning(std::int16_t, const std::string& text) override { warnings.push_back(text); }
    } warned;
    writer.SetEvents(&warned);
    auto bytes = audio::test::ReadFileBytes(
        audio::test::Sox("five-seconds.wav", "-n -r 44100 -c 2 -b 16 {out} synth 5 sine 440"));
    // Bytes 36 to 39 spell "data", so the header is the plain 44-byte one, with its sizes at
    // offsets 4 and 40.
    ASSERT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
    for (int i : {4, 5, 6, 7, 40, 41, 42, 43}) bytes[i] = 0;  // RIFF and data sizes as a recorder leaves them
    const std::string path = Path("unfinished.wav");
    audio::test::WriteFileBytes(path, bytes);
    ASSERT_TRUE(writer.AddFile(path));
    ASSERT_EQ(writer.Burn("V"), kBurnDone) << writer.FailureReason();
    // Five seconds at 75 sectors a second: all the sound is burned despite the zero data size.
    EXPECT_EQ(drive->Disc()->Tracks()[0].length, 375);
    ASSERT_EQ(warned.warnings.size(), 1u);
    EXPECT_NE(warned.warnings[0].find(path + ": its data size is 0"), std::string::npos) << warned.warnings[0];
}

// A host that stops feeding a writer for longer than its buffer holds ruins the track; one
// that pauses for less does not. The writer drains its buffer in real time at 4x.
class RealtimeBuffer : public writertest::VirtualWriterTest {
protected:
    struct StallingHost : EventLog {
        std::chrono::milliseconds stall{0};
        int writes = 0;
        void WriteProgress(std::int16_t p, std::int16_t t) override {
            EventLog::WriteProgress(p, t);
            // Only the fifth progress event stalls, once, for the given time.
            if (++writes == 5) std::this_thread::sleep_for(stall);
        }
    };
    std::int32_t BurnWhileStalling(std::chrono::milliseconds stall) {
        VirtualDriveOptions options;
        // 706 is four times 176.4, the kilobytes a second of CD audio. Without underrun
        // protection, the drive cannot bridge a gap in the data.
        options.maxWriteSpeed = 706;
        options.underrunProtection = false;
        options.realtimeBufferSeconds = 0.5;
        realtime = std::make_shared<VirtualDrive>(options);
        realtime->InsertBlank(false, Path("realtime.cue"));
        AttachDrive('R', realtime);
        const std::string track = Path("four-seconds.wav");
        // Four seconds at 176,400 bytes a second is exactly 300 sectors, so no padding is added.
        audio::test::WriteFileBytes(track, Pattern(4 * 176'400, 1));
        // This fixture has no SetUp of its own, so the writer is initialised here before its first
        // burn.
        writer.Init();
        writer.bDecode = false;
        host.stall = stall;
        writer.SetEvents(&host);
        EXPECT_TRUE(writer.AddFile(track));
        return writer.Burn("R");
    }
    std::shared_ptr<VirtualDrive> realtime;
    StallingHost host;
    clsCDCDWriter writer;
};

TEST_F(RealtimeBuffer, AStallLongerThanTheBufferIsAnUnderrun) {
    // 1.5 seconds without writes outlasts the half-second buffer.
    EXPECT_EQ(BurnWhileStalling(std::chrono::milliseconds(1500)), kBurnWriteError);
    EXPECT_EQ(realtime->Underruns(), 1);
    EXPECT_NE(writer.FailureReason().find("buffer underrun"), std::string::npos) << writer.FailureReason();
}

TEST_F(RealtimeBuffer, AShortPauseIsBridgedByTheBuffer) {
    // 50 ms is well within half a second.
    EXPECT_EQ(BurnWhileStalling(std::chrono::milliseconds(50)), kBurnDone);
    EXPECT_EQ(realtime->Underruns(), 0);
    EXPECT_EQ(host.entries.back(), "finished");
}

}  // namespace
}  // namespace tavrin
