#pragma once
// The multimedia commands the burner sends. Each function builds its command block, sends it
// through the transport and returns whether the drive completed it; answers land in the
// caller's vector, cut to the bytes that actually arrived (a drive is outside input).
// Sense values of a failed command stay in the transport for the caller.

#include <cstdint>
#include <string>
#include <vector>

namespace tavrin::mmc {

using Answer = std::vector<std::uint8_t>;

// Plain TEST UNIT READY, no retries (the ready test with retries is TestUnitReady).
bool TestUnitReadyOnce(const std::string& DrvID);
bool LoadDrive(const std::string& DrvID);
bool UnLoadDrive(const std::string& DrvID);
bool LockDrive(const std::string& DrvID);
bool UnLockDrive(const std::string& DrvID);
// MODE SENSE(10). currentValues false asks for the default values (page control 10b).
bool ModeSense10(const std::string& DrvID, std::uint8_t page, Answer& answer, std::uint16_t length,
                 bool noBlockDescriptors, bool currentValues);
// MODE SELECT(10), page format; length bytes of list are sent.
bool ModeSelect10(const std::string& DrvID, const std::uint8_t* list, std::uint16_t length);
bool GetEventStatus(const std::string& DrvID, std::uint8_t classMask, Answer& answer, std::uint8_t length);
bool ReadTOC(const std::string& DrvID, std::uint8_t format, bool msf, std::uint8_t trackOrSession, Answer& answer,
             std::uint16_t length);
bool ReadDiscInformation(const std::string& DrvID, Answer& answer, std::uint16_t length);
bool ReadTrackInfo(const std::string& DrvID, std::uint8_t addressType, std::uint32_t number, Answer& answer,
                   std::uint16_t length);
bool Write10(const std::string& DrvID, std::uint32_t lba, std::uint16_t blocks, const std::uint8_t* data,
             std::uint32_t bytes);
bool SyncCache(const std::string& DrvID);
// function: 1 close track, 2 close session.
bool CloseTrackSession(const std::string& DrvID, std::uint8_t function, std::uint8_t track);
bool ReadBufferCapacity(const std::string& DrvID, Answer& answer, std::uint8_t length);
// SEND CUE SHEET: the layout of a whole session written at once, 8 bytes an entry.
bool SendCueSheet(const std::string& DrvID, const std::uint8_t* sheet, std::uint32_t bytes);
bool GetConfiguration(const std::string& DrvID, std::uint16_t startingFeature, std::uint8_t requestType, Answer& answer,
                      std::uint16_t length);
// Speeds in kilobytes per second; above 65535 is sent as 65535 (FFFFh: the drive's maximum).
bool SetCDSpeed(const std::string& DrvID, std::uint32_t readSpeed, std::uint32_t writeSpeed, std::uint8_t rotation);
// Last logical block address of READ CAPACITY × 2048; −1 when the command fails.
double ReadCapacityBytes(const std::string& DrvID);
bool ReadDVDStructure(const std::string& DrvID, std::uint32_t address, std::uint8_t layer, std::uint8_t format,
                      Answer& answer, std::uint16_t length);
bool Inquiry(const std::string& DrvID, Answer& answer, bool longWait, std::uint32_t timeoutSeconds);

// READ CD of count audio (CD-DA) sectors from lba: 2352 bytes of samples each, no sub-channel,
// into data (count × 2352 bytes). Reading a burned disc back.
bool ReadCdAudio(const std::string& DrvID, std::uint32_t lba, std::uint32_t count, std::uint8_t* data);

// Ready test: retries while the drive is becoming ready or reports a changed medium, stops at
// once when there is no medium.
bool TestUnitReady(const std::string& DrvID);
// WRITE(10) with the buffer wait: a write refused while the drive's buffer still holds data is
// retried (at most 20 times, 50 ms apart); a medium write error is never retried.
bool WriteBlocks(const std::string& DrvID, std::uint32_t lba, std::uint16_t blocks, const std::uint8_t* data,
                 std::uint32_t bytes);
// Sends a write parameters page built from nothing, to probe which write modes a drive takes.
bool SetWriteMode(const std::string& DrvID, bool testWrite, bool underrunProtection, std::uint16_t audioPauseLength,
                  std::uint8_t writeType, std::uint8_t trackMode, std::uint8_t dataBlockType, bool multiSession);

}  // namespace tavrin::mmc
