#pragma once
// One effect of the effects script: the page of the effect dialog that edits it, the fields of
// every page with their starting values, and the line of script text the fields make.

#include <QString>

#include <optional>

namespace quorvex {

enum class EffectPage { Rotates, SubTitle, Reverse, Flip, Borders, Crop, Letterbox, Blur, Sharpen, Fade, AudioDub };
inline constexpr int kEffectPageCount = 11;

// The page's name as the effects menu and the dialog's title label show it ("Rotates", …).
QString EffectPageName(EffectPage page);
std::optional<EffectPage> EffectPageByName(const QString& name);
// The icon number the effects list stores for the page's effects.
int EffectIcon(EffectPage page);

// The choices of the pages with option buttons.
enum RotateOption { TurnLeft = 0, TurnRight = 1, Turn180 = 2 };
enum FlipOption { FlipHorizontal = 0, FlipVertical = 1 };
enum FadeOption { FadeIn = 0, FadeOut = 1 };

// Every field as typed; the dialog checks no ranges. The initial values are the form's own.
struct EffectFields {
    EffectPage page = EffectPage::Rotates;
    int rotate = TurnLeft;
    int flip = FlipHorizontal;
    int fade = FadeIn;

    QString subtitleText = QStringLiteral("Text");
    QString subtitleX, subtitleY, subtitleFont, subtitleSize, subtitleColor, firstFrame, lastFrame;

    QString bordersLeft = QStringLiteral("0"), bordersTop = QStringLiteral("0");
    QString bordersRight = QStringLiteral("0"), bordersBottom = QStringLiteral("0");
    QString bordersColor;

    QString cropLeft = QStringLiteral("0"), cropTop = QStringLiteral("0");
    QString cropWidth = QStringLiteral("0"), cropHeight = QStringLiteral("0");

    QString letterboxTop = QStringLiteral("0"), letterboxBottom = QStringLiteral("0");
    QString letterboxX1, letterboxX2, letterboxColor;

    QString blurAmount = QStringLiteral("0");
    QString sharpenAmount = QStringLiteral("0");

    QString fadeFrames = QStringLiteral("100"), fadeColor = QStringLiteral("0"), fadeFps = QStringLiteral("24.0");

    QString wavFile;
    bool audioDubEx = false;
};

// The effect text of the page `fields.page`; it always works on the clip named videoclip.
QString EffectText(const EffectFields& fields);

// The colour box's number for a colour chooser's value (0x00BBGGRR): 0xRRGGBB.
qint64 ColourBoxValue(qint64 chooserValue);

}  // namespace quorvex
