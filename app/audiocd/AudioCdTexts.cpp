/*
 * Turns drive and disc numbers into the texts the drive panel shows, and maps a list item to its
 * WAV file path; the functions share no state.
 */
#include "app/audiocd/AudioCdTexts.h"

#include <cmath>

#include "app/common/PathSafety.h"

namespace quorvex {

QString SpeedEntryText(int kilobytesPerSecond) {
    // Whole times come from integer division: 1764 / 176 gives 10x, and any speed under 176 KB/s
    // shows 0x.
    return QString::number(kilobytesPerSecond) + QStringLiteral(" KB/s (") + QString::number(kilobytesPerSecond / 176) +
           QStringLiteral("x)");
}

QString CapacityText(qint64 bytes) {
    const double minutes = static_cast<double>(bytes) / 153535.0 / 60.0;
    return QString::number(std::llround(minutes)) + QStringLiteral(" Min");
}

QString DiscStateText(const QString& legalMediaAnswer) {
    return legalMediaAnswer.isEmpty() ? QStringLiteral("OK - Ready to be burn.") : legalMediaAnswer;
}

QString WavPathOf(const QString& temporaryFolder, const QString& itemName) {
    // The folder is joined as given, so it must already end in "/".
    return temporaryFolder + WorkingFileName(itemName.toLower() + QStringLiteral(".wav"));
}

}  // namespace quorvex
