/*
 * Maps each effect page to its menu name and icon number through one table, builds the script text
 * of a single effect from the dialog's fields, and converts a colour chooser value to the colour
 * box's byte order. EffectText produces a call that always takes videoclip as its first argument,
 * which is the form the readers in EffectReaders.cpp split back on commas. The page and icon
 * lookups read the same table, so adding a page means adding both an enum value and a row in enum
 * order.
 */
#include "app/effects/EffectFields.h"

#include <array>

namespace quorvex {

namespace {

// One row per page: the enum value, the name shown in the menu and title, and the stored icon
// number.
struct PageFacts {
    EffectPage page;
    const char* name;
    int icon;
};

// Rows must stay in the enum's declaration order, because FactsOf indexes by the enum's integer
// value rather than searching.
constexpr std::array<PageFacts, kEffectPageCount> kPages{{
    {EffectPage::Rotates, "Rotates", 21},
    {EffectPage::SubTitle, "SubTitle", 22},
    {EffectPage::Reverse, "Reverse", 23},
    {EffectPage::Flip, "Flip", 24},
    {EffectPage::Borders, "Borders", 25},
    {EffectPage::Crop, "Crop", 26},
    {EffectPage::Letterbox, "Letterbox", 27},
    {EffectPage::Blur, "Blur", 28},
    {EffectPage::Sharpen, "Sharpen", 29},
    {EffectPage::Fade, "Fade", 30},
    {EffectPage::AudioDub, "AudioDub", 17},
}};

// std::array::at throws std::out_of_range for a value past the eleven rows instead of reading
// outside the table.
const PageFacts& FactsOf(EffectPage page) { return kPages.at(static_cast<size_t>(page)); }

QString Quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// ", name=value" when the field holds something.
QString Named(const char* name, const QString& value) {
    // An empty field drops the whole optional argument, so the script leaves that argument at its
    // default.
    if (value.isEmpty()) return {};
    return QStringLiteral(", ") + QLatin1String(name) + QLatin1Char('=') + value;
}

// Example: Call("Blur", ", 2") gives "Blur (videoclip, 2)".
QString Call(const char* function, const QString& arguments) {
    return QLatin1String(function) + QStringLiteral(" (videoclip") + arguments + QLatin1Char(')');
}

// Every value is written, even when empty; with default fields "Crop" becomes "Crop (videoclip, 0,
// 0, 0, 0)".
QString Positional(std::initializer_list<QString> values) {
    QString out;
    for (const QString& v : values) out += QStringLiteral(", ") + v;
    return out;
}

}  // namespace

QString EffectPageName(EffectPage page) { return QLatin1String(FactsOf(page).name); }

// Exact, case-sensitive comparison against the table names; an unknown name gives nullopt.
std::optional<EffectPage> EffectPageByName(const QString& name) {
    for (const PageFacts& facts : kPages)
        if (name == QLatin1String(facts.name)) return facts.page;
    return std::nullopt;
}

int EffectIcon(EffectPage page) { return FactsOf(page).icon; }

QString EffectText(const EffectFields& f) {
    switch (f.page) {
        case EffectPage::Rotates:
            // Any rotate value other than TurnRight or Turn180 yields TurnLeft.
            return f.rotate == TurnRight ? Call("TurnRight", {})
                   : f.rotate == Turn180 ? Call("Turn180", {})
                                         : Call("TurnLeft", {});
        case EffectPage::SubTitle:
            // With default fields this is "Subtitle (videoclip, "Text")"; the font alone is quoted
            // and is left out when empty, since quoting it would make it non-empty.
            return Call("Subtitle", QStringLiteral(", ") + Quoted(f.subtitleText) + Named("x", f.subtitleX) +
                                        Named("y", f.subtitleY) +
                                        Named("font", f.subtitleFont.isEmpty() ? QString() : Quoted(f.subtitleFont)) +
                                        Named("size", f.subtitleSize) + Named("text_color", f.subtitleColor) +
                                        Named("first_frame", f.firstFrame) + Named("last_frame", f.lastFrame));
        case EffectPage::Reverse:
            return Call("Reverse", {});
        case EffectPage::Flip:
            // Any flip value other than FlipVertical yields FlipHorizontal.
            return f.flip == FlipVertical ? Call("FlipVertical", {}) : Call("FlipHorizontal", {});
        case EffectPage::Borders:
            return Call("AddBorders", Positional({f.bordersLeft, f.bordersTop, f.bordersRight, f.bordersBottom}) +
                                          Named("color", f.bordersColor));
        case EffectPage::Crop:
            return Call("Crop", Positional({f.cropLeft, f.cropTop, f.cropWidth, f.cropHeight}));
        case EffectPage::Letterbox:
            return Call("Letterbox", Positional({f.letterboxTop, f.letterboxBottom}) + Named("x1", f.letterboxX1) +
                                         Named("x2", f.letterboxX2) + Named("color", f.letterboxColor));
        case EffectPage::Blur:
            return Call("Blur", Positional({f.blurAmount}));
        case EffectPage::Sharpen:
            return Call("Sharpen", Positional({f.sharpenAmount}));
        case EffectPage::Fade:
            // The colour is written even when empty.
            return Call(f.fade == FadeOut ? "FadeOut" : "FadeIn", Positional({f.fadeFrames}) +
                                                                      QStringLiteral(", color=") + f.fadeColor +
                                                                      QStringLiteral(", fps=") + f.fadeFps);
        case EffectPage::AudioDub:
            // Not a call on videoclip: CreateAVS recognises this name and assigns the result to
            // audio.
            return QStringLiteral("WavSource (") + Quoted(f.wavFile) + QLatin1Char(')');
    }
    // Reached only for a page value outside the listed enumerators.
    return {};
}

// Example: 0x00332211 gives red 0x11, green 0x22 and blue 0x33, and so 0x112233; bits above the
// low three bytes are dropped.
qint64 ColourBoxValue(qint64 chooserValue) {
    const qint64 red = chooserValue & 0xFF;
    const qint64 green = (chooserValue >> 8) & 0xFF;
    const qint64 blue = (chooserValue >> 16) & 0xFF;
    return (red << 16) | (green << 8) | blue;
}

}  // namespace quorvex
