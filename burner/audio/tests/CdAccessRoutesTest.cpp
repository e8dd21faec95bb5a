// The three ways of reaching CD drives, each on device nodes served by virtual drives: SG_IO on
// the optical block devices, the kernel's CD-ROM requests on the same nodes, and SG_IO on the
// SCSI generic devices.
#include <gtest/gtest.h>

#include <filesystem>

#include "burner/audio/DecCDA.h"
#include "burner/audio/cd/cdASPI.h"
#include "burner/audio/cd/cdIOCTL.h"
#include "burner/audio/cd/cdManager.h"
#include "burner/audio/cd/cdSPTI.h"
#include "burner/audio/tests/CdTestDiscs.h"
#include "burner/drive/AttachedDrives.h"
#include "burner/drive/tests/DriveTestSupport.h"

namespace tavrin::audio {
namespace {

using tavrin::testing::FakeDeviceSystem;
using testing::ReadToEnd;
using testing::RecordingCdDrive;
using testing::SectorRange;
namespace fs = std::filesystem;

// Disc identifiers given to WriteAudioImage and SectorRange, so the sector contents show which
// image a read came from.
constexpr uint16_t kAlbum = 0x1000;
constexpr uint16_t kOther = 0x2000;

class CdAccessRoutes : public ::testing::Test {
protected:
    void SetUp() override {
        // Detaching first keeps drives that an earlier test attached under a letter, like G below,
        // out of this one.
        DetachAllDrives();
        folder = tavrin::testing::FreshTestFolder("tavrin-cd-");
        devices = std::make_shared<FakeDeviceSystem>();
        // Device node ioctls made by the code under test are answered by the virtual drives in
        // nodes.
        devices->onIoctl = [this](const std::string& path, unsigned long request, void* argument) {
            return nodes.Ioctl(path, request, argument);
        };
        VirtualDriveOptions reader;
        reader.vendor = "ACME";
        reader.product = "CD READER";
        reader.revision = "2.0";
        // The other disc: track 1 at 0 (300 sectors), track 2 at 300 (400 sectors).
        other = std::make_shared<RecordingCdDrive>(
            testing::WriteAudioImage(folder / "other", kOther, {{0, 0}, {300, 300}}, 700), reader);
        // The album: tracks of 451, 299 and 250 sectors.
        album = std::make_shared<RecordingCdDrive>(
            testing::WriteAudioImage(folder / "album", kAlbum, {{0, 0}, {301, 451}, {750, 750}}, 1000), reader);
    }
    void TearDown() override {
        DetachAllDrives();
        fs::remove_all(folder);
    }
    // The two drives as /dev/sr0 (D) and /dev/sr1 (E).
    void AsOpticalDevices() {
        devices->optical = {"/dev/sr0", "/dev/sr1"};
        nodes.drives = {{"/dev/sr0", other}, {"/dev/sr1", album}};
    }
    void AsGenericDevices() {
        devices->genericDriver = true;
        devices->generic = {"/dev/sg0", "/dev/sg1"};
        nodes.drives = {{"/dev/sg0", other}, {"/dev/sg1", album}};
    }

    fs::path folder;
    std::shared_ptr<FakeDeviceSystem> devices;
    testing::DeviceNodes nodes;
    std::shared_ptr<RecordingCdDrive> other, album;
};

TEST_F(CdAccessRoutes, PassThroughOnTheOpticalBlockDevices) {
    AsOpticalDevices();
    DecCDA source(devices);
    ASSERT_EQ(source.DeviceCount(), 2);
    EXPECT_EQ(source.DeviceChar(0), 'D');
    EXPECT_EQ(source.DeviceChar(1), 'E');
    // The INQUIRY fields keep their padding: an 8-byte vendor, a 16-byte product and a 4-byte
    // revision, joined by spaces.
    EXPECT_EQ(source.DeviceName(1), "ACME     CD READER        2.0 ");
    // Every device node was opened for reading and writing.
    for (const auto& open : devices->opens) EXPECT_TRUE(open.readWrite) << open.path;
    // Track 2 of the album on E starts at sector 451 and runs 299 sectors up to track 3 at 750.
    ASSERT_EQ(source.OpenSource("E:/Track02.cda"), 0);
    EXPECT_TRUE(ReadToEnd(source, 8192).first == SectorRange(kAlbum, 451, 299));
    // Only E's drive was read; the other disc was never touched.
    EXPECT_TRUE(other->reads.empty());
    // Timeouts are recorded in milliseconds, so cdSPTI's 5 seconds appear as 5000.
    for (uint32_t timeout : nodes.sgIoTimeouts) EXPECT_EQ(timeout, 5000u);
}

TEST_F(CdAccessRoutes, KernelCdromRequestsWhenPassThroughIsRefused) {
    AsOpticalDevices();
    // With SG_IO refused, the route in use is the kernel CD-ROM requests, as the generic drive
    // name below shows.
    nodes.sgIo = false;
    DecCDA source(devices);
    ASSERT_EQ(source.DeviceCount(), 2);
    EXPECT_EQ(source.DeviceChar(1), 'E');
    EXPECT_EQ(source.DeviceName(0), "Generic CD-ROM drive v1");
    ASSERT_EQ(source.OpenSource("E:/Track03.cda"), 0);
    EXPECT_TRUE(ReadToEnd(source, 8192).first == SectorRange(kAlbum, 750, 250));
    // This route also reads at most four sectors per request.
    for (auto [lba, count] : album->reads) EXPECT_LE(count, 4);
    EXPECT_EQ(source.OpenCD(), 0);
    // Opening the tray takes the disc away, and closing it brings the disc back.
    EXPECT_EQ(album->drive().Medium(), VirtualMedium::TrayOpen);
    EXPECT_FALSE(source.DiscPresent());
    EXPECT_EQ(source.CloseCD(), 0);
    EXPECT_TRUE(source.DiscPresent());
}

TEST_F(CdAccessRoutes, TheGenericDevicesWhenNoBlockDeviceWorks) {
    AsGenericDevices();
    // A track file for track 2 at sector 451, 299 sectors long. It is opened by a relative path in
    // the folder, with no drive letter in it.
    testing::WriteTrackFile(folder / "Track02.cda", 2, 451, 299);
    const testing::InFolder here(folder);
    DecCDA source(devices);
    ASSERT_EQ(source.DeviceCount(), 2);
    EXPECT_EQ(source.DeviceChar(0), '\0');  // no block device says it is the same drive
    EXPECT_EQ(source.OpenSource("Track02.cda"), 0);
    EXPECT_TRUE(ReadToEnd(source, 8192).first == SectorRange(kAlbum, 451, 299));
    // The generic route allows 60 seconds a command, recorded as 60000.
    for (uint32_t timeout : nodes.sgIoTimeouts) EXPECT_EQ(timeout, 60000u);

    // Without the generic driver no way is left.
    devices->genericDriver = false;
    // With no route able to find a drive, OpenSource refuses with 4.
    EXPECT_EQ(DecCDA(devices).OpenSource("Track02.cda"), 4);
}

TEST_F(CdAccessRoutes, TheFirstWayThatFindsADriveIsKept) {
    AsOpticalDevices();
    devices->genericDriver = true;
    devices->generic = {"/dev/sg0"};
    nodes.drives["/dev/sg0"] = album;
    // Each case gives the availability of SG_IO and the DisableIOCTL flag, and names the route
    // that should win by the name it gives the first drive.
    struct Case {
        bool sgIo, disableIoctl;
        const char* name;
    };
    for (const Case& c :
         {Case{true, false, "ACME     CD READER        2.0 "}, Case{false, false, "Generic CD-ROM drive v1"},
          Case{false, true, "ACME     CD READER        2.0 "}}) {
        nodes.sgIo = c.sgIo;
        // A fresh manager per case, since InitManager keeps the first route that found a drive.
        cdManager manager(devices);
        ASSERT_TRUE(manager.InitManager(c.disableIoctl));
        EXPECT_EQ(manager.DeviceName(0), c.name);
        // By letter both block devices; by host and target only the one generic device.
        EXPECT_EQ(manager.DeviceCount(), c.sgIo || !c.disableIoctl ? 2 : 1);
    }
}

TEST_F(CdAccessRoutes, EveryRouteAnswersWithTheSameCodes) {
    AsOpticalDevices();
    devices->genericDriver = true;
    devices->generic = {"/dev/sg0", "/dev/sg1"};
    nodes.drives["/dev/sg0"] = other;
    nodes.drives["/dev/sg1"] = album;
    std::vector<std::pair<const char*, std::unique_ptr<cCDAccess>>> routes;
    routes.emplace_back("pass-through", std::make_unique<cdSPTI>(devices));
    routes.emplace_back("cdrom requests", std::make_unique<cdIOCTL>(devices));
    routes.emplace_back("generic", std::make_unique<cdASPI>(devices));
    for (auto& [name, route] : routes) {
        SCOPED_TRACE(name);
        ASSERT_EQ(route->InitMe(), kCdOk);
        cTOC toc;
        uint8_t sector[kRawSectorBytes];
        // Nothing selected yet.
        EXPECT_EQ(route->GetTOC(toc), kCdNoDeviceSelected);
        EXPECT_EQ(route->ReadSectorsRAW(0, 1, sector), kCdNoDeviceSelected);
        EXPECT_EQ(route->OpenCD(), kCdNoDeviceSelected);
        EXPECT_EQ(route->CloseCD(), kCdNoDeviceSelected);
        EXPECT_FALSE(route->IsDiscPresent());
        EXPECT_EQ(route->SelectDevice(2), kCdOutOfRange);
        EXPECT_EQ(route->SelectDevice(-1), kCdOutOfRange);
        EXPECT_EQ(route->DeviceName(2), "");

        // On every route, index 1 is the album.
        ASSERT_EQ(route->SelectDevice(1), kCdOk);
        ASSERT_EQ(route->GetTOC(toc), kCdOk);
        // Four entries: the album's three tracks and the lead-out at 1000.
        EXPECT_EQ(toc.TrackCount(), 4u);
        EXPECT_EQ(toc.Track(2)->StartLBA(), 451);
        EXPECT_EQ(toc.Track(4)->StartLBA(), 1000);
        // Sector 999, the album's last, must read back the image's own bytes, while 1000 is the
        // lead-out.
        ASSERT_EQ(route->ReadSectorsRAW(999, 1, sector), kCdOk);
        EXPECT_TRUE(std::equal(sector, sector + kRawSectorBytes, SectorRange(kAlbum, 999, 1).begin()));
        EXPECT_EQ(route->ReadSectorsRAW(1000, 1, sector), kCdReadFailed);  // the lead-out
        album->drive().RemoveDisc();
        // The drive stays selected, so a missing disc fails the read with kCdFailed rather than
        // kCdNoDeviceSelected.
        EXPECT_EQ(route->GetTOC(toc), kCdFailed);
        EXPECT_FALSE(route->IsDiscPresent());
        std::string error;
        // The disc goes back in so the next route finds the album again.
        ASSERT_TRUE(album->drive().InsertAudioImage((folder / "album" / "disc.cue").string(), error)) << error;
        // DeInitMe drops both the list and the selection.
        route->DeInitMe();
        EXPECT_EQ(route->DeviceCount(), 0);
        EXPECT_EQ(route->GetTOC(toc), kCdNoDeviceSelected);
    }
}

TEST_F(CdAccessRoutes, DriveNamesEndAtTheirFirstZeroByte) {
    auto drive = std::make_shared<tavrin::testing::RecordingDrive>();
    // Answers INQUIRY with 36 bytes whose fields are shorter than their width and zero-padded;
    // every other command succeeds without data.
    drive->respond = [](const ScsiCommand& command, std::vector<uint8_t>& answer) {
        if (command.cdb[0] != 0x12) return ScsiOutcome::Good();
        answer.assign(36, 0);
        std::copy_n("AB", 2, answer.begin() + 8);
        std::copy_n("DRIVE X", 7, answer.begin() + 16);
        std::copy_n("1", 1, answer.begin() + 32);
        return ScsiOutcome::Good();
    };
    AttachDrive('G', drive);
    cdSPTI route(devices);
    ASSERT_EQ(route.InitMe(), kCdOk);
    EXPECT_EQ(route.DeviceChar(0), 'G');
    // Each field ends at its first zero byte, so no padding appears in the name.
    EXPECT_EQ(route.DeviceName(0), "AB DRIVE X 1");
    // INQUIRY asks for 76 bytes in its allocation byte.
    EXPECT_EQ(drive->commands.front().cdb, (std::vector<uint8_t>{0x12, 0, 0, 0, 76, 0}));
}

}  // namespace
}  // namespace tavrin::audio
