// Simulation and verify as a C host asks for them (CHostBurn.c): the settings, the events with
// their texts, the refusal of a drive without test write, and a burn whose disc reads back
// differently; and a host that asks for neither gets the burn it always got.
#include <gtest/gtest.h>

#include <fstream>

#include "burner/audio/tests/AudioTestMedia.h"
#include "burner/control/tavrin.h"
#include "burner/control/tests/CHostBurn.h"
#include "burner/control/tests/ControlTestSupport.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

class BurnCheckCApi : public controltest::ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        // Ten seconds of bare CD audio, different in every sector.
        std::vector<std::uint8_t> bytes(750 * 2352);
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 13 + i / 2352);
        audio::test::WriteFileBytes(track, bytes);
    }
    bool ImageWritten() const { return fs::exists(folder / "disc.cue") && fs::exists(folder / "disc.bin"); }

    const std::string track = Path("track.wav");
    c_host_report report{};
};

TEST_F(BurnCheckCApi, AHostThatAsksForNeitherGetsThePlainBurn) {
    EXPECT_EQ(c_host_burn("V", track.c_str(), -1, -1, nullptr, nullptr, &report), 0);
    EXPECT_EQ(report.error, -1) << report.text;
    EXPECT_EQ(report.finished, 1);
    EXPECT_EQ(report.start_verifying + report.verified + report.simulated, 0);
    EXPECT_TRUE(ImageWritten());
    EXPECT_EQ(drive->CommandCount(0xBE), 0);  // nothing read back
}

TEST_F(BurnCheckCApi, ASimulationEndsSayingSoAndWritesNoImage) {
    EXPECT_EQ(c_host_burn("V", track.c_str(), 1, 1, nullptr, nullptr, &report), 0);
    EXPECT_EQ(report.error, -1) << report.text;
    EXPECT_EQ(report.simulated, 1);
    EXPECT_EQ(report.finished, 1);
    EXPECT_EQ(report.start_verifying, 0);
    EXPECT_STREQ(report.text,
                 "Simulation finished: the drive went through the whole burn without burning; the disc is still "
                 "blank. Nothing was burned, so there was nothing to verify.");
    EXPECT_FALSE(ImageWritten());
    EXPECT_EQ(drive->Medium(), VirtualMedium::BlankCdR);
}

TEST_F(BurnCheckCApi, ADriveWithoutTestWriteRefusesTheSimulation) {
    VirtualDriveOptions options;
    options.testWrite = false;
    auto plain = std::make_shared<VirtualDrive>(options);
    plain->InsertBlank(false, Path("plain.cue"));
    AttachDrive('W', plain);
    EXPECT_EQ(c_host_burn("W", track.c_str(), 1, 0, nullptr, nullptr, &report), 0);
    EXPECT_EQ(report.error, 11);
    EXPECT_STREQ(report.text, "The drive cannot simulate a burn: it offers no test write.");
    EXPECT_EQ(report.finished, 0);
    EXPECT_STREQ(tavrin_burn_result_message(11), "The drive cannot simulate a burn.");
}

TEST_F(BurnCheckCApi, VerifyEndsWithVerifiedOrWithTheTrackAndTimeOfTheFirstDifference) {
    EXPECT_EQ(c_host_burn("V", track.c_str(), 0, 1, nullptr, nullptr, &report), 0);
    EXPECT_EQ(report.error, -1) << report.text;
    EXPECT_EQ(report.start_verifying, 1);
    EXPECT_GT(report.verify_progress, 0);
    EXPECT_EQ(report.verified, 1);
    EXPECT_EQ(report.finished, 1);
    EXPECT_STREQ(report.text, "Verified: every track reads back as it was burned.");

    // The next disc goes bad at 00:07:30 of its track between the burn and the reading back.
    drive->InsertBlank(false, Path("bad.cue"));
    struct Flip {
        VirtualDrive* drive;
        static void At(void* user) {
            auto* self = static_cast<Flip*>(user);
            std::fstream bin(self->drive->WrittenBinPath(), std::ios::in | std::ios::out | std::ios::binary);
            bin.seekp(static_cast<std::streamoff>(self->drive->Disc()->Tracks()[0].start + 7 * 75 + 30) * 2352);
            bin.put('\x55');
        }
    } flip{drive.get()};
    EXPECT_EQ(c_host_burn("V", track.c_str(), 0, 1, &Flip::At, &flip, &report), 0);
    EXPECT_EQ(report.error, 12);
    EXPECT_STREQ(report.text, "Verify failed: track 1 differs from what was burned at 00:07:30.");
    EXPECT_EQ(report.verified + report.finished, 0);
    EXPECT_STREQ(tavrin_burn_result_message(12), "Verify failed.");
}

}  // namespace
}  // namespace tavrin
