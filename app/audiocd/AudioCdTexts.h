#pragma once
// What the audio CD window shows about a drive and its disc, as texts (the list against an
// 80-minute disc is AudioCdCapacityOf in app/lists).

#include <QString>

namespace quorvex {

inline constexpr int kMaxSpeedData = 65535;  // "Max.": the drive's fastest

// "1764 KB/s (10x)": kilobytes per second and the whole times of CD speed (176).
QString SpeedEntryText(int kilobytesPerSecond);

// A disc's capacity in bytes as minutes: ÷ 153535 ÷ 60, rounded, + " Min". 153535 and not
// 153600, so that an 80-minute blank shows "80 Min".
QString CapacityText(qint64 bytes);

// The state line of a disc: "OK - Ready to be burn." when the burner has nothing against it.
QString DiscStateText(const QString& legalMediaAnswer);

// The WAV file of an item in the temporary folder: the lower-cased item name + ".wav".
QString WavPathOf(const QString& temporaryFolder, const QString& itemName);

}  // namespace quorvex
