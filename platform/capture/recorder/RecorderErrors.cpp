/*
 * Maps each RecorderError code to the sentence shown to the user. Any other value still yields
 * text, so callers may pass codes unchecked.
 */
#include "platform/capture/recorder/RecorderErrors.h"

namespace quorvex {

QString RecorderErrorText(int code) {
    switch (code) {
        // Every enumerator has its own case here; a new code added to the enum without a case
        // falls to the default text below.
        case kRecorderOk:
            return QStringLiteral("No error.");
        case kRecorderNoDevice:
            return QStringLiteral("The audio device does not exist.");
        case kRecorderNoServer:
            return QStringLiteral("The sound server is not running.");
        case kRecorderCannotCreate:
            return QStringLiteral("The file cannot be created.");
        case kRecorderWriteFailed:
            return QStringLiteral("The file could not be written (the disc may be full).");
        case kRecorderDeviceLost:
            return QStringLiteral("The audio device or the sound server went away.");
        case kRecorderBusy:
            return QStringLiteral("The recorder is busy.");
        case kRecorderNotWave:
            return QStringLiteral("The file is not a readable WAV file.");
        case kRecorderBadFormat:
            return QStringLiteral("The format is not supported (PCM, 8 or 16 bits, mono or stereo).");
        case kRecorderDeviceFailed:
            return QStringLiteral("The audio device cannot be opened.");
        case kRecorderCloseFailed:
            return QStringLiteral("The file could not be finished.");
        default:
            // For example, code 42 gives "Unknown error 42.".
            return QStringLiteral("Unknown error ") + QString::number(code) + QLatin1Char('.');
    }
}

}  // namespace quorvex
