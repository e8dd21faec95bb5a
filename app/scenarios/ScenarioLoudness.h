#pragma once
// A scenario's even-loudness option. It is stored as two elements after the 24 fields, and only
// when it is on: files written without it stay byte for byte as before, and a file that lacks
// the elements (every older file) reads as off.

#include <QString>

#include <optional>

namespace quorvex {

// Integrated loudness targets in LUFS: video, music (sound-only formats), broadcast (EBU R 128).
inline constexpr double kVideoLoudnessTarget = -16;
inline constexpr double kMusicLoudnessTarget = -14;
inline constexpr double kBroadcastLoudnessTarget = -23;
// The targets the normaliser can reach.
inline constexpr double kLowestLoudnessTarget = -70;
inline constexpr double kHighestLoudnessTarget = -5;

inline constexpr char kLoudnessElement[] = "Loudness";
inline constexpr char kLoudnessTargetElement[] = "LoudnessTarget";

struct LoudnessChoice {
    bool on = false;
    double targetLufs = kVideoLoudnessTarget;

    bool operator==(const LoudnessChoice&) const = default;
};

// The target a scenario starts with: music's for a sound-only output format, video's otherwise.
double DefaultLoudnessTarget(const QString& outputFormatEntry);

// A target as typed or stored ("-16", "-23.5"), to a tenth; empty when it is no number or out
// of range.
std::optional<double> ParseLoudnessTarget(const QString& text);
QString LoudnessTargetText(double lufs);

// The option from the two stored element texts (absent: empty). On needs "1"; a damaged target
// falls back to `defaultTarget`.
LoudnessChoice LoudnessFromStored(const std::optional<QString>& on, const std::optional<QString>& target,
                                  double defaultTarget);

}  // namespace quorvex
