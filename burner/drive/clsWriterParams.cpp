/*
 * Reads the write parameters mode page into a fixed buffer, finds the page inside the answer,
 * unpacks its fields, and writes edited fields back. GetData must succeed before ExtractData,
 * SendData or PageBytes do anything; each of them returns early or empty while no page was found.
 * SendData sends back the whole buffered answer, header included, so the bytes around the edited
 * fields travel back as the drive sent them.
 */
#include "burner/drive/clsWriterParams.h"

#include <algorithm>

#include "burner/drive/ByteView.h"
#include "burner/drive/MmcCommands.h"

namespace tavrin {

namespace {
constexpr std::uint8_t kWriteParametersPage = 0x05;
constexpr std::size_t kLongPage = 56;  // page length 36h plus code and length bytes
}  // namespace

bool clsWriterParams::FindPage(std::size_t arrived) {
    const ByteView view(buffer_.data(), arrived);
    const std::size_t size = static_cast<std::size_t>(pageSize_);
    // A page of the long form that ends the answer starts 56 bytes before its end.
    if (size >= kLongPage + 1 && (view.at(size - kLongPage) & 0x3F) == kWriteParametersPage &&
        view.at(size - kLongPage + 1) == kLongPage - 2) {
        // An answer of 64 bytes with page code 05h at byte 8 and length 54 at byte 9 gives
        // headerSize_ 7 and dataSize_ 56.
        headerSize_ = static_cast<std::int32_t>(size - kLongPage - 1);
        dataSize_ = static_cast<std::int32_t>(kLongPage);
        return true;
    }
    // Otherwise scans from byte 3 for page code 05h with length 32h or 36h; the first match wins,
    // and the data size runs from it to the answer's end.
    for (std::size_t pos = 3; pos + 1 < size; ++pos) {
        const std::uint8_t length = view.at(pos + 1);
        if ((view.at(pos) & 0x3F) != kWriteParametersPage || (length != 0x32 && length != 0x36)) continue;
        // The whole page must lie within the answer, or editing it would send bytes that never
        // came from the drive.
        if (pos + 2 + length > size) continue;
        headerSize_ = static_cast<std::int32_t>(pos - 1);
        dataSize_ = static_cast<std::int32_t>(size - pos);
        return true;
    }
    return false;
}

bool clsWriterParams::GetData(const std::string& DrvID, bool currentValues) {
    // State is reset first, so a failed call leaves nothing from an earlier read usable.
    found_ = false;
    pageSize_ = 0;
    headerSize_ = -1;
    dataSize_ = 0;
    mmc::Answer answer;
    if (!mmc::ModeSense10(DrvID, kWriteParametersPage, answer, kBufferSize, false, currentValues)) return false;
    std::fill(buffer_.begin(), buffer_.end(), 0);
    std::copy(answer.begin(), answer.end(), buffer_.begin());
    // The answer's own length, but never more than actually arrived.
    pageSize_ = static_cast<std::int32_t>(std::min<std::size_t>(ByteView(answer).be16(0) + 2u, answer.size()));
    found_ = FindPage(answer.size());
    if (!found_) pageSize_ = 0;
    return found_;
}

void clsWriterParams::ExtractData() {
    if (!found_) return;
    const ByteView page(buffer_.data() + PagePos(0), buffer_.size() - PagePos(0));
    WriteType = page.at(2) & 0x0F;
    TestMode = page.bit(2, 4);
    LinkSizeValid = page.bit(2, 5);
    BURNProof = page.bit(2, 6);
    TrackMode = page.at(3) & 0x0F;
    Copy = page.bit(3, 4);
    FixedPacket = page.bit(3, 5);
    Multisession = static_cast<std::uint8_t>(page.at(3) >> 6);
    DataBlockType = page.at(4) & 0x0F;
    LinkSize = page.at(5);
    ApplicationCode = page.at(7) & 0x3F;
    SessionFormat = page.at(8);
    PacketSize = page.be32(10);
    AudioPauseLength = page.be16(14);
}

bool clsWriterParams::SendData(const std::string& DrvID) {
    if (!found_) return false;
    std::uint8_t* page = buffer_.data() + PagePos(0);
    page[2] = static_cast<std::uint8_t>((BURNProof ? 0x40 : 0) | (LinkSizeValid ? 0x20 : 0) | (TestMode ? 0x10 : 0) |
                                        (WriteType & 0x0F));
    page[3] = static_cast<std::uint8_t>(((Multisession & 0x03) << 6) | (FixedPacket ? 0x20 : 0) | (Copy ? 0x10 : 0) |
                                        (TrackMode & 0x0F));
    // The upper four bits of byte 4 and the top two bits of byte 7 keep the drive's values.
    page[4] = static_cast<std::uint8_t>((page[4] & 0xF0) | (DataBlockType & 0x0F));
    page[5] = LinkSize & 0x0F;
    page[7] = static_cast<std::uint8_t>((page[7] & 0xC0) | (ApplicationCode & 0x3F));
    page[8] = SessionFormat;
    PutBE32(page + 10, PacketSize);
    PutBE16(page + 14, AudioPauseLength);
    // Sends pageSize_ bytes from the start of the buffer, the mode header included.
    return mmc::ModeSelect10(DrvID, buffer_.data(), static_cast<std::uint16_t>(pageSize_));
}

std::vector<std::uint8_t> clsWriterParams::PageBytes() const {
    if (!found_) return {};
    const auto first = buffer_.begin() + static_cast<std::ptrdiff_t>(PagePos(0));
    return {first, first + dataSize_};
}

}  // namespace tavrin
