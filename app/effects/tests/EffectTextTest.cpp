/*
 * Tests effect text in both directions. Each page's fields go through EffectText, and that text
 * goes back through SetFunction into fresh fields; both the text and the icon numbers are checked.
 * kTexts drives one parameterised test, where each case starts from default EffectFields and
 * changes only what its fill sets. Separate tests then cover partial and fractional reads, unknown
 * or malformed text, icon matching by name and the red–blue swap of colour numbers.
 */
#include "app/effects/EffectFields.h"
#include "app/effects/EffectReaders.h"

#include <gtest/gtest.h>

#include <functional>

namespace quorvex {
namespace {

// One row of kTexts. `name` becomes the test's suffix, `fill` edits default fields, and `text` is
// the exact EffectText expected.
struct TextCase {
    const char* name;
    std::function<void(EffectFields&)> fill;
    const char* text;
};

// Every page's text, from its defaults and with its optional parts filled in.
const TextCase kTexts[] = {
    {"TurnLeftByDefault", [](EffectFields&) {}, "TurnLeft (videoclip)"},
    {"TurnRight", [](EffectFields& f) { f.rotate = TurnRight; }, "TurnRight (videoclip)"},
    {"Turn180", [](EffectFields& f) { f.rotate = Turn180; }, "Turn180 (videoclip)"},
    {"SubtitleDefaults", [](EffectFields& f) { f.page = EffectPage::SubTitle; }, "Subtitle (videoclip, \"Text\")"},
    {"SubtitleEveryField",
     [](EffectFields& f) {
         f.page = EffectPage::SubTitle;
         f.subtitleText = "Hello";
         f.subtitleX = "10";
         f.subtitleY = "-20";
         f.subtitleFont = "Arial";
         f.subtitleSize = "24";
         // Subtitle colours are written as given; 16711680 is 0xFF0000 in decimal.
         f.subtitleColor = "16711680";
         f.firstFrame = "5";
         f.lastFrame = "50";
     },
     "Subtitle (videoclip, \"Hello\", x=10, y=-20, font=\"Arial\", size=24, text_color=16711680, first_frame=5, "
     "last_frame=50)"},
    {"Reverse", [](EffectFields& f) { f.page = EffectPage::Reverse; }, "Reverse (videoclip)"},
    {"FlipHorizontal", [](EffectFields& f) { f.page = EffectPage::Flip; }, "FlipHorizontal (videoclip)"},
    {"FlipVertical",
     [](EffectFields& f) {
         f.page = EffectPage::Flip;
         f.flip = FlipVertical;
     },
     "FlipVertical (videoclip)"},
    {"BordersDefaults", [](EffectFields& f) { f.page = EffectPage::Borders; }, "AddBorders (videoclip, 0, 0, 0, 0)"},
    {"BordersRed",
     [](EffectFields& f) {
         f.page = EffectPage::Borders;
         // A Borders colour is optional and written as `color=` only when set.
         // ColourBoxValue(0x0000FF) swaps the red and blue bytes to 0xFF0000, which is 16711680.
         f.bordersColor = QString::number(ColourBoxValue(0x0000FF));
     },
     "AddBorders (videoclip, 0, 0, 0, 0, color=16711680)"},
    {"Crop",
     [](EffectFields& f) {
         f.page = EffectPage::Crop;
         f.cropLeft = "8";
         f.cropWidth = "704";
         f.cropHeight = "576";
     },
     "Crop (videoclip, 8, 0, 704, 576)"},
    {"LetterboxOnlyX2",
     [](EffectFields& f) {
         // Only x2 is set, and it is written as a named argument, so it can stand without x1.
         f.page = EffectPage::Letterbox;
         f.letterboxX2 = "10";
     },
     "Letterbox (videoclip, 0, 0, x2=10)"},
    {"LetterboxEveryField",
     [](EffectFields& f) {
         f.page = EffectPage::Letterbox;
         f.letterboxTop = "16";
         f.letterboxBottom = "32";
         f.letterboxX1 = "4";
         f.letterboxX2 = "10";
         f.letterboxColor = "255";
     },
     "Letterbox (videoclip, 16, 32, x1=4, x2=10, color=255)"},
    {"Blur", [](EffectFields& f) { f.page = EffectPage::Blur; }, "Blur (videoclip, 0)"},
    {"Sharpen",
     [](EffectFields& f) {
         f.page = EffectPage::Sharpen;
         f.sharpenAmount = "-1";
     },
     "Sharpen (videoclip, -1)"},
    {"FadeDefaults", [](EffectFields& f) { f.page = EffectPage::Fade; }, "FadeIn (videoclip, 100, color=0, fps=24.0)"},
    {"FadeOutEmptyColour",
     [](EffectFields& f) {
         // Fade defaults are FadeIn, 100 frames, colour 0 and 24.0 fps; with the colour cleared
         // the argument is still written, as "color=".
         f.page = EffectPage::Fade;
         f.fade = FadeOut;
         f.fadeColor.clear();
     },
     "FadeOut (videoclip, 100, color=, fps=24.0)"},
    {"AudioDubEmpty", [](EffectFields& f) { f.page = EffectPage::AudioDub; }, "WavSource (\"\")"},
    {"AudioDub",
     [](EffectFields& f) {
         f.page = EffectPage::AudioDub;
         f.wavFile = "/s/dub.wav";
     },
     "WavSource (\"/s/dub.wav\")"},
};

class EffectTextCase : public ::testing::TestWithParam<TextCase> {};

// `edited` starts from defaults, so the page must come from the text alone. Writing it again must
// reproduce the text exactly, which is what pressing OK without changes does. The AudioDub choice
// is passed separately because the text does not hold it.
TEST_P(EffectTextCase, TextIsExactAndReadsBackToTheSameFields) {
    EffectFields fields;
    GetParam().fill(fields);
    const QString text = EffectText(fields);
    EXPECT_EQ(text, QString::fromUtf8(GetParam().text));

    // Editing starts from the form's defaults; OK without changes writes the same text.
    EffectFields edited;
    ASSERT_TRUE(SetFunction(text, fields.audioDubEx, edited));
    EXPECT_EQ(edited.page, fields.page);
    EXPECT_EQ(EffectText(edited), text);
    // Each page's icon number, in page order: Rotates 21 to Fade 30, then AudioDub 17.
    const int icons[kEffectPageCount] = {21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 17};
    EXPECT_EQ(EffectIcon(fields.page), icons[static_cast<int>(fields.page)]);
    EXPECT_EQ(GetIconEffectIdByName(text), icons[static_cast<int>(fields.page)]);
}

// Each case is reported under its own name, so a failure shows which page's text broke.
INSTANTIATE_TEST_SUITE_P(EveryPage, EffectTextCase, ::testing::ValuesIn(kTexts),
                         [](const auto& info) { return std::string(info.param.name); });

// Only the named arguments present are set. The others stay at their defaults, which are empty.
TEST(SetFunction, SubtitleRestoresOnlyTheFieldsPresent) {
    EffectFields f;
    ASSERT_TRUE(SetFunction(
        QStringLiteral("Subtitle (videoclip, \"Hi there\", y=40, font=\"DejaVu Sans\", first_frame=3)"), false, f));
    EXPECT_EQ(f.page, EffectPage::SubTitle);
    EXPECT_EQ(f.subtitleText, "Hi there");
    EXPECT_EQ(f.subtitleY, "40");
    EXPECT_EQ(f.subtitleFont, "DejaVu Sans");
    EXPECT_EQ(f.firstFrame, "3");
    for (const QString& empty : {f.subtitleX, f.subtitleSize, f.subtitleColor, f.lastFrame})
        EXPECT_TRUE(empty.isEmpty());
}

// The same fields are reused across three reads, with each read switching the page. audioDubEx
// follows the argument, not the text.
TEST(SetFunction, FractionalValuesAndTheAudioDubChoiceComeBack) {
    EffectFields f;
    ASSERT_TRUE(SetFunction(QStringLiteral("Blur (videoclip, 1.58)"), false, f));
    EXPECT_EQ(f.blurAmount, "1.58");
    ASSERT_TRUE(SetFunction(QStringLiteral("FadeOut (videoclip, 50, color=255, fps=29.97)"), false, f));
    EXPECT_EQ(f.fade, FadeOut);
    EXPECT_EQ(f.fadeColor, "255");
    EXPECT_EQ(f.fadeFps, "29.97");
    ASSERT_TRUE(SetFunction(QStringLiteral("WavSource (\"/a b/c.wav\")"), true, f));
    EXPECT_EQ(f.wavFile, "/a b/c.wav");
    EXPECT_TRUE(f.audioDubEx);
}

// An unknown function name and text without parentheses both return false and leave every field as
// it was, page included.
TEST(SetFunction, UnknownOrMalformedTextLeavesTheFields) {
    EffectFields f;
    f.cropLeft = "7";
    EXPECT_FALSE(SetFunction(QStringLiteral("Levels (videoclip, 1)"), false, f));
    EXPECT_FALSE(SetFunction(QStringLiteral("Crop"), false, f));
    EXPECT_EQ(f.page, EffectPage::Rotates);
    // A short argument list fills what it has.
    ASSERT_TRUE(SetFunction(QStringLiteral("Crop (videoclip, 2)"), false, f));
    EXPECT_EQ(f.cropLeft, "2");
    EXPECT_EQ(f.cropTop, "0");
}

// Unlike IsAudioEffect, the whole text is searched and is case-sensitive. A WavSource inside a
// subtitle's text therefore gives 17, and "crop" in lower case matches nothing.
TEST(GetIconEffectIdByName, LaterMatchWinsAndTheSoundTrackBeatsAll) {
    EXPECT_EQ(GetIconEffectIdByName(QStringLiteral("Levels (videoclip)")), 0);
    EXPECT_EQ(GetIconEffectIdByName(QStringLiteral("Subtitle (videoclip, \"Crop\")")), 26);
    EXPECT_EQ(GetIconEffectIdByName(QStringLiteral("Subtitle (videoclip, \"WavSource\")")), 17);
    EXPECT_EQ(GetIconEffectIdByName(QStringLiteral("crop (videoclip, 1, 2, 3, 4)")), 0);
}

// Red and blue bytes are swapped and green stays: 0x123456 becomes 0x563412, and applying it twice
// gives the original.
TEST(ColourBoxValue, SwapsRedAndBlue) {
    EXPECT_EQ(ColourBoxValue(0x0000FF), 0xFF0000);
    EXPECT_EQ(ColourBoxValue(0xFF0000), 0x0000FF);
    EXPECT_EQ(ColourBoxValue(0x123456), 0x563412);
}

}  // namespace
}  // namespace quorvex
