// The public burner class: drives and speeds, the track list, results and error events.
#include <gtest/gtest.h>

#include <stdexcept>

#include "burner/audio/tests/AudioTestMedia.h"
#include "burner/control/tests/ControlTestSupport.h"
#include "burner/drive/HostWait.h"

namespace tavrin {
namespace {

using controltest::ControlTest;
using Errors = std::vector<std::pair<int, std::string>>;

std::string TwoSecondWav() {
    return audio::test::Sox("ctl-two.wav", "-n -r 44100 -c 2 -b 16 {out} synth 2 sine 440");
}

TEST_F(ControlTest, InitWithoutAnyDriveReportsNoInterfaces) {
    DetachAllDrives();
    EXPECT_EQ(burner.Init(), std::optional<std::int32_t>(12));
    EXPECT_EQ(listener.Errors(), (Errors{{12, "No interfaces"}}));
}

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

TEST_F(ControlTest, TrackListMethodsUseTheirIndexBases) {
    for (const char* p : {"/a/1.wav", "/a/2.mp3", "/a/3.ogg"}) EXPECT_TRUE(burner.AddFile(p));
    EXPECT_FALSE(burner.AddFile("/a/4.flac"));
    EXPECT_EQ(burner.TrackCount(), 3);
    EXPECT_EQ(burner.GetTracksX(), 3);
    EXPECT_EQ(burner.GetTracksXVal(0), "/a/1.wav");
    EXPECT_EQ(burner.RemoveTrack(1), 0);
    EXPECT_EQ(burner.GetTracksXVal(0), "/a/2.mp3");
    EXPECT_EQ(burner.MoveUp(1), 0);  // the first goes to the end
    EXPECT_EQ(burner.GetTracks(), std::optional<std::vector<std::string>>({"/a/3.ogg", "/a/2.mp3"}));
    EXPECT_EQ(burner.MoveDown(1), 0);
    EXPECT_EQ(burner.GetTracks(), std::optional<std::vector<std::string>>({"/a/2.mp3", "/a/3.ogg"}));
    EXPECT_EQ(burner.ClearTracks(), 0);
    EXPECT_EQ(burner.TrackCount(), 0);
    EXPECT_TRUE(listener.Errors().empty());
}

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

TEST_F(ControlTest, BurnOnAFullDiscRaisesDiskIsntEmptyAndReturnsZero) {
    ASSERT_EQ(burner.Init(), std::nullopt);
    drive->InsertFinishedDisc();
    ASSERT_TRUE(burner.AddFile(TwoSecondWav()));
    EXPECT_EQ(burner.Burn("V", 2822), 0);
    EXPECT_EQ(listener.Errors(), (Errors{{7, "Disk isn't empty."}}));
    EXPECT_EQ(listener.Names(), std::vector<std::string>{"Error"});
}

TEST_F(ControlTest, BurnFailuresComeAsErrorEventsWithTheResultMessage) {
    ASSERT_EQ(burner.Init(), std::nullopt);
    ASSERT_TRUE(burner.AddFile(Path("missing.wav")));
    EXPECT_EQ(burner.Burn("V", 65535), 0);
    EXPECT_EQ(listener.Errors(), (Errors{{2, "Could not access a file."}}));
}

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
    EXPECT_EQ(drive->Disc()->Tracks()[1].length, 150);
}

TEST_F(ControlTest, ASpeedTheDriveRefusesIsReportedAndTheBurnGoesOn) {
    ASSERT_EQ(burner.Init(), std::nullopt);
    ASSERT_TRUE(burner.AddFile(TwoSecondWav()));
    drive->NeverComplete(0xBB);  // SET CD SPEED
    EXPECT_EQ(burner.Burn("V", 2822), 0);
    EXPECT_EQ(listener.Errors(), (Errors{{0, "Error set the writing speed."}}));
    EXPECT_EQ(listener.Names().back(), "Finished");
}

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
    EXPECT_EQ(listener.Errors(), (Errors{{5, "FunBurn:A burn is already running."}, {5, "FunDeInit:A burn is running."}}));
    EXPECT_EQ(drive->Disc()->Tracks().size(), 2u);
    EXPECT_EQ(burner.GetTracks(), std::optional<std::vector<std::string>>({"/a/later.mp3"}));
}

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

TEST_F(ControlTest, DeInitReleasesTheTrackList) {
    ASSERT_EQ(burner.Init(), std::nullopt);
    ASSERT_TRUE(burner.AddFile("/a/1.wav"));
    EXPECT_EQ(burner.DeInit(), 0);
    EXPECT_EQ(burner.TrackCount(), 0);
    EXPECT_EQ(burner.Init(), std::nullopt);
    EXPECT_EQ(burner.TrackLength(1), 0);
}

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

}  // namespace
}  // namespace tavrin
