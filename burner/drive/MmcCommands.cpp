/*
 * Builds each command block in a zeroed 12-byte array, fills its fields big-endian and hands it to
 * the process-wide cCDROM transport through Send. Receive sizes the caller's answer, sends a
 * data-in command and then shrinks the answer to the byte count the transport recorded for this
 * thread. NoData sends blocks that have no data phase. Each public function returns the
 * transport's result, and the sense of a failed command stays readable through cCDROM's Last
 * accessors.
 */
#include "burner/drive/MmcCommands.h"

#include <algorithm>

#include "burner/drive/ByteView.h"
#include "burner/drive/ScsiTarget.h"
#include "burner/drive/cCDROM.h"

namespace tavrin::mmc {

namespace {

// The array fits the longest block (12 bytes); bytes past length stay zero, and length is 6, 10 or
// 12 at the call sites.
struct Cdb {
    std::uint8_t bytes[12] = {};
    int length;
    explicit Cdb(int len, std::uint8_t opcode) : length(len) { bytes[0] = opcode; }
};

// longWait goes to ExecCMD, which then ignores timeout and may run the command on a helper while
// the host's messages run.
bool Send(const std::string& id, const Cdb& cdb, bool longWait, int direction, void* data, std::uint32_t size,
          std::uint32_t timeout) {
    return cCDROM::Instance().ExecCMD(id, cdb.bytes, cdb.length, longWait, direction, data, size, timeout);
}

// Data-in command into a zero-filled answer of size bytes, then cut to what arrived.
bool Receive(const std::string& id, const Cdb& cdb, Answer& answer, std::uint32_t size, std::uint32_t timeout,
             bool longWait = false) {
    answer.assign(size, 0);
    const bool ok = Send(id, cdb, longWait, kDirIn, answer.data(), size, timeout);
    // The min keeps a transferred count larger than the buffer from growing the answer. A command
    // that reached a target but did not complete has its count set to 0 by ExecCMD, so the answer
    // ends empty.
    answer.resize(std::min<std::size_t>(answer.size(), cCDROM::Instance().LastTransferred()));
    return ok;
}

bool NoData(const std::string& id, const Cdb& cdb, bool longWait, int direction, std::uint32_t timeout) {
    return Send(id, cdb, longWait, direction, nullptr, 0, timeout);
}

}  // namespace

bool TestUnitReadyOnce(const std::string& DrvID) { return NoData(DrvID, Cdb(6, 0x00), false, kDirIn, 5); }

// START STOP UNIT: in byte 4, bit 1 is load/eject and bit 0 is start. 03h loads the disc and 02h
// ejects it.
static bool StartStop(const std::string& DrvID, std::uint8_t action) {
    Cdb cdb(6, 0x1B);
    cdb.bytes[4] = action;
    return NoData(DrvID, cdb, false, kDirIn, 5);
}
bool LoadDrive(const std::string& DrvID) { return StartStop(DrvID, 0x03); }
bool UnLoadDrive(const std::string& DrvID) { return StartStop(DrvID, 0x02); }

// PREVENT ALLOW MEDIUM REMOVAL: byte 4 is 1 to prevent removal and 0 to allow it.
static bool PreventAllow(const std::string& DrvID, std::uint8_t prevent) {
    Cdb cdb(6, 0x1E);
    cdb.bytes[4] = prevent;
    return NoData(DrvID, cdb, false, kDirIn, 5);
}
bool LockDrive(const std::string& DrvID) { return PreventAllow(DrvID, 0x01); }
bool UnLockDrive(const std::string& DrvID) { return PreventAllow(DrvID, 0x00); }

bool ModeSense10(const std::string& DrvID, std::uint8_t page, Answer& answer, std::uint16_t length,
                 bool noBlockDescriptors, bool currentValues) {
    Cdb cdb(10, 0x5A);
    cdb.bytes[1] = noBlockDescriptors ? 0x08 : 0x00;
    cdb.bytes[2] = currentValues ? page : static_cast<std::uint8_t>(0x80 | page);
    PutBE16(cdb.bytes + 7, length);
    // The buffer is one byte larger than the allocation length the drive is told. For example,
    // length 32 gives a 33-byte answer before Receive cuts it to what arrived.
    return Receive(DrvID, cdb, answer, length + 1u, 5);
}

bool ModeSelect10(const std::string& DrvID, const std::uint8_t* list, std::uint16_t length) {
    Cdb cdb(10, 0x55);
    // 10h in byte 1 is the PF (page format) bit. With a null list there is no data phase.
    cdb.bytes[1] = 0x10;
    PutBE16(cdb.bytes + 7, length);
    return Send(DrvID, cdb, true, kDirOut, const_cast<std::uint8_t*>(list), list ? length : 0, 5);
}

bool GetEventStatus(const std::string& DrvID, std::uint8_t classMask, Answer& answer, std::uint8_t length) {
    Cdb cdb(10, 0x4A);
    // Only polled mode (bit 0 of byte 1) is used. The length goes into the low byte of the
    // allocation field, so at most 255 bytes are asked for.
    cdb.bytes[1] = 0x01;
    cdb.bytes[4] = classMask;
    cdb.bytes[8] = length;
    return Receive(DrvID, cdb, answer, length, 5);
}

bool ReadTOC(const std::string& DrvID, std::uint8_t format, bool msf, std::uint8_t trackOrSession, Answer& answer,
             std::uint16_t length) {
    Cdb cdb(10, 0x43);
    // 02h in byte 1 asks for minute/second/frame addresses instead of block addresses.
    cdb.bytes[1] = msf ? 0x02 : 0x00;
    cdb.bytes[2] = format;
    cdb.bytes[6] = trackOrSession;
    PutBE16(cdb.bytes + 7, length);
    return Receive(DrvID, cdb, answer, length, 5);
}

bool ReadDiscInformation(const std::string& DrvID, Answer& answer, std::uint16_t length) {
    Cdb cdb(10, 0x51);
    PutBE16(cdb.bytes + 7, length);
    return Receive(DrvID, cdb, answer, length, 10);
}

bool ReadTrackInfo(const std::string& DrvID, std::uint8_t addressType, std::uint32_t number, Answer& answer,
                   std::uint16_t length) {
    Cdb cdb(10, 0x52);
    cdb.bytes[1] = addressType;
    // The number goes into bytes 2–5 and the kind of number into byte 1.
    PutBE32(cdb.bytes + 2, number);
    PutBE16(cdb.bytes + 7, length);
    return Receive(DrvID, cdb, answer, length, 5);
}

bool Write10(const std::string& DrvID, std::uint32_t lba, std::uint16_t blocks, const std::uint8_t* data,
             std::uint32_t bytes) {
    Cdb cdb(10, 0x2A);
    // blocks is what the drive is told and bytes is what the transport moves; the two are passed
    // independently.
    PutBE32(cdb.bytes + 2, lba);
    PutBE16(cdb.bytes + 7, blocks);
    return Send(DrvID, cdb, true, kDirOut, const_cast<std::uint8_t*>(data), data ? bytes : 0, 5);
}

bool SyncCache(const std::string& DrvID) { return NoData(DrvID, Cdb(10, 0x35), true, kDirOut, 5); }

bool CloseTrackSession(const std::string& DrvID, std::uint8_t function, std::uint8_t track) {
    Cdb cdb(10, 0x5B);
    cdb.bytes[2] = function;
    // The track number goes into the low byte of the 16-bit field in bytes 4–5.
    cdb.bytes[5] = track;
    return NoData(DrvID, cdb, true, kDirOut, 5);
}

bool ReadBufferCapacity(const std::string& DrvID, Answer& answer, std::uint8_t length) {
    Cdb cdb(10, 0x5C);
    cdb.bytes[8] = length;
    // WriteBlocks asks for 11 bytes, so it gets a 12-byte buffer, which holds the two 32-bit
    // fields at bytes 4 and 8.
    return Receive(DrvID, cdb, answer, length + 1u, 5);
}

bool SendCueSheet(const std::string& DrvID, const std::uint8_t* sheet, std::uint32_t bytes) {
    Cdb cdb(10, 0x5D);
    // The cue sheet size is a 24-bit field, so any bits above bit 23 are dropped by these casts.
    cdb.bytes[6] = static_cast<std::uint8_t>(bytes >> 16);
    cdb.bytes[7] = static_cast<std::uint8_t>(bytes >> 8);
    cdb.bytes[8] = static_cast<std::uint8_t>(bytes);
    return Send(DrvID, cdb, true, kDirOut, const_cast<std::uint8_t*>(sheet), sheet ? bytes : 0, 5);
}

bool GetConfiguration(const std::string& DrvID, std::uint16_t startingFeature, std::uint8_t requestType, Answer& answer,
                      std::uint16_t length) {
    Cdb cdb(10, 0x46);
    cdb.bytes[1] = requestType;
    PutBE16(cdb.bytes + 2, startingFeature);
    PutBE16(cdb.bytes + 7, length);
    return Receive(DrvID, cdb, answer, length + 1u, 10);
}

bool SetCDSpeed(const std::string& DrvID, std::uint32_t readSpeed, std::uint32_t writeSpeed, std::uint8_t rotation) {
    Cdb cdb(12, 0xBB);
    // Only bit 0 of rotation is sent. For example, a write speed of 70000 is sent as 65535.
    cdb.bytes[1] = rotation & 0x01;
    PutBE16(cdb.bytes + 2, std::min<std::uint32_t>(readSpeed, 0xFFFF));
    PutBE16(cdb.bytes + 4, std::min<std::uint32_t>(writeSpeed, 0xFFFF));
    return NoData(DrvID, cdb, false, kDirOut, 5);
}

double ReadCapacityBytes(const std::string& DrvID) {
    Answer answer;
    if (!Receive(DrvID, Cdb(10, 0x25), answer, 8, 10)) return -1;
    // READ CAPACITY's first four bytes are scaled by a fixed 2048, and the block length in bytes
    // 4–7 is not read. double avoids 32-bit overflow: 2,295,103 × 2048 = 4,700,370,944.
    return static_cast<double>(ByteView(answer).be32(0)) * 2048.0;
}

bool ReadDVDStructure(const std::string& DrvID, std::uint32_t address, std::uint8_t layer, std::uint8_t format,
                      Answer& answer, std::uint16_t length) {
    Cdb cdb(12, 0xAD);
    PutBE32(cdb.bytes + 2, address);
    cdb.bytes[6] = layer;
    cdb.bytes[7] = format;
    PutBE16(cdb.bytes + 8, length);
    return Receive(DrvID, cdb, answer, length, 10);
}

// CDROMGetName takes vendor, product and revision from bytes 8–35 of this 56-byte answer.
bool Inquiry(const std::string& DrvID, Answer& answer, bool longWait, std::uint32_t timeoutSeconds) {
    Cdb cdb(6, 0x12);
    cdb.bytes[4] = 56;
    return Receive(DrvID, cdb, answer, 57, timeoutSeconds, longWait);
}

bool ReadCdAudio(const std::string& DrvID, std::uint32_t lba, std::uint32_t count, std::uint8_t* data) {
    Cdb cdb(12, 0xBE);
    cdb.bytes[1] = 0x04;  // expected sector type: CD-DA
    PutBE32(cdb.bytes + 2, lba);
    cdb.bytes[6] = static_cast<std::uint8_t>(count >> 16);
    cdb.bytes[7] = static_cast<std::uint8_t>(count >> 8);
    cdb.bytes[8] = static_cast<std::uint8_t>(count);
    // 10h in byte 9 is a fixed value sent to the drive.
    cdb.bytes[9] = 0x10;  // user data: the whole 2352-byte audio sector
    // For example, 27 sectors take 63,504 bytes.
    const std::uint32_t bytes = count * 2352;
    // A short transfer counts as failure even when the drive reports GOOD.
    return Send(DrvID, cdb, false, kDirIn, data, bytes, 10) && cCDROM::Instance().LastTransferred() == bytes;
}

}  // namespace tavrin::mmc
