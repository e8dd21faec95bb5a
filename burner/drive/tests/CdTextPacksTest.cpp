#include <gtest/gtest.h>

#include "burner/drive/CdTextPacks.h"

namespace tavrin {
namespace {

TEST(CdTextPacks, CrcIsTheInvertedCcittSum) {
    const std::string check = "123456789";  // CRC-16/XMODEM of it is 31C3
    EXPECT_EQ(CdTextCrc(reinterpret_cast<const std::uint8_t*>(check.data()), check.size()), 0xCE3C);
}

TEST(CdTextPacks, TextsRunAcrossPacksThatNameTheirTrackAndPosition) {
    CdTextInfo text;
    text.title = "Album";
    text.trackTitles = {"One", "Two"};
    std::string error;
    const auto packs = EncodeCdTextPacks(text, 2, error);
    ASSERT_TRUE(packs) << error;
    ASSERT_EQ(packs->size(), 5u);  // "Album\0One\0Two\0" in two packs, three of size information
    const CdTextPack& first = (*packs)[0];
    EXPECT_EQ((std::vector<std::uint8_t>(first.begin(), first.begin() + 16)),
              (std::vector<std::uint8_t>{0x80, 0, 0, 0, 'A', 'l', 'b', 'u', 'm', 0, 'O', 'n', 'e', 0, 'T', 'w'}));
    const CdTextPack& second = (*packs)[1];
    EXPECT_EQ(second[1], 2);  // its first byte is track 2's …
    EXPECT_EQ(second[2], 1);  // sequence number
    EXPECT_EQ(second[3], 2);  // … third character
    EXPECT_EQ(second[4], 'o');
    const CdTextPack& size = (*packs)[2];
    EXPECT_EQ(size[0], 0x8F);
    EXPECT_EQ(size[5], 1);                // first track
    EXPECT_EQ(size[6], 2);                // last track
    EXPECT_EQ(size[8], 2);                // title packs
    EXPECT_EQ((*packs)[3][4 + 7], 3);     // size packs (type 0x8F's count, byte 19 of the 36)
    EXPECT_EQ((*packs)[3][4 + 8], 4);     // last sequence number of block 0 (byte 20)
    EXPECT_EQ((*packs)[4][4 + 4], 0x09);  // English (byte 28)
    for (const CdTextPack& p : *packs) EXPECT_EQ(CdTextCrc(p.data(), 16), (p[16] << 8) | p[17]);
}

TEST(CdTextPacks, LeadInSubchannelCarriesThemBack) {
    CdTextInfo text;
    text.title = "Café del Mar";
    text.performer = "Various";
    text.trackTitles = {"Über", "", "Ωmega"};  // Ω is not in ISO 8859-1
    text.trackPerformers = {"A", "B", "C"};
    std::string error;
    const auto packs = EncodeCdTextPacks(text, 3, error);
    ASSERT_TRUE(packs) << error;
    std::vector<std::uint8_t> subchannel = LeadInSubchannel(*packs, 40);
    EXPECT_EQ(subchannel.size(), 40u * 96);
    EXPECT_TRUE(std::all_of(subchannel.begin(), subchannel.end(), [](std::uint8_t b) { return b < 64; }));
    subchannel[5] ^= 0x01;  // the first copy of the first pack is damaged; a later copy stands in
    const auto back = DecodeLeadInSubchannel(ByteView(subchannel));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->title, "Café del Mar");
    EXPECT_EQ(back->performer, "Various");
    EXPECT_EQ(back->trackTitles, (std::vector<std::string>{"Über", "", "?mega"}));
    EXPECT_EQ(back->trackPerformers, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_FALSE(DecodeLeadInSubchannel(ByteView(std::vector<std::uint8_t>(960, 0))));
}

TEST(CdTextPacks, WhatCannotBeWrittenIsRefused) {
    CdTextInfo text;
    text.trackTitles.assign(99, std::string(40, 'x'));
    std::string error;
    EXPECT_FALSE(EncodeCdTextPacks(text, 99, error));
    EXPECT_EQ(error, "The CD-TEXT is too long: it needs 339 packs, a disc holds 253.");
    for (const char* bad : {"say \"hi\"", "two\nlines", "tab\there"}) {
        CdTextInfo t;
        t.trackPerformers = {"ok", bad};
        EXPECT_NE(CdTextProblem(t), "") << bad;
    }
    EXPECT_EQ(CdTextProblem(CdTextInfo{"Album", "It's me", {"Ünïcode ok"}, {}}), "");
}

}  // namespace
}  // namespace tavrin
