/*
 * Builds the disc description from READ DISC INFORMATION, the ATIP, READ DVD STRUCTURE and GET
 * CONFIGURATION answers, all read through ByteView so short answers yield zeros. The media type is
 * first judged as a CD type from the ATIP or the disc information, and is then replaced by a DVD
 * type when the drive returns DVD structure data. The manufacturer is looked up from the ATIP
 * lead-in time.
 */
#include "burner/drive/DiscInfo.h"

#include "burner/drive/AddressMath.h"
#include "burner/drive/ByteView.h"
#include "burner/drive/MmcCommands.h"

namespace tavrin {

namespace {
constexpr std::uint8_t kTocFormatAtip = 4;

mmc::Answer ReadDiscInformation30(const std::string& DrvID) {
    mmc::Answer answer;
    mmc::ReadDiscInformation(DrvID, answer, 30);
    return answer;
}
// The ATIP, or nothing when the drive refuses it (a pressed disc has none).
bool ReadAtip(const std::string& DrvID, mmc::Answer& answer) {
    return mmc::ReadTOC(DrvID, kTocFormatAtip, true, 0, answer, 28);
}

// Raw 3 becomes 2 (complete) and raw 2 becomes 3 (damaged), the order DiscInfoRecord documents.
std::int32_t SessionState(std::uint8_t bits) {
    switch (bits & 0x03) {
        case 0:
            return 0;  // empty
        case 1:
            return 1;  // incomplete
        case 3:
            return 2;  // complete
        default:
            return 3;  // damaged
    }
}
std::int32_t DiscTypeCode(std::uint8_t discType) {
    switch (discType) {
        case 0x00:
            return 0;
        case 0x10:
            return 1;
        case 0x20:
            return 2;
        default:
            return 3;
    }
}
std::int32_t MediaTypeOfBookType(std::uint8_t bookType) {
    switch (bookType) {
        case 0:
            return kMediaDvdRom;
        case 1:
            return kMediaDvdRam;
        case 2:
            return kMediaDvdR;
        case 3:
            return kMediaDvdRw;
        case 9:
            return kMediaDvdPlusRw;
        case 10:
            return kMediaDvdPlusR;
        default:
            return -1;
    }
}
std::int32_t MediaTypeOfProfile(std::uint16_t profile) {
    switch (profile) {
        case 0x08:
            return kMediaCdRom;
        case 0x09:
            return kMediaCdR;
        case 0x0A:
            return kMediaCdRw;
        case 0x10:
            return kMediaDvdRom;
        case 0x11:
            return kMediaDvdR;
        case 0x12:
            return kMediaDvdRam;
        case 0x13:
        case 0x14:
            return kMediaDvdRw;
        case 0x1A:
            return kMediaDvdPlusRw;
        case 0x1B:
            return kMediaDvdPlusR;
        default:
            return kMediaUnknown;
    }
}
}  // namespace

std::int32_t GetDiscMediaType(const std::string& DrvID) {
    const mmc::Answer discInfo = ReadDiscInformation30(DrvID);
    mmc::Answer atip;
    std::int32_t type;
    // Without an ATIP, disc information bytes 21 to 23 all 0xFF mean CD-ROM and anything else
    // means unknown. With an ATIP, lead-in bytes 8 to 10 that are all zero or all 0xFF also mean
    // CD-ROM; otherwise bit 6 of byte 6 picks CD-RW over CD-R.
    if (!ReadAtip(DrvID, atip)) {
        const ByteView info(discInfo);
        const bool noLeadOut = info.at(21) == 0xFF && info.at(22) == 0xFF && info.at(23) == 0xFF;
        type = noLeadOut ? kMediaCdRom : kMediaUnknown;
    } else {
        const ByteView a(atip);
        const bool allZero = a.at(8) == 0 && a.at(9) == 0 && a.at(10) == 0;
        const bool allFF = a.at(8) == 0xFF && a.at(9) == 0xFF && a.at(10) == 0xFF;
        type = (!allZero && !allFF) ? (a.bit(6, 6) ? kMediaCdRw : kMediaCdR) : kMediaCdRom;
    }
    mmc::Answer dvd;
    // A nonzero length in the 512-byte answer counts as DVD: the structure is read again at 2051
    // bytes, and the book type in the high nibble of byte 4 overrides the CD result. A book type
    // with no mapping falls back to the current profile in GET CONFIGURATION bytes 6 and 7.
    if (mmc::ReadDVDStructure(DrvID, 0, 0, 0, dvd, 512) && (ByteView(dvd).at(0) != 0 || ByteView(dvd).at(1) != 0)) {
        mmc::ReadDVDStructure(DrvID, 0, 0, 0, dvd, 2051);
        type = MediaTypeOfBookType(static_cast<std::uint8_t>(ByteView(dvd).at(4) >> 4));
        if (type < 0) {
            mmc::Answer config;
            mmc::GetConfiguration(DrvID, 0, 2, config, 512);
            type = MediaTypeOfProfile(ByteView(config).be16(6));
        }
    }
    return type;
}

std::string AtipManufacturerKey(std::uint8_t minutes, std::uint8_t seconds, std::uint8_t frames) {
    // (97, 24, 37) gives "97,24,30"; (97, 24, 7) gives "97,24,00", because tens below 10 can only
    // be 0 and get padded.
    const unsigned tens = frames / 10u * 10u;
    return std::to_string(minutes) + "," + std::to_string(seconds) + "," + (tens < 10 ? "0" : "") +
           std::to_string(tens);
}

std::string GetDiscManufacturer(const std::string& DrvID) {
    mmc::Answer atip;
    ReadAtip(DrvID, atip);  // a failed read leaves zeros: key 0,0,00, no row
    const ByteView a(atip);
    return ManufacturerForKey(AtipManufacturerKey(a.at(8), a.at(9), a.at(10)));
}

DiscInfoRecord ReadDiscInfoRecord(const std::string& DrvID) {
    DiscInfoRecord r;
    const mmc::Answer discInfo = ReadDiscInformation30(DrvID);
    mmc::Answer atip;
    ReadAtip(DrvID, atip);
    const ByteView info(discInfo);
    const ByteView a(atip);
    for (int i = 0; i < 3; ++i) {
        r.LeadIn[i] = a.at(8 + i);
        r.LeadOut[i] = a.at(12 + i);
    }
    r.LeadInLBA = MSF2LBA(r.LeadIn[0], r.LeadIn[1], r.LeadIn[2], false);
    r.LeadOutLBA = MSF2LBA(r.LeadOut[0], r.LeadOut[1], r.LeadOut[2], false);
    // Without an ATIP the times are zero, MSF2LBA gives −150, and the capacity is clamped to 0. A
    // lead-out of 79:59:74 gives LBA 359849, and 359849 × 2048 = 736970752 bytes.
    const std::int64_t capacity = std::int64_t{r.LeadOutLBA} * 2048;
    r.Capacity = (capacity < 0 || capacity > INT32_MAX) ? 0 : static_cast<std::int32_t>(capacity);
    r.MediaStatus = info.at(2) & 0x03;
    r.LastSessionState = SessionState(static_cast<std::uint8_t>(info.at(2) >> 2));
    r.Erasable = info.bit(2, 4);
    r.Sessions = info.at(4);
    r.Tracks = info.at(6);
    r.CDRWType = DiscTypeCode(info.at(8));
    // GetDiscMediaType and GetDiscManufacturer send their own disc-information and ATIP reads, so
    // the drive answers those commands again here.
    r.MediaType = GetDiscMediaType(DrvID);
    r.Vendor = GetDiscManufacturer(DrvID);
    r.Size = mmc::ReadCapacityBytes(DrvID);
    return r;
}

}  // namespace tavrin
