#pragma once
// The drive's write parameters page (05h): read from the drive, edited field by field, sent
// back. Every byte the burner does not set (header, catalogue number, ISRC, sub-header, vendor
// bytes) goes back exactly as the drive gave it.

#include <cstdint>
#include <string>
#include <vector>

namespace tavrin {

class clsWriterParams {
public:
    std::uint8_t WriteType = 0;  // 1 = track at once
    bool TestMode = false;
    bool LinkSizeValid = false;
    bool BURNProof = false;
    std::uint8_t TrackMode = 0;
    bool Copy = false;
    bool FixedPacket = false;
    std::uint8_t Multisession = 0;  // 0..3
    std::uint8_t DataBlockType = 0;
    std::uint8_t LinkSize = 0;
    std::uint8_t ApplicationCode = 0;
    std::uint8_t SessionFormat = 0;
    std::uint32_t PacketSize = 0;        // the four page bytes as read, in order
    std::uint16_t AudioPauseLength = 0;  // frames

    std::int32_t PageSize() const { return pageSize_; }
    std::int32_t HeaderSize() const { return headerSize_; }
    std::int32_t DataSize() const { return dataSize_; }

    // Reads the drive's default page (currentValues false) or its current one. True when the
    // page was read and found in the answer.
    bool GetData(const std::string& DrvID, bool currentValues = false);
    // Fills the properties from the page that GetData found.
    void ExtractData();
    // Puts the properties back into the page and sends the whole answer as read.
    bool SendData(const std::string& DrvID);

    // The page's bytes (page code first), for tests and diagnostics.
    std::vector<std::uint8_t> PageBytes() const;

    static constexpr std::size_t kBufferSize = 512;

private:
    std::size_t PagePos(std::size_t pageByte) const { return static_cast<std::size_t>(headerSize_ + 1) + pageByte; }
    bool FindPage(std::size_t arrived);

    std::vector<std::uint8_t> buffer_ = std::vector<std::uint8_t>(kBufferSize + 1, 0);
    std::int32_t pageSize_ = 0;
    std::int32_t headerSize_ = -1;
    std::int32_t dataSize_ = 0;
    bool found_ = false;
};

}  // namespace tavrin
