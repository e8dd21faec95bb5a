/*
 * Turns album and track texts into one block of CD-TEXT packs and back. EncodeCdTextPacks converts
 * each text to ISO 8859-1, strings the titles and then the performers into NUL-ended runs cut into
 * 12-byte packs, and appends three size-information packs; it then numbers every pack and seals it
 * with CdTextCrc. LeadInSubchannel spreads the packs, repeated, over six-bit symbols.
 * DecodeLeadInSubchannel reverses that, keeps the CRC-valid title and performer packs of block 0
 * in sequence order, and splits their text back into strings.
 */
#include "burner/drive/CdTextPacks.h"

#include <algorithm>
#include <map>
#include <set>

namespace tavrin {

namespace {

constexpr std::uint8_t kTitle = 0x80, kPerformer = 0x81, kSizeInfo = 0x8F;
constexpr std::uint8_t kLanguageEnglish = 0x09;
constexpr std::size_t kTextBytes = 12;
// Sequence numbers are one byte: a block holds 256 packs, three of them its size information.
constexpr std::size_t kMostTextPacks = 256 - 3;

}  // namespace

// Bitwise CRC, most significant bit first: each byte is XORed into the high byte, eight
// shift-and-XOR steps with 0x1021 follow, and the result is inverted; Seal stores it big-endian in
// bytes 16 and 17.
std::uint16_t CdTextCrc(const std::uint8_t* bytes, std::size_t size) {
    std::uint16_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= static_cast<std::uint16_t>(bytes[i] << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return static_cast<std::uint16_t>(~crc);
}

namespace {

void Seal(CdTextPack& pack) {
    const std::uint16_t crc = CdTextCrc(pack.data(), 16);
    pack[16] = static_cast<std::uint8_t>(crc >> 8);
    pack[17] = static_cast<std::uint8_t>(crc);
}

// Decodes UTF-8 only as far as ISO 8859-1 reaches: a two-byte sequence with a lead byte up to 0xC3
// gives one byte, e.g. C3 A9 gives (0x03 << 6) | 0x29 = 0xE9. Any longer character becomes one
// '?', and each byte of a stray or cut-off sequence becomes '?'.
std::string ToLatin1(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        if (i + length > utf8.size()) length = 1;
        if (length == 1)
            out += c < 0x80 ? static_cast<char>(c) : '?';
        else if (length == 2 && c <= 0xC3)
            out += static_cast<char>(((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
        else
            out += '?';
        i += static_cast<std::size_t>(length);
    }
    return out;
}

std::string ToUtf8(const std::string& latin1) {
    std::string out;
    for (char ch : latin1) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string At(const std::vector<std::string>& texts, std::size_t i) { return i < texts.size() ? texts[i] : ""; }

}  // namespace

bool CdTextInfo::Empty() const {
    auto blank = [](const std::vector<std::string>& v) {
        return std::all_of(v.begin(), v.end(), [](const std::string& s) { return s.empty(); });
    };
    return title.empty() && performer.empty() && blank(trackTitles) && blank(trackPerformers);
}

// Checks the album texts and every track entry, including those beyond any track count, and quotes
// the first offending string.
std::string CdTextProblem(const CdTextInfo& text) {
    std::vector<std::string> all = {text.title, text.performer};
    all.insert(all.end(), text.trackTitles.begin(), text.trackTitles.end());
    all.insert(all.end(), text.trackPerformers.begin(), text.trackPerformers.end());
    for (const std::string& s : all)
        for (char c : s)
            if (c == '"' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                return "CD-TEXT cannot hold a double quote or a control character (a line break): \"" + s + "\"";
    return {};
}

// Titles come before performers, so all title packs precede all performer packs in sequence order.
// Track strings beyond trackCount are ignored and missing ones are empty, giving each type
// trackCount + 1 strings; a type whose strings are all empty gets no packs.
std::optional<std::vector<CdTextPack>> EncodeCdTextPacks(const CdTextInfo& text, int trackCount, std::string& error) {
    std::vector<CdTextPack> packs;
    std::array<std::uint8_t, 16> counts{};
    for (const std::uint8_t type : {kTitle, kPerformer}) {
        const std::string& album = type == kTitle ? text.title : text.performer;
        const std::vector<std::string>& tracks = type == kTitle ? text.trackTitles : text.trackPerformers;
        std::vector<std::string> strings = {ToLatin1(album)};
        for (int t = 0; t < trackCount; ++t) strings.push_back(ToLatin1(At(tracks, static_cast<std::size_t>(t))));
        if (std::all_of(strings.begin(), strings.end(), [](const std::string& s) { return s.empty(); })) continue;
        // Each string ends in a NUL; the packs cut the run of strings every 12 bytes and say
        // whose string (track) their first byte belongs to and how far into it that byte is.
        std::string run;
        std::vector<std::pair<int, std::size_t>> owner;  // per byte of run: track, position in its string
        for (std::size_t t = 0; t < strings.size(); ++t) {
            for (std::size_t i = 0; i <= strings[t].size(); ++i) owner.emplace_back(static_cast<int>(t), i);
            run += strings[t];
            run += '\0';
        }
        // Example: a 14-character album title fills run bytes 0 to 14 with its NUL, so the second
        // pack starts at byte 12 and records track 0, position 12. The position is capped at 15,
        // which leaves the block bits of byte 3 zero; the last pack is zero-padded past the run's
        // end.
        for (std::size_t at = 0; at < run.size(); at += kTextBytes) {
            CdTextPack pack{};
            pack[0] = type;
            pack[1] = static_cast<std::uint8_t>(owner[at].first);
            pack[3] = static_cast<std::uint8_t>(std::min<std::size_t>(owner[at].second, 15));
            std::copy_n(run.begin() + static_cast<std::ptrdiff_t>(at), std::min(kTextBytes, run.size() - at),
                        pack.begin() + 4);
            packs.push_back(pack);
            ++counts[type & 0x0F];
        }
    }
    // Checked before the size packs are added: 253 text packs plus 3 make 256, which still fits
    // the one-byte sequence numbers and size[20].
    if (packs.size() > kMostTextPacks) {
        error = "The CD-TEXT is too long: it needs " + std::to_string(packs.size()) + " packs, a disc holds " +
                std::to_string(kMostTextPacks) + ".";
        return std::nullopt;
    }
    // The size packs count themselves, under index 15 of the 16 per-type counts that fill size
    // bytes 4 to 19.
    counts[kSizeInfo & 0x0F] = 3;
    const auto total = packs.size() + 3;
    std::array<std::uint8_t, 36> size{};
    size[0] = 0x00;  // ISO 8859-1
    size[1] = 1;
    size[2] = static_cast<std::uint8_t>(trackCount);
    std::copy(counts.begin(), counts.end(), size.begin() + 4);
    size[20] = static_cast<std::uint8_t>(total - 1);  // last sequence number of block 0
    size[28] = kLanguageEnglish;
    for (std::uint8_t i = 0; i < 3; ++i) {
        CdTextPack pack{};
        pack[0] = kSizeInfo;
        pack[1] = i;
        std::copy_n(size.begin() + i * kTextBytes, kTextBytes, pack.begin() + 4);
        packs.push_back(pack);
    }
    // Sequence numbers run from 0 over all packs in list order, so they are set only after the
    // size packs are appended and before Seal, because the CRC covers byte 2.
    for (std::size_t i = 0; i < packs.size(); ++i) {
        packs[i][2] = static_cast<std::uint8_t>(i);
        Seal(packs[i]);
    }
    return packs;
}

// Each 24-byte slot holds one pack, four slots to a sector, cycling through the packs: with 2
// sectors there are 8 slots, so 5 packs fill slots 0 to 4 and then 0 to 2 again. Symbol s takes
// pack bits 6s to 6s+5 from the top of byte 0 into its low six bits.
std::vector<std::uint8_t> LeadInSubchannel(const std::vector<CdTextPack>& packs, std::uint32_t sectors) {
    std::vector<std::uint8_t> out(std::size_t{sectors} * kLeadInSubchannelBytes, 0);
    if (packs.empty()) return out;
    // 18 bytes are 144 bits: 24 symbols of six bits, high bits first.
    for (std::size_t slot = 0; slot < out.size() / 24; ++slot) {
        const CdTextPack& pack = packs[slot % packs.size()];
        for (std::size_t s = 0; s < 24; ++s) {
            std::uint8_t symbol = 0;
            for (std::size_t b = 0; b < 6; ++b) {
                const std::size_t bit = s * 6 + b;
                symbol = static_cast<std::uint8_t>((symbol << 1) | ((pack[bit / 8] >> (7 - bit % 8)) & 1));
            }
            out[slot * 24 + s] = symbol;
        }
    }
    return out;
}

// Rebuilds each pack from the low six bits of 24 symbols and ignores a partial slot at the end.
// Repeats collapse because emplace keeps the first pack of each type and sequence number, and the
// inner map yields packs in ascending sequence order.
std::optional<CdTextInfo> DecodeLeadInSubchannel(ByteView subchannel) {
    std::map<std::uint8_t, std::map<std::uint8_t, CdTextPack>> byType;  // type, sequence number
    for (std::size_t slot = 0; slot + 24 <= subchannel.size(); slot += 24) {
        CdTextPack pack{};
        for (std::size_t bit = 0; bit < 144; ++bit)
            if ((subchannel.at(slot + bit / 6) >> (5 - bit % 6)) & 1)
                pack[bit / 8] = static_cast<std::uint8_t>(pack[bit / 8] | (0x80 >> (bit % 8)));
        const std::uint16_t crc = static_cast<std::uint16_t>((pack[16] << 8) | pack[17]);
        if (CdTextCrc(pack.data(), 16) != crc || (pack[3] & 0x70) != 0) continue;  // damaged, or another block
        if (pack[0] == kTitle || pack[0] == kPerformer) byType[pack[0]].emplace(pack[2], pack);
    }
    if (byType.empty()) return std::nullopt;
    CdTextInfo info;
    for (const auto& [type, packs] : byType) {
        std::string run;
        for (const auto& [sequence, pack] : packs) run.append(pack.begin() + 4, pack.begin() + 16);
        std::vector<std::string> strings;
        std::size_t start = 0;
        // Text after the last NUL ends no string and is dropped.
        for (std::size_t end; (end = run.find('\0', start)) != std::string::npos; start = end + 1)
            strings.push_back(ToUtf8(run.substr(start, end - start)));
        if (strings.empty()) continue;
        // The last pack is filled up with NULs: no track's text, only padding.
        while (strings.size() > 1 && strings.back().empty()) strings.pop_back();
        (type == kTitle ? info.title : info.performer) = strings[0];
        (type == kTitle ? info.trackTitles : info.trackPerformers).assign(strings.begin() + 1, strings.end());
    }
    return info;
}

}  // namespace tavrin
