/*
 * Translates between a ScsiCommand and Linux's sg_io_hdr_t. BuildSgIoRequest fills an SgIoExchange
 * before ioctl(SG_IO), and OutcomeOfSgIo reads the header the kernel filled back into a
 * ScsiOutcome. Only host status and the low driver bits decide whether the command completed, and
 * only then are status, sense and transfer count copied.
 */
#include "burner/drive/sg/SgIoRequest.h"

#include <algorithm>
#include <cstring>

namespace tavrin {

namespace {
// Host byte values that mean the command never ended normally (linux/scsi.h DID_*).
constexpr int kHostOk = 0x00;
// Driver byte: DRIVER_SENSE only says sense data was returned; anything else is a failure.
constexpr int kDriverSense = 0x08;
}  // namespace

void BuildSgIoRequest(const ScsiCommand& command, std::uint8_t senseLength, SgIoExchange& exchange) {
    // Resetting the exchange first means no field from an earlier request is left behind.
    exchange = SgIoExchange{};
    const int cdbLength = std::clamp(command.cdbLength, 0, static_cast<int>(exchange.cdb.size()));
    if (command.cdb && cdbLength > 0) std::memcpy(exchange.cdb.data(), command.cdb, cdbLength);
    sg_io_hdr_t& h = exchange.header;
    h.interface_id = 'S';
    const bool hasData = command.buffer != nullptr && command.bufferLength > 0;
    // A null buffer or a zero length means there is no data phase, even when dataIn is set.
    h.dxfer_direction = !hasData ? SG_DXFER_NONE : (command.dataIn ? SG_DXFER_FROM_DEV : SG_DXFER_TO_DEV);
    h.cmd_len = static_cast<unsigned char>(cdbLength);
    h.mx_sb_len = std::min<std::uint8_t>(senseLength, static_cast<std::uint8_t>(exchange.sense.size()));
    h.iovec_count = 0;
    h.dxfer_len = hasData ? command.bufferLength : 0;
    h.dxferp = hasData ? command.buffer : nullptr;
    h.cmdp = exchange.cdb.data();
    h.sbp = exchange.sense.data();
    // Seconds to milliseconds; the largest wait (9999 s) fits easily.
    h.timeout = command.timeoutSeconds * 1000u;
    h.flags = 0;
    h.pack_id = 0;
    h.usr_ptr = nullptr;
}

ScsiOutcome OutcomeOfSgIo(int ioctlResult, const SgIoExchange& exchange) {
    ScsiOutcome outcome;
    // A failed ioctl returns the default-constructed outcome, which is not marked as sent.
    if (ioctlResult != 0) return outcome;
    const sg_io_hdr_t& h = exchange.header;
    outcome.sent = true;
    const int driverByte = h.driver_status & 0x0F;
    outcome.completed = h.host_status == kHostOk && (driverByte == 0 || driverByte == kDriverSense);
    if (!outcome.completed) return outcome;
    outcome.status = h.status;
    // Takes the smallest of three counts: the bytes the kernel wrote, the bytes that were asked
    // for, and the room in the outcome.
    const std::size_t senseBytes =
        std::min<std::size_t>(h.sb_len_wr, std::min<std::size_t>(h.mx_sb_len, outcome.sense.size()));
    std::memcpy(outcome.sense.data(), exchange.sense.data(), senseBytes);
    // resid is clamped into 0..dxfer_len. For example, asking for 2352 bytes with a resid of 352
    // gives 2000 transferred, and a negative resid counts as everything sent.
    const int resid = std::clamp<int>(h.resid, 0, static_cast<int>(h.dxfer_len));
    outcome.transferred = h.dxfer_len - static_cast<unsigned>(resid);
    return outcome;
}

}  // namespace tavrin
