#pragma once
// CD-TEXT as a disc carries it in the R-W sub-channel of its lead-in: 18-byte packs (type,
// track, sequence number, character position, 12 bytes of text, CRC), one block in one
// language (English, ISO 8859-1 characters), holding album and track titles (0x80) and
// performers (0x81) and the block's size information (0x8F). A writer gets the packs in the
// lead-in's sub-channel, 96 bytes a sector: four packs, each spread over 24 six-bit symbols.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "burner/drive/ByteView.h"

namespace tavrin {

struct CdTextInfo {
    std::string title, performer;                           // the album's
    std::vector<std::string> trackTitles, trackPerformers;  // [0] is track 1; missing ones are ""
    bool Empty() const;
};

using CdTextPack = std::array<std::uint8_t, 18>;
inline constexpr std::uint32_t kLeadInSubchannelBytes = 96;

// CRC of a pack's first 16 bytes: CCITT polynomial, start 0, bits inverted.
std::uint16_t CdTextCrc(const std::uint8_t* bytes, std::size_t size);

// Why texts cannot be CD-TEXT ("" when they can): a double quote or a control character (a
// line break) has no place in the CUE sheets that carry CD-TEXT beside disc images.
std::string CdTextProblem(const CdTextInfo& text);

// The packs of the texts (UTF-8; characters beyond ISO 8859-1 become "?") for tracks 1 to
// trackCount, or nothing (and why) when they need more packs than one block holds.
std::optional<std::vector<CdTextPack>> EncodeCdTextPacks(const CdTextInfo& text, int trackCount, std::string& error);
// `sectors` sectors of lead-in sub-channel carrying the packs over and over.
std::vector<std::uint8_t> LeadInSubchannel(const std::vector<CdTextPack>& packs, std::uint32_t sectors);
// The texts (UTF-8) of lead-in sub-channel bytes; packs with a wrong CRC are skipped. Nothing
// when no title or performer pack came through.
std::optional<CdTextInfo> DecodeLeadInSubchannel(ByteView subchannel);

}  // namespace tavrin
