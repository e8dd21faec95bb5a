/*
 * Tests the parsing of a virtual-drive spec of semicolon-separated LETTER=KIND[,OPTION][:PATH]
 * entries into VirtualDriveSetting values. A bad entry is skipped and adds one message to the
 * error list, while the other entries still parse. MakeVirtualDrive turns a setting into a
 * VirtualDrive whose medium follows the kind, or returns null and fills the error.
 * AttachVirtualDrivesFromEnvironment reads kVirtualDrivesVariable, attaches each drive it could
 * make and returns how many it attached.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "burner/drive/AttachedDrives.h"
#include "burner/drive/tests/DriveTestSupport.h"
#include "burner/drive/virtual/VirtualDriveSettings.h"

namespace tavrin {
namespace {

TEST(VirtualDriveSettings, ParsesLettersKindsAndPaths) {
    std::vector<std::string> errors;
    const auto settings =
        ParseVirtualDriveSettings(" v=blank-cdr:/tmp/out.cue ; W=Audio:/music/a b.cue;X=dvd;Y=open;Z=empty;", errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(settings.size(), 5u);
    EXPECT_EQ(settings[0].letter, 'V');
    EXPECT_EQ(settings[0].kind, "blank-cdr");
    EXPECT_EQ(settings[0].path, "/tmp/out.cue");
    EXPECT_EQ(settings[1].kind, "audio");
    EXPECT_EQ(settings[1].path, "/music/a b.cue");
    EXPECT_EQ(settings[2].kind, "dvd");
    // With no option, realtimeBufferSeconds stays 0.
    EXPECT_EQ(settings[0].realtimeBufferSeconds, 0);
}

TEST(VirtualDriveSettings, RealtimeIsAnOptionOfTheKind) {
    std::vector<std::string> errors;
    const auto settings = ParseVirtualDriveSettings(
        "V=blank-cdr,realtime:/tmp/a,b.cue;W=Blank-CDRW, realtime=0.5;X=blank-cdr,fast;Y=blank-cdr,realtime=0;"
        "Z=blank-cdr,realtime=2s",
        errors);
    ASSERT_EQ(settings.size(), 2u);
    EXPECT_EQ(settings[0].kind, "blank-cdr");
    EXPECT_EQ(settings[0].path, "/tmp/a,b.cue");
    EXPECT_EQ(settings[0].realtimeBufferSeconds, kDefaultRealtimeBufferSeconds);
    EXPECT_EQ(settings[1].kind, "blank-cdrw");
    EXPECT_EQ(settings[1].realtimeBufferSeconds, 0.5);
    // Zero and values with units are not accepted as seconds. Each such entry is dropped with its
    // own message.
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "X: unknown option \"fast\" (known: realtime, realtime=SECONDS)",
                          "Y: unknown option \"realtime=0\" (known: realtime, realtime=SECONDS)",
                          "Z: unknown option \"realtime=2s\" (known: realtime, realtime=SECONDS)",
                      }));
    // Such a writer lacks underrun protection: a host cannot switch the underrun off.
    std::string error;
    VirtualDriveSetting realtime{'V', "blank-cdr", ""};
    realtime.realtimeBufferSeconds = 1;
    // A setting built directly with one second of buffer still makes a drive.
    EXPECT_NE(MakeVirtualDrive(realtime, error), nullptr);
}

TEST(VirtualDriveSettings, BadEntriesAreSkippedWithAReason) {
    std::vector<std::string> errors;
    const auto settings = ParseVirtualDriveSettings(
        "VV=dvd;1=dvd;K=floppy;A=audio;B=dvd;B=empty;C;Q=blank-cdr:/tmp/a\"b.cue;R=blank-cdr:/tmp/a\nb.cue", errors);
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_EQ(settings[0].letter, 'B');
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "\"VV=dvd\": expected LETTER=KIND[,OPTION][:PATH]",
                          "\"1=dvd\": expected LETTER=KIND[,OPTION][:PATH]",
                          "K: unknown disc kind \"floppy\"",
                          "A: audio needs the path of a CUE sheet",
                          "B: letter given twice",
                          "\"C\": expected LETTER=KIND[,OPTION][:PATH]",
                          "Q: an image name cannot hold a \" or a line break (/tmp/a\"b.cue)",
                          "R: an image name cannot hold a \" or a line break (/tmp/a\nb.cue)",
                      }));
}

TEST(VirtualDriveSettings, DrivesAreMadeWithTheirDiscs) {
    std::string error;
    // error is only written on failure, so one string serves every call.
    EXPECT_EQ(MakeVirtualDrive({'V', "dvd", ""}, error)->Medium(), VirtualMedium::Dvd);
    EXPECT_EQ(MakeVirtualDrive({'V', "open", ""}, error)->Medium(), VirtualMedium::TrayOpen);
    EXPECT_EQ(MakeVirtualDrive({'V', "empty", ""}, error)->Medium(), VirtualMedium::NoDisc);
    EXPECT_EQ(MakeVirtualDrive({'V', "finished", ""}, error)->Medium(), VirtualMedium::FinishedCd);
    EXPECT_EQ(MakeVirtualDrive({'V', "blank-cdrw", ""}, error)->Medium(), VirtualMedium::BlankCdRw);
    // A CUE sheet that cannot be opened gives null and a "cannot open" message.
    EXPECT_EQ(MakeVirtualDrive({'V', "audio", "/nonexistent/x.cue"}, error), nullptr);
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

// A FIFO or a device named as an image, or a file far too large for a CUE sheet, is refused at
// once instead of hanging the program or filling its memory.
TEST(VirtualDriveSettings, AnAudioImageIsReadOnlyFromRegularFilesOfSaneSize) {
    const std::filesystem::path folder = tavrin::testing::FreshTestFolder("tavrin-audio-image-");
    const std::string fifo = (folder / "fifo.cue").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string error;
    // A FIFO and a device node are both refused by file type, before any read.
    EXPECT_EQ(MakeVirtualDrive({'W', "audio", fifo}, error), nullptr);
    EXPECT_EQ(error, fifo + " is not a regular file");
    EXPECT_EQ(MakeVirtualDrive({'W', "audio", "/dev/zero"}, error), nullptr);
    EXPECT_EQ(error, "/dev/zero is not a regular file");

    const std::string fifoBin = (folder / "fifo.bin").string();
    ASSERT_EQ(::mkfifo(fifoBin.c_str(), 0600), 0);
    // The sheet names fifo.bin without a folder. The error gives the full path next to the sheet,
    // so the BIN name is taken from the sheet's folder.
    std::ofstream(folder / "binfifo.cue") << "FILE \"fifo.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n";
    EXPECT_EQ(MakeVirtualDrive({'W', "audio", (folder / "binfifo.cue").string()}, error), nullptr);
    EXPECT_EQ(error, fifoBin + " is not a regular file");

    const std::string huge = (folder / "huge.cue").string();
    std::ofstream(huge).close();
    // 3 MiB of zeros is over the 1 MiB limit on a CUE sheet.
    std::filesystem::resize_file(huge, 3 * 1024 * 1024);
    EXPECT_EQ(MakeVirtualDrive({'W', "audio", huge}, error), nullptr);
    EXPECT_EQ(error, huge + " is larger than a CUE sheet can be (1 MiB)");
    std::filesystem::remove_all(folder);
}

TEST(VirtualDriveSettings, TheEnvironmentAttachesDrives) {
    DetachAllDrives();
    setenv(kVirtualDrivesVariable, "V=blank-cdr;W=dvd;X=audio:/nonexistent.cue", 1);
    // X's sheet does not exist, so only V and W are attached and 2 is returned.
    EXPECT_EQ(AttachVirtualDrivesFromEnvironment(), 2);
    unsetenv(kVirtualDrivesVariable);
    const auto drives = AttachedDrives();
    EXPECT_EQ(drives.size(), 2u);
    EXPECT_TRUE(drives.count('V'));
    EXPECT_TRUE(drives.count('W'));
    DetachAllDrives();
    // With the variable unset, nothing is attached.
    EXPECT_EQ(AttachVirtualDrivesFromEnvironment(), 0);
}

}  // namespace
}  // namespace tavrin
