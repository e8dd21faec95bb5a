/*
 * Exercises the Linux SG_IO layer. BuildSgIoRequest turns a ScsiCommand into the sg_io_hdr_t held
 * in an SgIoExchange. The exchange keeps its own copies of the CDB and sense bytes, so the header
 * points into the exchange, while the data pointer stays the caller's buffer. The tests then write
 * by hand what a driver would return and check how OutcomeOfSgIo turns the ioctl result and that
 * header into a ScsiOutcome.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "burner/drive/sg/DeviceSystem.h"
#include "burner/drive/sg/SgIoRequest.h"

namespace tavrin {
namespace {

TEST(SgIoRequest, DataInRequestFields) {
    const std::uint8_t cdb[10] = {0x51, 0, 0, 0, 0, 0, 0, 0, 30, 0};
    std::uint8_t buffer[30];
    // Fields by position: CDB, CDB length, a flag that marks data coming in, buffer, buffer length
    // and timeout in seconds.
    ScsiCommand c{cdb, 10, true, buffer, sizeof buffer, 10};
    SgIoExchange x;
    // 31 is the capacity of the sense area, and it lands in mx_sb_len.
    BuildSgIoRequest(c, 31, x);
    const sg_io_hdr_t& h = x.header;
    EXPECT_EQ(h.interface_id, 'S');
    EXPECT_EQ(h.dxfer_direction, SG_DXFER_FROM_DEV);
    EXPECT_EQ(h.cmd_len, 10);
    EXPECT_EQ(h.mx_sb_len, 31);
    EXPECT_EQ(h.iovec_count, 0);
    EXPECT_EQ(h.dxfer_len, 30u);
    EXPECT_EQ(h.dxferp, buffer);
    EXPECT_EQ(h.cmdp, x.cdb.data());
    EXPECT_EQ(0, std::memcmp(h.cmdp, cdb, 10));
    EXPECT_EQ(h.sbp, x.sense.data());
    // Seconds become milliseconds: 10 s gives 10000.
    EXPECT_EQ(h.timeout, 10000u);
    EXPECT_EQ(h.flags, 0u);
}

TEST(SgIoRequest, DirectionFollowsDataAndNoDataMeansNone) {
    const std::uint8_t write[10] = {0x2A};
    std::uint8_t data[2352] = {};
    SgIoExchange x;
    BuildSgIoRequest(ScsiCommand{write, 10, false, data, sizeof data, 9999}, 14, x);
    EXPECT_EQ(x.header.dxfer_direction, SG_DXFER_TO_DEV);
    // 9999 s gives 9999000 ms.
    EXPECT_EQ(x.header.timeout, 9999000u);
    EXPECT_EQ(x.header.mx_sb_len, 14);

    const std::uint8_t tur[6] = {};
    // The same exchange is reused. With a null buffer of length 0 the direction is SG_DXFER_NONE
    // even though the flag says data in, so the presence of data decides first.
    BuildSgIoRequest(ScsiCommand{tur, 6, true, nullptr, 0, 5}, 31, x);
    EXPECT_EQ(x.header.dxfer_direction, SG_DXFER_NONE);
    EXPECT_EQ(x.header.dxfer_len, 0u);
    EXPECT_EQ(x.header.dxferp, nullptr);
    EXPECT_EQ(x.header.cmd_len, 6);
}

TEST(SgIoRequest, OutcomeKeepsStatusSenseAndArrivedBytes) {
    const std::uint8_t cdb[6] = {};
    std::uint8_t buffer[64];
    SgIoExchange x;
    BuildSgIoRequest(ScsiCommand{cdb, 6, true, buffer, sizeof buffer, 5}, 31, x);
    x.header.status = 0x02;
    x.header.driver_status = 0x08;  // sense returned
    x.header.sb_len_wr = 18;
    // resid counts the bytes that did not arrive, so 64 - 40 = 24 were transferred.
    x.header.resid = 40;
    x.sense[2] = 0x02;
    x.sense[12] = 0x3A;
    x.sense[13] = 0x01;
    const ScsiOutcome o = OutcomeOfSgIo(0, x);
    EXPECT_TRUE(o.sent);
    EXPECT_TRUE(o.completed);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.sense[12], 0x3A);
    EXPECT_EQ(o.transferred, 24u);

    x.header.resid = 1000;  // a driver that reports nonsense never makes the count negative
    // 64 - 1000 would go below zero, so the count is held at 0.
    EXPECT_EQ(OutcomeOfSgIo(0, x).transferred, 0u);
}

TEST(SgIoRequest, TimeOutOrFailedIoctlIsNotCompleted) {
    const std::uint8_t cdb[6] = {};
    SgIoExchange x;
    BuildSgIoRequest(ScsiCommand{cdb, 6, true, nullptr, 0, 5}, 31, x);
    x.header.host_status = 0x03;  // DID_TIME_OUT
    // The ioctl returned 0, so the command was sent, but a non-zero host_status means it did not
    // complete.
    const ScsiOutcome timedOut = OutcomeOfSgIo(0, x);
    EXPECT_TRUE(timedOut.sent);
    EXPECT_FALSE(timedOut.completed);
    // An ioctl result of -1 means the command never reached the device.
    const ScsiOutcome failed = OutcomeOfSgIo(-1, x);
    EXPECT_FALSE(failed.sent);
    EXPECT_FALSE(failed.completed);
}

TEST(LinuxDeviceSystem, OpensWithoutBlocking) {
    char path[] = "/tmp/tavrin-open-XXXXXX";
    // A regular temporary file is enough to check the flags that Open sets.
    const int made = mkstemp(path);
    ASSERT_GE(made, 0);
    ::close(made);
    auto devices = MakeLinuxDeviceSystem();
    const int fd = devices->Open(path, false);
    ASSERT_GE(fd, 0);
    // The returned descriptor must carry O_NONBLOCK.
    EXPECT_TRUE(fcntl(fd, F_GETFL) & O_NONBLOCK);
    devices->Close(fd);
    ::unlink(path);
}

}  // namespace
}  // namespace tavrin
