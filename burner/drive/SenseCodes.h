#pragma once
// Sense keys and additional sense codes the drive code decides on.

#include <cstdint>

namespace tavrin::sense {

inline constexpr std::uint8_t kNotReady = 0x2;
inline constexpr std::uint8_t kMediumError = 0x3;
inline constexpr std::uint8_t kIllegalRequest = 0x5;
inline constexpr std::uint8_t kUnitAttention = 0x6;

inline constexpr std::uint8_t kAscNotReady = 0x04;  // logical unit not ready
inline constexpr std::uint8_t kAscqNotReportable = 0x00;
inline constexpr std::uint8_t kAscqBecomingReady = 0x01;
inline constexpr std::uint8_t kAscqLongWriteInProgress = 0x08;
inline constexpr std::uint8_t kAscWriteError = 0x0C;
inline constexpr std::uint8_t kAscqLossOfStreaming = 0x09;  // with kAscWriteError: buffer underrun
inline constexpr std::uint8_t kAscInvalidOpcode = 0x20;
inline constexpr std::uint8_t kAscLbaOutOfRange = 0x21;  // ASCQ 02: invalid address for write
inline constexpr std::uint8_t kAscInvalidFieldInCdb = 0x24;
inline constexpr std::uint8_t kAscInvalidFieldInList = 0x26;
inline constexpr std::uint8_t kAscMediumChanged = 0x28;
inline constexpr std::uint8_t kAscSequenceError = 0x2C;
inline constexpr std::uint8_t kAscIncompatibleMedium = 0x30;
inline constexpr std::uint8_t kAscMediumNotPresent = 0x3A;  // ASCQ 01 tray closed, 02 tray open
inline constexpr std::uint8_t kAscRemovalPrevented = 0x53;
inline constexpr std::uint8_t kAscIllegalModeForTrack = 0x64;

}  // namespace tavrin::sense
