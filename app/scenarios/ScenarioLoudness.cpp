/*
 * Picks a format's default loudness target, parses and prints targets, and combines the two stored
 * element texts into a LoudnessChoice, falling back to the default target when the stored text is
 * damaged.
 */
#include "app/scenarios/ScenarioLoudness.h"

#include <QStringList>

#include <cmath>

namespace quorvex {

double DefaultLoudnessTarget(const QString& outputFormatEntry) {
    static const QStringList soundOnly{QStringLiteral("MP3"), QStringLiteral("WAV"), QStringLiteral("OGG"),
                                       QStringLiteral("AAC"), QStringLiteral("AC3"), QStringLiteral("MP2"),
                                       QStringLiteral("WMA")};
    // The code is the entry text before " -", trimmed: "MP3 - x" gives "MP3" and so -14, while an
    // entry without " -" is compared whole.
    const QString code = outputFormatEntry.section(QLatin1String(" -"), 0, 0).trimmed();
    return soundOnly.contains(code) ? kMusicLoudnessTarget : kVideoLoudnessTarget;
}

std::optional<double> ParseLoudnessTarget(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // Example: "-23.46" parses, lies inside -70..-5 and rounds to -23.5; "-3", "abc" and "inf" all
    // give empty.
    if (!ok || !std::isfinite(value) || value < kLowestLoudnessTarget || value > kHighestLoudnessTarget) {
        return std::nullopt;
    }
    // Tenths of a LU are the finest step anyone hears; rounding keeps a stored text stable
    // through any number of loads and saves.
    return std::round(value * 10) / 10;
}

// Prints up to six significant digits: -23.5 gives "-23.5" and -16 gives "-16".
QString LoudnessTargetText(double lufs) { return QString::number(lufs, 'g', 6); }

LoudnessChoice LoudnessFromStored(const std::optional<QString>& on, const std::optional<QString>& target,
                                  double defaultTarget) {
    LoudnessChoice choice;
    choice.on = on && on->trimmed() == QLatin1String("1");
    choice.targetLufs = target ? ParseLoudnessTarget(*target).value_or(defaultTarget) : defaultTarget;
    return choice;
}

}  // namespace quorvex
