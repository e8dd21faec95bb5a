// A burn as tavrin-burn runs it, in-process on a virtual writer; and the program itself.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <fstream>

#include "burner/audio/tests/AudioTestMedia.h"
#include "burner/cli/BurnRun.h"
#include "burner/control/tests/ControlTestSupport.h"

namespace tavrin::cli {
namespace {

// The user presses Ctrl-C (or the session ends) while the drive takes its third write.
class InterruptedDrive final : public ScsiTarget {
public:
    // Wraps a virtual drive and forwards every command to it, counting writes on the way.
    InterruptedDrive(std::shared_ptr<VirtualDrive> drive, int signal) : drive_(std::move(drive)), signal_(signal) {}
    ScsiOutcome Execute(const ScsiCommand& c) override {
        // Only commands whose first CDB byte is 0x2A are counted; on the third the signal is
        // raised first, and the command still reaches the drive.
        if (c.cdb[0] == 0x2A && ++writes_ == 3) std::raise(signal_);
        return drive_->Execute(c);
    }

private:
    std::shared_ptr<VirtualDrive> drive_;
    int signal_;
    int writes_ = 0;
};

// Reads a whole temporary file from its start; rewind is also the seek that lets writes just made
// through the same FILE be read back.
std::string Text(std::FILE* f) {
    std::rewind(f);
    std::string text;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    return text;
}

// Each test gets a fresh fixture, so out and err start empty; the burner and the virtual drive
// come from ControlTest.
class BurnRun : public controltest::ControlTest {
protected:
    // A burn on virtual drive V with the given files, every other option left at its default.
    BurnOptions Options(std::vector<std::string> files) {
        BurnOptions o;
        o.action = Action::Burn;
        o.drive = "V";
        o.files = std::move(files);
        return o;
    }
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    // The files are closed before ControlTest's own teardown runs.
    void TearDown() override {
        std::fclose(out);
        std::fclose(err);
        ControlTest::TearDown();
    }
};

std::string Wav(const char* name, const char* seconds) {
    // Asks sox for a 440 Hz sine of the given seconds at 44100 Hz, two channels and 16 bits, the
    // sample format of CD audio.
    return audio::test::Sox(name, std::string("-n -r 44100 -c 2 -b 16 {out} synth ") + seconds + " sine 440");
}

TEST_F(BurnRun, BurnsAndShowsEveryStage) {
    // Init gives no value when it succeeds.
    ASSERT_EQ(burner.Init(), std::nullopt);
    // Two tracks burned track at once: each is cached, written and closed in turn, then the
    // session is closed.
    EXPECT_EQ(RunBurn(burner, Options({Wav("cli-five.wav", "5"), Wav("cli-b.wav", "1")}), out, err), 0);
    EXPECT_EQ(Text(out),
              "Track 1/2: caching\nTrack 1/2: writing\nTrack 1/2: closing track\n"
              "Track 2/2: caching\n"
              "Track 2 lasts 1.0 s; it is padded with silence to 4 s, the shortest track a CD holds.\n"
              "Track 2/2: writing\nTrack 2/2: closing track\nClosing session\nFinished\n"
              "Image: " +
                  Path("disc.cue") + "\n");
    EXPECT_EQ(Text(err), "");
    // The virtual drive's disc holds both tracks, the short one included.
    EXPECT_EQ(drive->Disc()->Tracks().size(), 2u);
}

TEST_F(BurnRun, SimulationAndVerifySayHowTheBurnEnded) {
    ASSERT_EQ(burner.Init(), std::nullopt);
    BurnOptions simulated = Options({Wav("cli-five.wav", "5")});
    simulated.simulate = true;
    simulated.verify = true;
    // With simulate and verify both set, the run still ends with status 0.
    EXPECT_EQ(RunBurn(burner, simulated, out, err), 0);
    // No image: nothing was burned.
    EXPECT_NE(Text(out).find("Closing session\n"
                             "Simulation finished: the drive went through the whole burn without burning; the disc "
                             "is still blank. Nothing was burned, so there was nothing to verify.\n"
                             "Finished (simulation: nothing was burned)\n"),
              std::string::npos)
        << Text(out);
    // No "Image:" line, because a simulation writes no image, and the virtual medium is still a
    // blank CD-R.
    EXPECT_EQ(Text(out).find("Image:"), std::string::npos);
    EXPECT_EQ(drive->Medium(), VirtualMedium::BlankCdR);

    BurnOptions verified = Options({Wav("cli-five.wav", "5")});
    verified.verify = true;
    // out is replaced so that the second run's text is checked alone; the same burner and the
    // still-blank drive are used again.
    std::fclose(out);
    out = std::tmpfile();
    EXPECT_EQ(RunBurn(burner, verified, out, err), 0);
    // A real burn with verify reads the disc back after the session is closed and before Finished.
    EXPECT_NE(Text(out).find("Closing session\nVerifying: reading the disc back\n"
                             "Verified: every track reads back as it was burned.\nFinished\nImage: " +
                             Path("disc.cue") + "\n"),
              std::string::npos)
        << Text(out);
    EXPECT_EQ(Text(err), "");
}

TEST_F(BurnRun, DiscAtOnceWithoutPausesShowsTheStagesOfOneSession) {
    ASSERT_EQ(burner.Init(), std::nullopt);
    BurnOptions o = Options({Wav("cli-five.wav", "5"), Wav("cli-b.wav", "1")});
    o.discAtOnce = true;
    // Disc at once with no pause between the tracks.
    o.pauseMs = 0;
    EXPECT_EQ(RunBurn(burner, o, out, err), 0);
    // Every track is decoded before the cue sheet names where each one lies.
    EXPECT_EQ(Text(out),
              "Track 1/2: caching\nTrack 2/2: caching\n"
              "Track 2 lasts 1.0 s; it is padded with silence to 4 s, the shortest track a CD holds.\n"
              "Track 1/2: writing\nTrack 2/2: writing\nClosing session\nFinished\n"
              "Image: " +
                  Path("disc.cue") + "\n");
    EXPECT_EQ(Text(err), "");
    ASSERT_EQ(drive->Disc()->Tracks().size(), 2u);
    // With a pause of 0, the second track's pregap begins where the track begins, so it has no
    // pregap.
    EXPECT_EQ(drive->Disc()->Tracks()[1].pregapStart, drive->Disc()->Tracks()[1].start);
}

TEST_F(BurnRun, ACueSheetIsBurnedAsItsTracksOrRefusedWithItsLine) {
    ASSERT_EQ(burner.Init(), std::nullopt);
    const std::string wav = Wav("cli-long.wav", "9");
    const std::string cue = Path("album.cue");
    // One WAV file is split into two tracks by INDEX times; the second track starts at 00:04:50.
    std::ofstream(cue) << "PERFORMER \"Us\"\nFILE \"" << wav
                       << "\" WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n TRACK 02 AUDIO\n  INDEX 01 00:04:50\n";
    BurnOptions o = Options({});
    o.cue = cue;
    EXPECT_EQ(RunBurn(burner, o, out, err), 0) << Text(err);
    EXPECT_NE(Text(out).find("Track 2/2: writing\n"), std::string::npos) << Text(out);
    ASSERT_EQ(drive->Disc()->Tracks().size(), 2u);
    // INDEX times are minutes, seconds and frames at 75 frames a second: 4 × 75 + 50 = 350.
    EXPECT_EQ(drive->Disc()->Tracks()[1].start, 4 * 75 + 50);

    // The sheet is rewritten with frame 99, beyond the 0 to 74 frames a second has; o still names
    // the same path.
    std::ofstream(cue) << "FILE x.wav WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:99\n";
    std::FILE* err2 = std::tmpfile();
    // A sheet that cannot be read gives status 2 and names its file and line; err2 is new, so it
    // holds only this run's message.
    EXPECT_EQ(RunBurn(burner, o, out, err2), 2);
    EXPECT_EQ(Text(err2), "tavrin-burn: " + cue + ": line 3: bad INDEX\n");
    std::fclose(err2);
}

TEST_F(BurnRun, FailureGivesTheMessageAndANonZeroStatus) {
    ASSERT_EQ(burner.Init(), std::nullopt);
    // A finished disc cannot be written to: the burner's error 7 ends the run with status 1.
    drive->InsertFinishedDisc();
    EXPECT_EQ(RunBurn(burner, Options({Wav("cli-a.wav", "2")}), out, err), 1);
    EXPECT_EQ(Text(err), "tavrin-burn: Disk isn't empty. (error 7)\n");
    // A text file given as a track ends with status 2, the status also used for bad options and
    // bad cue sheets.
    EXPECT_EQ(RunBurn(burner, Options({"notes.txt"}), out, err), 2);
}

TEST_F(BurnRun, StopSignalsCancelThroughTheBurnerAndCloseTheDisc) {
    const std::string ten = Wav("cli-ten.wav", "10");
    const std::string two = Wav("cli-a.wav", "2");
    // Each stop signal in turn; each pass attaches a fresh interrupting wrapper and initialises
    // the burner again.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        auto interrupted = std::make_shared<InterruptedDrive>(drive, signal);
        AttachDrive('V', interrupted);
        ASSERT_EQ(burner.Init(), std::nullopt);
        // The status is 128 plus the signal number, as a shell reports a process a signal ended:
        // 130 for SIGINT.
        EXPECT_EQ(RunBurn(burner, Options({ten, two}), out, err), 128 + signal);
        const std::string text = Text(out);
        EXPECT_NE(text.find("Cancelling"), std::string::npos) << text;
        EXPECT_NE(text.find("Closing session\nCancelled.\n"), std::string::npos) << text;
        EXPECT_EQ(text.find("Finished"), std::string::npos) << text;
        // Only the first track reaches the disc, cut short at a length of 60, yet the session is
        // closed and the drive unlocked.
        ASSERT_EQ(drive->Disc()->Tracks().size(), 1u);
        EXPECT_EQ(drive->Disc()->Tracks()[0].length, 60);
        EXPECT_TRUE(drive->Disc()->SessionClosed());
        EXPECT_FALSE(drive->Locked());
        // The program's own handling of the signal ended with the burn.
        struct sigaction now {};
        // Reads the handler without changing it: after RunBurn the signal is back to its default
        // action.
        sigaction(signal, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_DFL);
        // DeInit and a new blank disc with its own image path let the next signal start over; out
        // is replaced for the same reason.
        burner.DeInit();
        drive->InsertBlank(false, Path("disc-" + std::to_string(signal) + ".cue"));
        std::fclose(out);
        out = std::tmpfile();
    }
}

// The installed program against a virtual writer named in the environment.
std::string RunProgram(const std::string& command, int& status) {
    std::string output;
    // Standard error is merged into what is read from the pipe; WEXITSTATUS of pclose gives the
    // command's exit code.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    status = WEXITSTATUS(pclose(pipe));
    return output;
}

bool MachineHasOpticalDrives() {
    std::error_code ignored;
    // Any /dev entry whose name starts with "sr" counts; an unreadable /dev sets the error code
    // and gives false instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator("/dev", ignored))
        if (entry.path().filename().string().rfind("sr", 0) == 0) return true;
    return false;
}

TEST(TavrinBurnProgram, BurnsToAnImageAndReportsFailures) {
    // The program looks at every drive of the machine; a test must never reach a real one.
    if (MachineHasOpticalDrives()) GTEST_SKIP() << "this machine has optical drives";
    const std::string dir = ::testing::TempDir() + "tavrin-burn-program-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    // Two virtual drives: V is a blank CD-R writing its image into dir, and W holds a finished
    // disc.
    const std::string env = "TAVRIN_VIRTUAL_DRIVES='V=blank-cdr:" + dir + "/disc.cue;W=finished' ";
    int status = -1;
    // The listing names each drive and its disc: V blank, W refused as not empty.
    std::string output = RunProgram(env + TAVRIN_BURN_PROGRAM " --list", status);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("V: QUORVEX"), std::string::npos) << output;
    EXPECT_NE(output.find("blank, ready to burn"), std::string::npos) << output;
    EXPECT_NE(output.find("Disk isn't empty."), std::string::npos) << output;

    // The track path is single-quoted for the shell.
    output = RunProgram(env + TAVRIN_BURN_PROGRAM " --drive V '" + Wav("cli-a.wav", "2") + "'", status);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("Finished"), std::string::npos) << output;
    std::ifstream cue(dir + "/disc.cue");
    EXPECT_TRUE(cue.good());
    // After Finished the program prints where the image was written.
    EXPECT_NE(output.find("Finished\nImage: " + dir + "/disc.cue\n"), std::string::npos) << output;

    output = RunProgram(env + TAVRIN_BURN_PROGRAM " --drive W '" + Wav("cli-a.wav", "2") + "'", status);
    EXPECT_EQ(status, 1) << output;
    EXPECT_NE(output.find("Disk isn't empty."), std::string::npos) << output;

    // --speed without its value is a usage mistake: status 2 and the usage text.
    output = RunProgram(TAVRIN_BURN_PROGRAM " --speed", status);
    EXPECT_EQ(status, 2) << output;
    EXPECT_NE(output.find("Usage:"), std::string::npos) << output;
    // Mistakes are named before the usage; no arguments at all is one.
    for (const char* args : {" --frobnicate", ""}) {
        output = RunProgram(TAVRIN_BURN_PROGRAM + std::string(args), status);
        EXPECT_EQ(status, 2) << output;
        EXPECT_EQ(output.rfind("tavrin-burn: ", 0), 0u) << output;
        EXPECT_LT(output.find("tavrin-burn: "), output.find("Usage:")) << output;
    }
    output = RunProgram(TAVRIN_BURN_PROGRAM " --version", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(output.rfind("tavrin-burn 1.", 0), 0u) << output;

    // A mistake in the setting is told once, however often the library looks for drives; a
    // speed above the drive's fastest says which speed is used.
    const std::string mistaken = "TAVRIN_VIRTUAL_DRIVES='X=bogus;V=blank-cdr:" + dir + "/second.cue' ";
    // X names an unknown disc kind, which must be reported once; --speed 99 asks more than V's
    // 40x, so the burn goes on at 7056 kB/s.
    output = RunProgram(mistaken + TAVRIN_BURN_PROGRAM " --speed 99 --drive V '" + Wav("cli-a.wav", "2") + "'", status);
    EXPECT_EQ(status, 0) << output;
    std::size_t told = 0;
    // Counts every occurrence, each search starting just past the last one found.
    for (std::size_t at = output.find("unknown disc kind"); at != std::string::npos;
         at = output.find("unknown disc kind", at + 1))
        ++told;
    EXPECT_EQ(told, 1u) << output;
    EXPECT_NE(output.find("Drive V writes at most 7056 kB/s (40x); burning at that speed."), std::string::npos)
        << output;

    // Without any drive the program says what to do about it.
    if (!std::filesystem::exists("/dev/sg0")) {
        // Runs only where no SCSI generic device exists, and env -u removes the variable, so no
        // drive is reached: status 3 and the help text with both ways out.
        output = RunProgram("env -u TAVRIN_VIRTUAL_DRIVES " TAVRIN_BURN_PROGRAM " --list", status);
        EXPECT_EQ(status, 3) << output;
        EXPECT_NE(output.find("join the cdrom group"), std::string::npos) << output;
        EXPECT_NE(output.find("TAVRIN_VIRTUAL_DRIVES=\"V=blank-cdr:"), std::string::npos) << output;
    }
    std::filesystem::remove_all(dir);
}

// Track names are bytes: one that is not UTF-8 and one of all the 255 bytes a name may have are
// burned like any other (their cache files fit in the temporary folder).
TEST(TavrinBurnProgram, TracksOfAnyNameAreBurned) {
    if (MachineHasOpticalDrives()) GTEST_SKIP() << "this machine has optical drives";
    const std::string dir = ::testing::TempDir() + "tavrin-burn-names-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    const std::string wav = Wav("cli-a.wav", "2");
    // A track name whose bytes are not UTF-8.
    const std::string bytes = dir + "/\xff\xfe.wav";
    // 251 letters plus ".wav" make a name of 255 bytes.
    const std::string longest = dir + "/" + std::string(251, 'a') + ".wav";
    for (const std::string& track : {bytes, longest}) std::filesystem::copy_file(wav, track);
    int status = -1;
    // TMPDIR points the cache files into dir, beside the tracks with the long names.
    const std::string output =
        RunProgram("TMPDIR='" + dir + "' TAVRIN_VIRTUAL_DRIVES='V=blank-cdr:" + dir +
                       "/disc.cue' " TAVRIN_BURN_PROGRAM " --drive V '" + bytes + "' '" + longest + "'",
                   status);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("Track 2/2: closing track"), std::string::npos) << output;
    // The burn leaves disc.bin beside the disc.cue named for V.
    EXPECT_TRUE(std::filesystem::exists(dir + "/disc.bin"));
    std::filesystem::remove_all(dir);
}

// A FIFO given as a track would block its reader for ever: it is refused before the burn, when
// decoding and when burning files as they are.
TEST(TavrinBurnProgram, AFifoAsATrackIsRefusedInsteadOfWaitedOn) {
    if (MachineHasOpticalDrives()) GTEST_SKIP() << "this machine has optical drives";
    const std::string dir = ::testing::TempDir() + "tavrin-burn-fifo-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    const std::string fifo = dir + "/track.wav";
    // A FIFO with no writer: opening it for reading would wait for ever.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // timeout ends the program after 60 seconds should it wait on the FIFO anyway.
    const std::string env = "TAVRIN_VIRTUAL_DRIVES='V=blank-cdr:" + dir + "/disc.cue' timeout 60 ";
    // Once with decoding and once burning the file as it is.
    for (const char* mode : {"", " --no-decode"}) {
        int status = -1;
        const std::string output =
            RunProgram(env + TAVRIN_BURN_PROGRAM " --drive V" + mode + " '" + fifo + "'", status);
        EXPECT_EQ(status, 1) << mode << output;
        EXPECT_NE(output.find(fifo + ": not a regular file"), std::string::npos) << mode << output;
    }
    std::filesystem::remove_all(dir);
}

// A disk that takes no more (here a file size limit, as a full disk would) is named with the
// system's reason, for the cache file and for a virtual writer's image alike.
TEST(TavrinBurnProgram, AFullDiskIsNamedWithTheSystemsReason) {
    if (MachineHasOpticalDrives()) GTEST_SKIP() << "this machine has optical drives";
    const std::string dir = ::testing::TempDir() + "tavrin-burn-full-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    const std::string wav = Wav("cli-five.wav", "5");
    const std::string raw = dir + "/raw.wav";
    std::filesystem::copy_file(wav, raw);
    // The shell caps file size with ulimit and ignores SIGXFSZ, so an oversized write fails with
    // "File too large" instead of ending the process; the double quote opened here is closed by
    // each command below.
    const std::string limited = "bash -c \"ulimit -f 300; trap '' XFSZ; TMPDIR='" + dir +
                                "' TAVRIN_VIRTUAL_DRIVES='V=blank-cdr:" + dir + "/disc.cue' " TAVRIN_BURN_PROGRAM;
    int status = -1;
    // With decoding, the cache file reaches the limit first.
    std::string output = RunProgram(limited + " --drive V '" + wav + "'\"", status);
    EXPECT_EQ(status, 1) << output;
    EXPECT_NE(output.find("the cache file could not be written whole: File too large"), std::string::npos) << output;
    // Without decoding there is no cache file, so the limit is met by the image's .part file.
    output = RunProgram(limited + " --no-decode --drive V '" + raw + "'\"", status);
    EXPECT_EQ(status, 1) << output;
    EXPECT_NE(
        output.find("Write error... The disc image could not be written: " + dir + "/disc.bin.part: File too large"),
        std::string::npos)
        << output;
    std::filesystem::remove_all(dir);
}

TEST(TavrinBurnProgram, AnEmptyDriveIsNamedAsTheBurnNamesIt) {
    if (MachineHasOpticalDrives()) GTEST_SKIP() << "this machine has optical drives";
    // E is a virtual drive with no disc in it.
    const std::string env = "TAVRIN_VIRTUAL_DRIVES='E=empty' ";
    int status = -1;
    std::string output = RunProgram(env + TAVRIN_BURN_PROGRAM " --list", status);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("  disc:   There is no disc in the drive.\n"), std::string::npos) << output;
    output = RunProgram(env + TAVRIN_BURN_PROGRAM " --disc E", status);
    // The --disc output is checked whole: one line with the burner's own reason.
    EXPECT_EQ(output, "Drive E: There is no disc in the drive.\n");
    output = RunProgram(env + TAVRIN_BURN_PROGRAM " --drive E '" + Wav("cli-a.wav", "2") + "'", status);
    // A burn on the empty drive names it with the same words.
    EXPECT_NE(output.find("There is no disc in the drive."), std::string::npos) << output;
}

}  // namespace
}  // namespace tavrin::cli
