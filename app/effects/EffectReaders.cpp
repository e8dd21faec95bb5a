/*
 * Parses the text of one effect line, as EffectText writes it, back into the dialog's fields and
 * picks the page that shows them. SetFunction splits off the function name, strips the closing ")"
 * and passes the rest, still starting with "videoclip", to the Set reader for that page. Each
 * reader splits on commas, takes positional arguments by index and named ones by their "name="
 * text. Only the fields found are written, so absent arguments keep whatever the EffectFields
 * already held.
 */
#include "app/effects/EffectReaders.h"

#include <QStringList>

namespace quorvex {

namespace {

// The element from the character after the length of `prefix` (the argument's name with its
// leading blank, as the dialog writes it).
QString After(const QString& element, const char* prefix) { return element.mid(qsizetype(qstrlen(prefix))).trimmed(); }

// An index past the end leaves the field unchanged rather than clearing it.
void Take(const QStringList& parts, qsizetype index, QString& field) {
    if (index < parts.size()) field = parts.at(index).trimmed();
}

// Example: " videoclip, 100, color=0, fps=24.0" gives frames "100", colour "0" and fps "24.0";
// index 0 is always the clip.
void ReadFade(const QString& sValue, EffectFields& f) {
    const QStringList parts = sValue.split(QLatin1Char(','));
    Take(parts, 1, f.fadeFrames);
    if (parts.size() > 2) f.fadeColor = After(parts.at(2), " color=");
    if (parts.size() > 3) f.fadeFps = After(parts.at(3), " fps=");
}

}  // namespace

void SetSubTitle(const QString& sValue, EffectFields& f) {
    const QStringList parts = sValue.split(QLatin1Char(','));
    if (parts.size() > 1) {
        const QString quoted = parts.at(1).trimmed();
        // Drops the first and last characters, the quotes; a value shorter than two characters
        // clears the text.
        f.subtitleText = quoted.size() >= 2 ? quoted.mid(1, quoted.size() - 2) : QString();
    }
    // Each later element goes to the first name it contains, in this test order; an element
    // matching none of them is ignored.
    for (qsizetype i = 2; i < parts.size(); ++i) {
        const QString& e = parts.at(i);
        if (e.contains(QLatin1String("text_color="))) {
            f.subtitleColor = After(e, " text_color=");
        } else if (e.contains(QLatin1String("first_frame="))) {
            f.firstFrame = After(e, " first_frame=");
        } else if (e.contains(QLatin1String("last_frame="))) {
            f.lastFrame = After(e, " last_frame=");
        } else if (e.contains(QLatin1String("size="))) {
            f.subtitleSize = After(e, " size=");
        } else if (e.contains(QLatin1String("font="))) {
            const QString quoted = After(e, " font=");
            // The font is stored without its quotes, matching how EffectText re-adds them.
            f.subtitleFont = quoted.size() >= 2 ? quoted.mid(1, quoted.size() - 2) : QString();
        } else if (e.contains(QLatin1String("x="))) {
            f.subtitleX = After(e, " x=");
        } else if (e.contains(QLatin1String("y="))) {
            f.subtitleY = After(e, " y=");
        }
    }
}

// Four positional sides at indexes 1 to 4, and at index 5 the colour, which EffectText writes only
// when it was set.
void SetBroders(const QString& sValue, EffectFields& f) {
    const QStringList parts = sValue.split(QLatin1Char(','));
    Take(parts, 1, f.bordersLeft);
    Take(parts, 2, f.bordersTop);
    Take(parts, 3, f.bordersRight);
    Take(parts, 4, f.bordersBottom);
    if (parts.size() > 5) f.bordersColor = After(parts.at(5), " color=");
}

void SetCrop(const QString& sValue, EffectFields& f) {
    const QStringList parts = sValue.split(QLatin1Char(','));
    Take(parts, 1, f.cropLeft);
    Take(parts, 2, f.cropTop);
    Take(parts, 3, f.cropWidth);
    Take(parts, 4, f.cropHeight);
}

void SetLetterbox(const QString& sValue, EffectFields& f) {
    const QStringList parts = sValue.split(QLatin1Char(','));
    Take(parts, 1, f.letterboxTop);
    Take(parts, 2, f.letterboxBottom);
    // Named arguments may come in any order after the two positional ones.
    for (qsizetype i = 3; i < parts.size(); ++i) {
        const QString& e = parts.at(i);
        if (e.contains(QLatin1String("x1=")))
            f.letterboxX1 = After(e, " x1=");
        else if (e.contains(QLatin1String("x2=")))
            f.letterboxX2 = After(e, " x2=");
        else if (e.contains(QLatin1String("color=")))
            f.letterboxColor = After(e, " color=");
    }
}

// Index 1 follows the leading "videoclip" element.
void SetBlur(const QString& sValue, EffectFields& f) { Take(sValue.split(QLatin1Char(',')), 1, f.blurAmount); }

void SetSharpen(const QString& sValue, EffectFields& f) { Take(sValue.split(QLatin1Char(',')), 1, f.sharpenAmount); }

// Sets the option before reading so that the Fade page shows the fade-in choice.
void SetFadeIn(const QString& sValue, EffectFields& f) {
    f.fade = FadeIn;
    ReadFade(sValue, f);
}

void SetFadeOut(const QString& sValue, EffectFields& f) {
    f.fade = FadeOut;
    ReadFade(sValue, f);
}

// Returns false when the text has no "(" or its name is not known; no field changes in either
// case.
bool SetFunction(const QString& sFunValue, bool audioDubEx, EffectFields& f) {
    const qsizetype open = sFunValue.indexOf(QLatin1Char('('));
    if (open < 0) return false;
    const QString name = sFunValue.left(open).trimmed();
    const QString afterOpen = sFunValue.mid(open + 1);
    // Drops the final character, which is expected to be ")"; qMax keeps the count at zero for an
    // empty rest.
    const QString arguments = afterOpen.left(qMax<qsizetype>(0, afterOpen.size() - 1));
    // Every recognised effect ends here, so f.page changes only when the name matched.
    const auto show = [&f](EffectPage page) {
        f.page = page;
        return true;
    };
    // Names are compared exactly, after trimming, and are case-sensitive.
    if (name == QLatin1String("Subtitle")) {
        SetSubTitle(arguments, f);
        return show(EffectPage::SubTitle);
    }
    // Example: "TurnRight (videoclip)" sets rotate to TurnRight and has no arguments to read.
    if (name == QLatin1String("TurnLeft") || name == QLatin1String("TurnRight") || name == QLatin1String("Turn180")) {
        f.rotate = name == QLatin1String("TurnLeft")    ? TurnLeft
                   : name == QLatin1String("TurnRight") ? TurnRight
                                                        : Turn180;
        return show(EffectPage::Rotates);
    }
    if (name == QLatin1String("Reverse")) return show(EffectPage::Reverse);
    if (name == QLatin1String("FlipHorizontal") || name == QLatin1String("FlipVertical")) {
        f.flip = name == QLatin1String("FlipVertical") ? FlipVertical : FlipHorizontal;
        return show(EffectPage::Flip);
    }
    if (name == QLatin1String("AddBorders")) {
        SetBroders(arguments, f);
        return show(EffectPage::Borders);
    }
    if (name == QLatin1String("Crop")) {
        SetCrop(arguments, f);
        return show(EffectPage::Crop);
    }
    if (name == QLatin1String("Letterbox")) {
        SetLetterbox(arguments, f);
        return show(EffectPage::Letterbox);
    }
    if (name == QLatin1String("Blur")) {
        SetBlur(arguments, f);
        return show(EffectPage::Blur);
    }
    if (name == QLatin1String("Sharpen")) {
        SetSharpen(arguments, f);
        return show(EffectPage::Sharpen);
    }
    if (name == QLatin1String("FadeIn")) {
        SetFadeIn(arguments, f);
        return show(EffectPage::Fade);
    }
    if (name == QLatin1String("FadeOut")) {
        SetFadeOut(arguments, f);
        return show(EffectPage::Fade);
    }
    if (name == QLatin1String("WavSource")) {
        // Past the opening quote, before the closing quote and ")".
        f.wavFile = afterOpen.mid(1, qMax<qsizetype>(0, afterOpen.size() - 3));
        // The flag is taken from the caller because the effect text does not hold it.
        f.audioDubEx = audioDubEx;
        return show(EffectPage::AudioDub);
    }
    return false;
}

// Matches substrings instead of whole names, so "TurnLeft" finds "Turn" and "AddBorders" finds
// "Borders"; the numbers are the same ones kPages gives each page.
int GetIconEffectIdByName(const QString& sName) {
    static const std::pair<const char*, int> kNames[] = {
        {"Turn", 21}, {"Subtitle", 22},  {"Reverse", 23}, {"Flip", 24},    {"Borders", 25},
        {"Crop", 26}, {"Letterbox", 27}, {"Blur", 28},    {"Sharpen", 29}, {"Fade", 30},
    };
    // Checked first, so a name containing WavSource gets 17 whatever else it contains.
    if (sName.contains(QLatin1String("WavSource"))) return 17;
    int icon = 0;
    // Every table entry is tested and the last match in table order wins; a name that matches no
    // entry gets 0.
    for (const auto& [name, number] : kNames)
        if (sName.contains(QLatin1String(name))) icon = number;
    return icon;
}

}  // namespace quorvex
