/*
 * Tests cCDROM, the shared transport, against the fake device system and the in-process ScsiTarget
 * drives that the DriveTest fixture provides. Optical nodes get letters from D upward in device
 * order, and an in-process drive takes its own letter unless a real drive already owns it. ExecCMD
 * picks a timeout from its long-wait flag and keeps the sense data of the last command that
 * completed. It runs the host message pump while it waits on a long command. Commands can be
 * routed by letter or by a two-byte host/target address, which reaches the matching generic sg
 * node.
 */
#include <scsi/scsi.h>
#include <scsi/sg.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "burner/drive/DriveTable.h"
#include "burner/drive/MmcCommands.h"
#include "burner/drive/clsManager.h"
#include "burner/drive/tests/DriveTestSupport.h"

namespace tavrin {
namespace {

using testing::DriveTest;
using testing::RecordingDrive;

class TransportTest : public DriveTest {
protected:
    // Instance returns one shared object, so the last sense and the chosen interface carry over
    // from call to call within a test.
    cCDROM& transport = cCDROM::Instance();
    // Six zero bytes form a TEST UNIT READY CDB.
    const std::uint8_t tur[6] = {};
};

TEST_F(TransportTest, OpticalDevicesGetLettersFromDInDeviceOrder) {
    devices->optical = {"/dev/sr0", "/dev/sr1"};
    auto virtualDrive = AttachRecorder('V');
    auto shadowed = AttachRecorder('E');  // a real drive already has E
    // C is never an optical letter. Lower case and a trailing colon are accepted.
    EXPECT_FALSE(transport.IsCDROM("C:"));
    EXPECT_TRUE(transport.IsCDROM("D:"));
    EXPECT_TRUE(transport.IsCDROM("e"));
    EXPECT_TRUE(transport.IsCDROM("V:"));
    EXPECT_FALSE(transport.IsCDROM("F:"));
    // Only the two optical nodes are opened, both read-write. Attached recorders open nothing.
    ASSERT_EQ(devices->opens.size(), 2u);
    EXPECT_EQ(devices->opens[0].path, "/dev/sr0");
    EXPECT_TRUE(devices->opens[0].readWrite);

    clsManager manager;
    // E is listed once even though two drives claim it, and the list ends with an empty string.
    EXPECT_EQ(manager.GetCDVDROMs(), (std::vector<std::string>{"D", "E", "V", ""}));
    EXPECT_TRUE(mmc::TestUnitReadyOnce("V"));
    EXPECT_EQ(virtualDrive->commands.size(), 1u);
    // The recorder shadowed at E never receives commands; the real node wins the letter.
    EXPECT_TRUE(shadowed->commands.empty());
}

TEST_F(TransportTest, ALetterWithoutADriveFailsWithoutSendingAndKeepsTheSense) {
    auto drive = AttachRecorder('V');
    // The drive answers CHECK CONDITION with sense key 2, ASC 0x3A, ASCQ 1.
    drive->respond = [](const ScsiCommand&, std::vector<std::uint8_t>&) { return ScsiOutcome::Check(2, 0x3A, 1); };
    // Arguments: address, CDB, CDB length, long-wait flag, direction, buffer, buffer length,
    // timeout in seconds.
    EXPECT_FALSE(transport.ExecCMD("V", tur, 6, false, kDirIn, nullptr, 0, 5));
    EXPECT_EQ(transport.LastASC(), 0x3A);
    // Unknown or empty letters fail before anything is sent. The count of 1 below shows this, and
    // the sense from V is kept.
    EXPECT_FALSE(transport.ExecCMD("Q", tur, 6, false, kDirIn, nullptr, 0, 5));
    EXPECT_FALSE(transport.ExecCMD("", tur, 6, false, kDirIn, nullptr, 0, 5));
    EXPECT_EQ(drive->commands.size(), 1u);
    EXPECT_EQ(transport.LastSK(), 2);
    EXPECT_EQ(transport.LastASC(), 0x3A);
    EXPECT_EQ(transport.LastASCQ(), 1);
}

TEST_F(TransportTest, TimeOutRules) {
    auto drive = AttachRecorder('V');
    transport.ExecCMD("V", tur, 6, false, kDirIn, nullptr, 0, 0);
    transport.ExecCMD("V", tur, 6, true, kDirIn, nullptr, 0, 0);
    transport.ExecCMD("V", tur, 6, false, kDirIn, nullptr, 0, 7);
    transport.ExecCMD("V", tur, 6, true, kDirIn, nullptr, 0, 7);
    ASSERT_EQ(drive->commands.size(), 4u);
    // A timeout of 0 on a short wait becomes 10 s. A long wait always uses 9999 s, whatever was
    // given; otherwise the given 7 s is kept.
    EXPECT_EQ(drive->commands[0].timeoutSeconds, 10u);
    EXPECT_EQ(drive->commands[1].timeoutSeconds, 9999u);
    EXPECT_EQ(drive->commands[2].timeoutSeconds, 7u);
    EXPECT_EQ(drive->commands[3].timeoutSeconds, 9999u);
}

TEST_F(TransportTest, SenseComesFromTheLastCompletedCommandOnly) {
    auto drive = AttachRecorder('V');
    int call = 0;
    drive->respond = [&](const ScsiCommand&, std::vector<std::uint8_t>&) {
        switch (call++) {
            case 0:
                return ScsiOutcome::Check(3, 0x0C, 0);
            case 1:
                return ScsiOutcome::TimedOut();
            default:
                return ScsiOutcome::Good();
        }
    };
    EXPECT_FALSE(transport.ExecCMD("V", tur, 6, false, kDirIn, nullptr, 0, 5));
    EXPECT_EQ(transport.LastSK(), 3);
    // A timed-out command did not complete, so the sense from the first call (key 3, ASC 0x0C)
    // stays.
    EXPECT_FALSE(transport.ExecCMD("V", tur, 6, false, kDirIn, nullptr, 0, 5));  // time-out
    EXPECT_EQ(transport.LastSK(), 3);
    EXPECT_EQ(transport.LastASC(), 0x0C);
    // A good completion resets the stored sense to zeros.
    EXPECT_TRUE(transport.ExecCMD("V", tur, 6, false, kDirIn, nullptr, 0, 5));
    EXPECT_EQ(transport.LastSK(), 0);
    EXPECT_EQ(transport.LastASC(), 0);
}

// A drive that finishes its long command only once the host's messages have run meanwhile.
class WaitsForTheHost : public ScsiTarget {
public:
    // Set by the message pump from the transport's thread. It is atomic because Execute polls it
    // while the transport waits.
    std::atomic<bool> hostRan{false};
    ScsiOutcome Execute(const ScsiCommand&) override {
        // Polls up to 5000 times at 1 ms, about 5 s. If the pump never ran, it answers with sense
        // key 4 so the test fails.
        for (int i = 0; i < 5000 && !hostRan; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return hostRan ? ScsiOutcome::Good() : ScsiOutcome::Check(4, 0, 0);
    }
};

TEST_F(TransportTest, HostMessagesRunDuringALongWait) {
    auto drive = std::make_shared<WaitsForTheHost>();
    AttachDrive('V', drive);
    int pumped = 0;
    // The transport calls this pump while a long command is pending. Here it also releases the
    // drive.
    SetMessagePump([&] {
        ++pumped;
        drive->hostRan = true;
    });
    EXPECT_TRUE(transport.ExecCMD("V", tur, 6, true, kDirIn, nullptr, 0, 5));
    EXPECT_GE(pumped, 1);
    pumped = 0;
    drive->hostRan = true;
    EXPECT_TRUE(transport.ExecCMD("V", tur, 6, false, kDirIn, nullptr, 0, 5));  // short: no pumping
    EXPECT_EQ(pumped, 0);
}

TEST_F(TransportTest, DescriptorFormatSenseIsReadToo) {
    auto drive = AttachRecorder('V');
    drive->respond = [](const ScsiCommand&, std::vector<std::uint8_t>&) {
        // Descriptor-format sense (response code 0x72) keeps key, ASC and ASCQ in bytes 1 to 3,
        // unlike the fixed format, which keeps the key in byte 2 and the ASC in byte 12.
        ScsiOutcome o = ScsiOutcome::Check(0, 0, 0);
        o.sense = {};
        o.sense[0] = 0x72;
        o.sense[1] = 0x02;
        o.sense[2] = 0x04;
        o.sense[3] = 0x01;
        return o;
    };
    EXPECT_FALSE(transport.ExecCMD("V", tur, 6, false, kDirIn, nullptr, 0, 5));
    EXPECT_EQ(transport.LastSK(), 2);
    EXPECT_EQ(transport.LastASC(), 4);
    EXPECT_EQ(transport.LastASCQ(), 1);
}

TEST_F(TransportTest, LetterRouteIsPreferredUnlessTheAddressRouteIsForced) {
    // genericDriver makes the address route available.
    devices->genericDriver = true;
    AttachRecorder('V');
    // The argument forces the address route when true. Unforced, the letter route wins because a
    // drive is attached.
    EXPECT_TRUE(transport.ChooseInterface(false));
    EXPECT_EQ(transport.CurrentInterface(), kInterfaceLetterRoute);
    EXPECT_TRUE(transport.ChooseInterface(true));
    EXPECT_EQ(transport.CurrentInterface(), kInterfaceAddressRoute);
}

TEST_F(TransportTest, WithoutAnyDriveOnlyTheAddressRouteCanBeChosen) {
    EXPECT_FALSE(transport.InterfaceAvailable(kInterfaceLetterRoute));
    // With no drive and no generic driver, neither route can be chosen.
    EXPECT_FALSE(transport.ChooseInterface(false));
    devices->genericDriver = true;
    EXPECT_TRUE(transport.ChooseInterface(false));
    EXPECT_EQ(transport.CurrentInterface(), kInterfaceAddressRoute);
}

// sr0 on host 2 target 1; sg0 is a disk, sg1 the same optical drive.
class AddressRouteTest : public TransportTest {
protected:
    // Models sr0 at host 2, target 1, with sg0 as a disk and sg1 as the generic node of that same
    // drive.
    void SetUp() override {
        TransportTest::SetUp();
        devices->optical = {"/dev/sr0"};
        devices->generic = {"/dev/sg0", "/dev/sg1"};
        devices->genericDriver = true;
        devices->onIoctl = [this](const std::string& path, unsigned long request, void* arg) {
            if (request == SCSI_IOCTL_GET_IDLUN && path == "/dev/sr0") {
                // GET_IDLUN packs the host into the top byte and the target into the low byte, so
                // (2 << 24) | 1 means host 2, target 1.
                static_cast<int*>(arg)[0] = (2 << 24) | 1;
                return 0;
            }
            if (request == SCSI_IOCTL_GET_BUS_NUMBER && path == "/dev/sr0") {
                *static_cast<int*>(arg) = 2;
                return 0;
            }
            // sg1 reports host 2, id 1, type 5, which matches sr0. sg0 reports type 0, so it is
            // not an optical drive.
            if (request == SG_GET_SCSI_ID) {
                auto* id = static_cast<sg_scsi_id*>(arg);
                id->host_no = path == "/dev/sg1" ? 2 : 0;
                id->scsi_id = path == "/dev/sg1" ? 1 : 0;
                id->scsi_type = path == "/dev/sg1" ? 5 : 0;
                return 0;
            }
            // Each SG_IO is recorded by path and succeeds.
            if (request == SG_IO) {
                sgIoPaths.push_back(path);
                return 0;
            }
            // Any other request fails with -1.
            return -1;
        };
    }
    std::vector<std::string> sgIoPaths;
};

TEST_F(AddressRouteTest, LettersAndAddressesMapBothWays) {
    auto virtualDrive = AttachRecorder('V');
    // The address is two bytes, host then target.
    EXPECT_EQ(transport.HAIDFromDrvChr("D"), std::string("\x02\x01", 2));
    // In-process drives sit at kInProcessHost with target 0.
    const std::string virtualAddress{static_cast<char>(kInProcessHost), '\0'};
    EXPECT_EQ(transport.HAIDFromDrvChr("V"), virtualAddress);
    EXPECT_EQ(transport.HAIDFromDrvChr("X"), "");

    EXPECT_EQ(transport.DrvIDFromDrvChr("D:"), "D");  // letter route: the letter itself
    EXPECT_EQ(transport.DrvChrFromDrvID("D"), "D");
    ASSERT_TRUE(transport.ChooseInterface(true));
    // Once the address route is forced, a drive ID becomes the two-byte address. An unknown letter
    // gives two zero bytes.
    EXPECT_EQ(transport.DrvIDFromDrvChr("d:"), std::string("\x02\x01", 2));
    EXPECT_EQ(transport.DrvIDFromDrvChr("X:"), std::string(2, '\0'));
    EXPECT_EQ(transport.DrvChrFromDrvID(std::string("\x02\x01", 2)), "D");
    // An unknown address maps back to an empty letter.
    EXPECT_EQ(transport.DrvChrFromDrvID(std::string("\x05\x05", 2)), "");

    // Commands by address reach the generic node of the optical drive, and in-process drives.
    EXPECT_TRUE(transport.ExecCMD(std::string("\x02\x01", 2), tur, 6, false, kDirIn, nullptr, 0, 5));
    // Sending by address reaches sg1 through SG_IO, not sr0.
    EXPECT_EQ(sgIoPaths, std::vector<std::string>{"/dev/sg1"});
    const std::string virtualId = transport.DrvIDFromDrvChr("V");
    EXPECT_TRUE(transport.ExecCMD(virtualId, tur, 6, false, kDirIn, nullptr, 0, 5));
    EXPECT_EQ(virtualDrive->commands.size(), 1u);
    EXPECT_EQ(transport.DrvChrFromDrvID(virtualId), "V");
}

TEST_F(AddressRouteTest, ADeviceThatIsNotAnOpticalDriveIsNeverWrittenTo) {
    ASSERT_TRUE(transport.ChooseInterface(true));
    transport.ExecCMD(std::string("\x00\x00", 2), tur, 6, false, kDirIn, nullptr, 0, 5);  // sg0's address
    // Any open of sg0 must be read-only.
    for (const auto& open : devices->opens) {
        if (open.path == "/dev/sg0") {
            EXPECT_FALSE(open.readWrite);
        }
    }
    EXPECT_TRUE(sgIoPaths.empty());
}

TEST_F(TransportTest, DriveNameJoinsTheChosenInquiryFields) {
    auto drive = AttachRecorder('V');
    // A 36-byte INQUIRY answer with text from byte 8: 8 bytes of vendor, 16 of product, 4 of
    // revision.
    drive->respond = [](const ScsiCommand&, std::vector<std::uint8_t>& answer) {
        answer.assign(36, 0);
        const std::string text = "ACME    Super Burner 52 1.05";
        std::copy(text.begin(), text.end(), answer.begin() + 8);
        return ScsiOutcome::Good();
    };
    // The second argument is a bit mask: 1 selects the vendor, 2 the product, 4 the revision, and
    // 7 joins all three.
    EXPECT_EQ(transport.CDROMGetName("V", 1), "ACME    ");
    EXPECT_EQ(transport.CDROMGetName("V", 2), "Super Burner 52 ");
    EXPECT_EQ(transport.CDROMGetName("V", 4), "1.05");
    EXPECT_EQ(transport.CDROMGetName("V", 7), "ACME    Super Burner 52 1.05");
    const testing::RecordedCommand& inquiry = drive->commands.back();
    // INQUIRY asks for 56 bytes, while the recorded buffer is 57 bytes long.
    EXPECT_EQ(inquiry.cdb, (std::vector<std::uint8_t>{0x12, 0, 0, 0, 56, 0}));
    EXPECT_EQ(inquiry.bufferLength, 57u);
    EXPECT_EQ(inquiry.timeoutSeconds, 9999u);  // long wait
}

TEST_F(TransportTest, GoodbyeClosesDevicesAndTheNextUseListsThemAgain) {
    devices->optical = {"/dev/sr0"};
    EXPECT_TRUE(transport.IsCDROM("D"));
    // Goodbye closes the devices. The next call lists them again, so emptying the optical list
    // makes D disappear.
    transport.Goodbye();
    devices->optical = {};
    EXPECT_FALSE(transport.IsCDROM("D"));
}

}  // namespace
}  // namespace tavrin
