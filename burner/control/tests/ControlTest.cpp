// The public burner class: drives and speeds, the track list, results and error events.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <functional>
#include <stdexcept>

#include "burner/audio/tests/AudioTestMedia.h"
#include "burner/control/tavrin.h"
#include "burner/control/tests/ControlTestSupport.h"
#include "burner/drive/HostWait.h"

namespace tavrin {
namespace {

using controltest::ControlTest;
using Errors = std::vector<std::pair<int, std::string>>;

// Two seconds is under the four-second minimum of a CD track, so every burn of this file is
// padded; such a track comes out as 300 sectors, four seconds at 75 sectors per second.
std::string TwoSecondWav() { return audio::test::Sox("ctl-two.wav", "-n -r 44100 -c 2 -b 16 {out} synth 2 sine 440"); }

TEST(BurnResultMessages, EveryCodeHasItsOwnText) {
    // Codes 8, 10, 13 and -1 must all give "", so only the listed failure codes have a text.
    const std::pair<std::int32_t, const char*> table[] = {
        {0, "Could not send write parameters page."},
        {1, "Write error..."},
        {2, "Could not access a file."},
        {3, "Error closing track."},
        {4, "Error closing session."},
        {5, "Synchronizing cache failed."},
        {6, "Invalid medium."},
        {7, "Disk isn't empty."},
        {8, ""},  // no code 8
        {9, "Could not get next writable address."},
        {10, ""},  // success
        {11, "The drive cannot simulate a burn."},
        {12, "Verify failed."},
        {13, ""},
        {-1, ""},
    };
    // Both the class and the C function are checked against the same table, so neither can give a
    // different text for a code.
    for (const auto& [code, message] : table) {
        EXPECT_EQ(cAudioBurner::BurnResultMessage(code), message) << code;
        EXPECT_STREQ(tavrin_burn_result_message(code), message) << code;
    }
}

// With every drive detached Init finds no route, returns 12 and raises exactly one error.
TEST_F(ControlTest, InitWithoutAnyDriveReportsNoInterfaces) {
    DetachAllDrives();
    EXPECT_EQ(burner.Init(), std::optional<std::int32_t>(12));
    EXPECT_EQ(listener.Errors(), (Errors{{12, "No interfaces"}}));
}

// The reader-only drive R gives Init a route without being a writer, so the virtual writer V is
// the only entry. GetCdsXVal has no Fun prefix, so an index past the count throws instead of
// raising Error. Letters match in either case, with or without the colon.
TEST_F(ControlTest, AVirtualWriterIsARouteAndTheOnlyWriterListed) {
    auto reader = std::make_shared<VirtualDrive>();
    reader->InsertBlank(false, Path("reader.cue"));
    AttachDrive('R', std::make_shared<controltest::ReaderOnlyDrive>(reader));
    EXPECT_EQ(burner.Init(), std::nullopt);

    EXPECT_EQ(burner.GetCdsX(), 1);
    EXPECT_EQ(burner.GetCdsXVal(1).rfind("V: ", 0), 0u) << burner.GetCdsXVal(1);
    EXPECT_NE(burner.GetCdsXVal(1).find("VIRTUAL CD-RW"), std::string::npos);
    EXPECT_EQ(burner.GetCds(), std::optional<std::vector<std::string>>({burner.GetCdsXVal(1)}));
    EXPECT_THROW(burner.GetCdsXVal(2), std::out_of_range);
    EXPECT_TRUE(burner.IsCDRWriter("V:"));
    EXPECT_FALSE(burner.IsCDRWriter("R"));
    EXPECT_FALSE(burner.IsCDRWriter("Q"));

    const std::int32_t speeds = burner.GetSpeedsX("v");
    ASSERT_GE(speeds, 4);
    EXPECT_EQ(burner.GetSpeedsXVal(1), "7056");
    ASSERT_TRUE(burner.GetSpeeds("V").has_value());
    EXPECT_EQ(static_cast<std::int32_t>(burner.GetSpeeds("V")->size()), speeds);
    EXPECT_TRUE(listener.Errors().empty());
}

// AddFile decides by the file's type, so the .flac is refused and is not counted. GetTracksXVal
// counts from 0, while RemoveTrack, MoveUp and MoveDown count from 1.
TEST_F(ControlTest, TrackListMethodsUseTheirIndexBases) {
    for (const char* p : {"/a/1.wav", "/a/2.mp3", "/a/3.ogg"}) EXPECT_TRUE(burner.AddFile(p));
    EXPECT_FALSE(burner.AddFile("/a/4.flac"));
    EXPECT_EQ(burner.TrackCount(), 3);
    EXPECT_EQ(burner.GetTracksX(), 3);
    EXPECT_EQ(burner.GetTracksXVal(0), "/a/1.wav");
    EXPECT_EQ(burner.RemoveTrack(1), 0);
    EXPECT_EQ(burner.GetTracksXVal(0), "/a/2.mp3");
    // From [2.mp3, 3.ogg], MoveUp(1) wraps the first track to the end, giving [3.ogg, 2.mp3], and
    // MoveDown(1) swaps them back.
    EXPECT_EQ(burner.MoveUp(1), 0);  // the first goes to the end
    EXPECT_EQ(burner.GetTracks(), std::optional<std::vector<std::string>>({"/a/3.ogg", "/a/2.mp3"}));
    EXPECT_EQ(burner.MoveDown(1), 0);
    EXPECT_EQ(burner.GetTracks(), std::optional<std::vector<std::string>>({"/a/2.mp3", "/a/3.ogg"}));
    EXPECT_EQ(burner.ClearTracks(), 0);
    EXPECT_EQ(burner.TrackCount(), 0);
    EXPECT_TRUE(listener.Errors().empty());
}

// The Fun-prefixed methods catch the bad index, raise Error 9 with their prefix and return 9.
// GetTracksXVal lets std::out_of_range reach the caller. None of these failures changes the list.
TEST_F(ControlTest, IndexesOutsideTheTrackListRaiseErrorsWithTheMethodPrefix) {
    ASSERT_TRUE(burner.AddFile("/a/1.wav"));
    EXPECT_EQ(burner.RemoveTrack(2), 9);
    EXPECT_EQ(burner.MoveUp(0), 9);
    EXPECT_EQ(burner.MoveDown(5), 9);
    EXPECT_EQ(listener.Errors(), (Errors{{9, "FunRemoveTrack:Subscript out of range"},
                                         {9, "FunMoveUp:Subscript out of range"},
                                         {9, "FunMoveDown:Subscript out of range"}}));
    EXPECT_THROW(burner.GetTracksXVal(1), std::out_of_range);
    EXPECT_EQ(burner.TrackCount(), 1);
}

// A blank disc is legal, empty and holds over 700 MB. A finished disc and a DVD are refused with
// the burn result messages of codes 7 and 6. With the tray open both size queries return -1, and
// CloseDrive on the unknown letter Q returns 1.
TEST_F(ControlTest, DiscQuestions) {
    ASSERT_EQ(burner.Init(), std::nullopt);
    EXPECT_EQ(burner.IsLegalMedia("V"), "");
    EXPECT_EQ(burner.DiskSize("V"), 0);
    EXPECT_GT(burner.DiskCapacity("V"), 700'000'000);
    EXPECT_FALSE(burner.IsDriveOpened("V"));
    drive->InsertFinishedDisc();
    EXPECT_EQ(burner.IsLegalMedia("V"), "Disk isn't empty.");
    drive->InsertDvd();
    EXPECT_EQ(burner.IsLegalMedia("V"), "Invalid medium.");
    EXPECT_EQ(burner.OpenDrive("V"), 0);
    EXPECT_TRUE(burner.IsDriveOpened("V"));
    EXPECT_EQ(burner.IsLegalMedia("V"), "Invalid medium.");
    EXPECT_EQ(burner.DiskSize("V"), -1);
    EXPECT_EQ(burner.DiskCapacity("V"), -1);
    EXPECT_EQ(burner.CloseDrive("V"), 0);
    EXPECT_EQ(burner.CloseDrive("Q"), 1);
}

// The loop checks both CD-R and CD-RW. After each successful burn the disc counts as not empty and
// has a nonzero size.
TEST_F(ControlTest, ADiscThisBurnerClosedIsNotEmptyAndHasItsSize) {
    ASSERT_EQ(burner.Init(), std::nullopt);
    ASSERT_TRUE(burner.AddFile(TwoSecondWav()));
    for (bool rewritable : {false, true}) {
        SCOPED_TRACE(rewritable ? "CD-RW" : "CD-R");
        drive->InsertBlank(rewritable, Path(rewritable ? "rw.cue" : "r.cue"));
        ASSERT_EQ(burner.Burn("V", 65535), 0);
        ASSERT_EQ(listener.Errors(), Errors{});
        EXPECT_EQ(burner.IsLegalMedia("V"), "Disk isn't empty.");
        EXPECT_GT(burner.DiskSize("V"), 0);
        EXPECT_FALSE(burner.IsDriveOpened("V"));
    }
    // A burn that failed in mid-track leaves a disc that holds data too.
    drive->InsertBlank(false, Path("failed.cue"));
    // The write fails partway through the track. Burn still returns 0, because a failed burn is
    // reported by events, and the partly written disc is no longer empty.
    drive->FailWriteAt(200);
    ASSERT_EQ(burner.Burn("V", 65535), 0);
    drive->ClearFaults();
    EXPECT_EQ(burner.IsLegalMedia("V"), "Disk isn't empty.");
}

// The four speeds come fastest first, each once, and the text and number forms agree.
TEST_F(ControlTest, EachWriteSpeedIsListedOnce) {
    ASSERT_EQ(burner.Init(), std::nullopt);
    const std::int32_t count = burner.GetSpeedsX("V");
    std::vector<std::string> speeds;
    for (std::int32_t i = 1; i <= count; ++i) speeds.push_back(burner.GetSpeedsXVal(i));
    EXPECT_EQ(speeds, (std::vector<std::string>{"7056", "5645", "4234", "2822"}));
    EXPECT_EQ(burner.GetSpeeds("V"), (std::optional<std::vector<std::int16_t>>({7056, 5645, 4234, 2822})));
}

// The image writer belongs to its own control, host, while the fixture's V stays attached
// throughout. It takes Z, the last free letter. Attaching again under "z" inserts a new blank;
// image.cue is already taken, so the next image is named image-2.cue. Asking for V's letter gives
// the next free one, Y. Leaving the scope removes Z.
TEST_F(ControlTest, ImageWriterTakesAFreeLetterBurnsToItsImageAndGoesWithTheControl) {
    std::string letter;
    {
        cAudioBurner host;
        letter = host.AttachImageWriter(Path("image.cue"));
        ASSERT_EQ(letter, "Z");
        EXPECT_EQ(AttachedDrives().count('V'), 1u);
        ASSERT_EQ(host.Init(), std::nullopt);
        EXPECT_EQ(host.IsLegalMedia("Z"), "");
        EXPECT_EQ(host.WrittenImage("Z"), "");
        ASSERT_TRUE(host.AddFile(TwoSecondWav()));
        EXPECT_EQ(host.Burn("Z", 65535), 0);
        EXPECT_EQ(host.WrittenImage("Z"), Path("image.cue"));
        EXPECT_TRUE(std::filesystem::exists(Path("image.bin")));
        EXPECT_EQ(host.IsLegalMedia("Z"), "Disk isn't empty.");
        // Under its own letter again: a new blank for the next image, which gets a free name.
        EXPECT_EQ(host.AttachImageWriter(Path("image.cue"), "z"), "Z");
        EXPECT_EQ(host.IsLegalMedia("Z"), "");
        EXPECT_EQ(host.Burn("Z", 65535), 0);
        EXPECT_EQ(host.WrittenImage("Z"), Path("image-2.cue"));
        // Another drive's letter is never taken over, nor reported on.
        EXPECT_EQ(host.AttachImageWriter(Path("other.cue"), "V"), "Y");
        EXPECT_EQ(host.WrittenImage("V"), "");
        host.DetachImageWriter("Y");
        EXPECT_EQ(AttachedDrives().count('Y'), 0u);
    }
    EXPECT_EQ(AttachedDrives().count('Z'), 0u);
    EXPECT_EQ(AttachedDrives().count('V'), 1u);
}

// A finished disc is refused before anything starts: error 7 is the only event, and Burn still
// returns 0.
TEST_F(ControlTest, BurnOnAFullDiscRaisesDiskIsntEmptyAndReturnsZero) {
    ASSERT_EQ(burner.Init(), std::nullopt);
    drive->InsertFinishedDisc();
    ASSERT_TRUE(burner.AddFile(TwoSecondWav()));
    EXPECT_EQ(burner.Burn("V", 2822), 0);
    EXPECT_EQ(listener.Errors(), (Errors{{7, "Disk isn't empty."}}));
    EXPECT_EQ(listener.Names(), std::vector<std::string>{"Error"});
}

// A WAV header over silence: any rate, any length (the data may be a hole in a sparse file).
void WriteWav(const std::string& path, std::uint32_t rate, std::uint64_t dataBytes) {
    // This is a 44-byte PCM header: the RIFF size is 36 plus the data size, the fmt chunk is 16
    // bytes long, format 1, two channels, byte rate rate × 4, block align 4, 16 bits. The data
    // size is cut to 32 bits.
    std::vector<std::uint8_t> h(44, 0);
    // Writes the low n bytes of v at offset at, least significant byte first.
    auto le = [&](std::size_t at, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) h[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    std::memcpy(&h[0], "RIFF", 4);
    le(4, static_cast<std::uint32_t>(36 + dataBytes), 4);
    std::memcpy(&h[8], "WAVEfmt ", 8);
    le(16, 16, 4);
    le(20, 1, 2);
    le(22, 2, 2);
    le(24, rate, 4);
    le(28, rate * 4, 4);
    le(32, 4, 2);
    le(34, 16, 2);
    std::memcpy(&h[36], "data", 4);
    le(40, static_cast<std::uint32_t>(dataBytes), 4);
    audio::test::WriteFileBytes(path, h);
    // Growing the file with resize_file writes no data, so the silence can stay a hole, and the
    // two 41-minute files cost little disk space.
    std::filesystem::resize_file(path, 44 + dataBytes);
}

// Every case must fail with its expected error before the drive receives a WRITE(10) (0x2A) or a
// MODE SELECT(10) (0x55) command, so no bad input ever touches the disc.
TEST_F(ControlTest, TracksThatCannotAllBeBurnedAreRefusedBeforeAnyWrite) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
        Errors expected;
    };
    const std::string missing = Path("missing.wav");
    const std::string oneHertz = Path("one-hertz.wav");
    const std::string raw = Path("raw.wav");
    // 41:05 each: with the pause before the second, 82:10 of audio.
    const std::uint64_t halfOfTooLong = (41 * 60 + 5) * 75 * std::uint64_t{2352} - 75 * 2352;
    const Case cases[] = {
        {"missing second track",
         [&] {
             burner.AddFile(TwoSecondWav());
             burner.AddFile(missing);
         },
         {{2, "Could not access a file. " + missing + ": no such file"}}},
        {"1 Hz",
         [&] {
             WriteWav(oneHertz, 1, 40);
             burner.AddFile(oneHertz);
         },
         {{2, "Could not access a file. " + oneHertz + ": a sample rate of 1 Hz is not supported"}}},
        {"100 tracks",
         [&] {
             // One sector of raw data, burned with Decode off, is enough for each of the 100
             // tracks; only their count is over the limit.
             audio::test::WriteFileBytes(raw, std::vector<std::uint8_t>(2352, 1));
             burner.Decode(false);
             for (int i = 0; i < 100; ++i) burner.AddFile(raw);
         },
         {{6, "too many tracks: 100, a CD holds 99"}}},
        {"too long",
         [&] {
             WriteWav(Path("a.wav"), 44100, halfOfTooLong);
             WriteWav(Path("b.wav"), 44100, halfOfTooLong);
             burner.AddFile(Path("a.wav"));
             burner.AddFile(Path("b.wav"));
         },
         {{6, "82:10 of audio does not fit on a 79:57 disc"}}},
        {"no such drive", [&] { burner.AddFile(TwoSecondWav()); }, {{6, "There is no CD drive Q."}}},
        {"not ready",
         [&] {
             burner.AddFile(TwoSecondWav());
             drive->SetNotReady(true);
         },
         {{6, "The drive is not ready."}}},
        {"tray open",
         [&] {
             burner.AddFile(TwoSecondWav());
             drive->OpenTray();
         },
         {{6, "The drive's tray is open."}}},
        {"no disc",
         [&] {
             burner.AddFile(TwoSecondWav());
             drive->RemoveDisc();
         },
         {{6, "There is no disc in the drive."}}},
    };
    for (const Case& c : cases) {
        // Each case starts with no faults, an empty list, Decode back on and no recorded events,
        // because earlier cases change all of these.
        drive->ClearFaults();
        burner.ClearTracks();
        burner.Decode(true);
        listener.events.clear();
        ASSERT_EQ(burner.Init(), std::nullopt);
        c.prepare();
        // Only the "no such drive" case burns to Q; every other case burns to V.
        EXPECT_EQ(burner.Burn(std::string(c.name) == "no such drive" ? "Q" : "V", 65535), 0) << c.name;
        EXPECT_EQ(listener.Errors(), c.expected) << c.name;
        EXPECT_EQ(drive->CommandCount(0x2A), 0) << c.name;
        EXPECT_EQ(drive->CommandCount(0x55), 0) << c.name;
    }
}

TEST_F(ControlTest, AnImageThatCannotBeWrittenIsNoFinishedBurn) {
    ASSERT_EQ(burner.Init(), std::nullopt);
    ASSERT_TRUE(burner.AddFile(TwoSecondWav()));
    // Something takes the image's name once the burn has begun writing.
    burner.SetMessagePump([&] {
        if (drive->CommandCount(0x2A) > 0) std::filesystem::create_directories(Path("disc.cue"));
    });
    EXPECT_EQ(burner.Burn("V", 65535), 0);
    EXPECT_EQ(listener.Errors(), (Errors{{4, "Error closing session."}}));
    EXPECT_NE(listener.Names().back(), "Finished");
    EXPECT_FALSE(std::filesystem::exists(Path("disc.bin")));
}

// The 2822 kB/s asked for reaches the drive as its write speed. Each track gives StartCaching,
// StartWriting, BurnProgress and ClosingTrack in that order, and ClosingSession and Finished come
// once at the end. The pump runs during the burn.
TEST_F(ControlTest, BurnSetsTheSpeedAndForwardsEveryEventInOrder) {
    ASSERT_EQ(burner.Init(), std::nullopt);
    ASSERT_TRUE(burner.AddFile(TwoSecondWav()));
    ASSERT_TRUE(burner.AddFile(TwoSecondWav()));
    int pumped = 0;
    burner.SetMessagePump([&] { ++pumped; });
    EXPECT_EQ(burner.Burn("V", 2822), 0);
    EXPECT_EQ(drive->CurrentWriteSpeed(), 2822);
    EXPECT_EQ(listener.Names(),
              (std::vector<std::string>{"StartCaching", "StartWriting", "BurnProgress", "ClosingTrack", "StartCaching",
                                        "StartWriting", "BurnProgress", "ClosingTrack", "ClosingSession", "Finished"}));
    EXPECT_GT(pumped, 0);
    ASSERT_EQ(drive->Disc()->Tracks().size(), 2u);
    EXPECT_EQ(drive->Disc()->Tracks()[1].length, 300);  // two seconds, padded to four
}

// SET CD SPEED never completes, so the speed step fails with error 0, yet the burn goes on to
// Finished.
TEST_F(ControlTest, ASpeedTheDriveRefusesIsReportedAndTheBurnGoesOn) {
    ASSERT_EQ(burner.Init(), std::nullopt);
    ASSERT_TRUE(burner.AddFile(TwoSecondWav()));
    drive->NeverComplete(0xBB);  // SET CD SPEED
    EXPECT_EQ(burner.Burn("V", 2822), 0);
    EXPECT_EQ(listener.Errors(), (Errors{{0, "Error set the writing speed."}}));
    EXPECT_EQ(listener.Names().back(), "Finished");
}

// The pump cancels once three progress events have come. The ten-second first track stops at 60
// sectors (0.8 s); the disc keeps that one track, its session is closed, the drive is unlocked and
// no Error event comes.
TEST_F(ControlTest, CancelFromTheHostsPumpEndsTheBurnCleanly) {
    ASSERT_EQ(burner.Init(), std::nullopt);
    ASSERT_TRUE(burner.AddFile(audio::test::Sox("ctl-ten.wav", "-n -r 44100 -c 2 -b 16 {out} synth 10 sine 440")));
    ASSERT_TRUE(burner.AddFile(TwoSecondWav()));
    int progress = 0;
    struct CancelAfterThree : controltest::RecordingListener {
        int* seen = nullptr;
        void BurnProgress(std::int16_t p, std::int16_t t) override {
            RecordingListener::BurnProgress(p, t);
            ++*seen;
        }
    } counting;
    counting.seen = &progress;
    burner.SetListener(&counting);
    burner.SetMessagePump([&] {
        if (progress == 3) {
            EXPECT_EQ(burner.Cancel(), 0);
        }
    });
    EXPECT_EQ(burner.Burn("V", 65535), 0);
    EXPECT_TRUE(counting.Errors().empty());
    ASSERT_EQ(drive->Disc()->Tracks().size(), 1u);
    EXPECT_EQ(drive->Disc()->Tracks()[0].length, 60);
    EXPECT_TRUE(drive->Disc()->SessionClosed());
    EXPECT_FALSE(drive->Locked());
}

// Inside the pump the track list can still change, and the running burn still writes its two
// tracks. A nested Burn and a DeInit are refused with 5 and Fun-prefixed errors, and Init still
// finds a route. Only "/a/later.mp3" stays on the list, a file that does not exist, whose
// TrackLength is 0.
TEST_F(ControlTest, CallsFromTheHostsHandlersDuringABurnLeaveItIntact) {
    ASSERT_EQ(burner.Init(), std::nullopt);
    ASSERT_TRUE(burner.AddFile(TwoSecondWav()));
    ASSERT_TRUE(burner.AddFile(TwoSecondWav()));
    bool called = false;
    burner.SetMessagePump([&] {
        if (called) return;
        called = true;
        EXPECT_EQ(burner.ClearTracks(), 0);
        EXPECT_TRUE(burner.AddFile("/a/later.mp3"));
        EXPECT_EQ(burner.TrackLength(1), 0);
        EXPECT_EQ(burner.Burn("V", 65535), 5);
        EXPECT_EQ(burner.DeInit(), 5);
        EXPECT_EQ(burner.Init(), std::nullopt);
    });
    EXPECT_EQ(burner.Burn("V", 65535), 0);
    EXPECT_EQ(listener.Errors(),
              (Errors{{5, "FunBurn:A burn is already running."}, {5, "FunDeInit:A burn is running."}}));
    EXPECT_EQ(drive->Disc()->Tracks().size(), 2u);
    EXPECT_EQ(burner.GetTracks(), std::optional<std::vector<std::string>>({"/a/later.mp3"}));
}

// The listener and the pump both throw, and the burn still writes its one track and returns 0.
TEST_F(ControlTest, FailuresInTheHostsHandlersDoNotStopTheBurn) {
    struct Throwing : cAudioBurnerEvents {
        void BurnProgress(std::int16_t, std::int16_t) override { throw std::runtime_error("host"); }
    } throwing;
    burner.SetListener(&throwing);
    burner.SetMessagePump([] { throw std::runtime_error("pump"); });
    ASSERT_EQ(burner.Init(), std::nullopt);
    ASSERT_TRUE(burner.AddFile(TwoSecondWav()));
    EXPECT_EQ(burner.Burn("V", 65535), 0);
    EXPECT_EQ(drive->Disc()->Tracks().size(), 1u);
}

// DeInit empties the list, so after a new Init, TrackLength(1) returns 0 instead of throwing.
TEST_F(ControlTest, DeInitReleasesTheTrackList) {
    ASSERT_EQ(burner.Init(), std::nullopt);
    ASSERT_TRUE(burner.AddFile("/a/1.wav"));
    EXPECT_EQ(burner.DeInit(), 0);
    EXPECT_EQ(burner.TrackCount(), 0);
    EXPECT_EQ(burner.Init(), std::nullopt);
    EXPECT_EQ(burner.TrackLength(1), 0);
}

// With Decode off the ten sectors are sent as they are, with no caching step, so StartWriting is
// the first event; EjectAfterWrite leaves the tray open at the end.
TEST_F(ControlTest, DecodeOffBurnsTheFileAsItIs) {
    ASSERT_EQ(burner.Init(), std::nullopt);
    const std::vector<std::uint8_t> raw(2352 * 10, 7);
    audio::test::WriteFileBytes(Path("raw.wav"), raw);
    ASSERT_TRUE(burner.AddFile(Path("raw.wav")));
    burner.Decode(false);
    burner.EjectAfterWrite(true);
    EXPECT_EQ(burner.Burn("V", 65535), 0);
    EXPECT_EQ(drive->Medium(), VirtualMedium::TrayOpen);  // ejected
    EXPECT_EQ(listener.Names().front(), "StartWriting");
}

// A host that burns on a worker thread: its own thread keeps asking about other drives (each
// answer depends on that drive's sense data) and cancels, while the burn writes in real time.
TEST_F(ControlTest, ABurnOnAWorkerThreadLeavesTheHostsQueriesAndCancelToTheHost) {
    // At 706 kB/s with underrun protection off and a one-second buffer, ten seconds of audio take
    // about 2.5 s of real time, and any stall in feeding the drive would show up as an underrun.
    VirtualDriveOptions slow;
    slow.maxWriteSpeed = 706;  // 4x: ten seconds of audio take 2.5 s
    slow.underrunProtection = false;
    slow.realtimeBufferSeconds = 1;
    auto realtime = std::make_shared<VirtualDrive>(slow);
    realtime->InsertBlank(false, Path("worker.cue"));
    AttachDrive('R', realtime);
    // O has its tray open and F holds a finished disc, so each gives its own answer, and an answer
    // built from another drive's sense data would be wrong.
    auto open = std::make_shared<VirtualDrive>();
    open->OpenTray();
    AttachDrive('O', open);
    auto finished = std::make_shared<VirtualDrive>();
    finished->InsertFinishedDisc();
    AttachDrive('F', finished);

    struct Counting : controltest::RecordingListener {
        std::atomic<int> progress{0};
        void BurnProgress(std::int16_t p, std::int16_t t) override {
            RecordingListener::BurnProgress(p, t);
            ++progress;
        }
    } counting;
    burner.SetListener(&counting);
    ASSERT_EQ(burner.Init(), std::nullopt);
    ASSERT_TRUE(burner.AddFile(audio::test::Sox("ctl-ten.wav", "-n -r 44100 -c 2 -b 16 {out} synth 10 sine 440")));
    std::thread worker([&] { burner.Burn("R", 65535); });
    while (counting.progress < 3) std::this_thread::yield();
    int wrongAnswers = 0;
    // Fifty rounds of queries on O and F run while R writes; every answer that differs from that
    // drive's own state is counted.
    for (int i = 0; i < 50; ++i) {
        wrongAnswers += !burner.IsDriveOpened("O");
        wrongAnswers += burner.IsLegalMedia("F") != "Disk isn't empty.";
    }
    // The host's thread cancels. The worker's burn then ends with Finished and no error, leaving a
    // track shorter than its 750 sectors, a closed session and no underruns.
    EXPECT_EQ(burner.Cancel(), 0);
    worker.join();
    EXPECT_EQ(wrongAnswers, 0);
    EXPECT_TRUE(counting.Errors().empty());
    EXPECT_EQ(counting.Names().back(), "Finished");
    ASSERT_EQ(realtime->Disc()->Tracks().size(), 1u);
    EXPECT_LT(realtime->Disc()->Tracks()[0].length, 750);  // cancelled before its end
    EXPECT_TRUE(realtime->Disc()->SessionClosed());
    EXPECT_EQ(realtime->Underruns(), 0);
}

}  // namespace
}  // namespace tavrin
