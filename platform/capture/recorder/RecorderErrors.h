#pragma once
// The wave recorder's error codes and their texts.

#include <QString>

namespace quorvex {

enum RecorderError : int {
    kRecorderOk = 0,
    kRecorderNoDevice = 1,      // no device with that index
    kRecorderNoServer = 2,      // the sound server cannot be reached
    kRecorderCannotCreate = 3,  // the file cannot be created
    kRecorderWriteFailed = 4,   // writing the file failed (disc full, file too large)
    kRecorderDeviceLost = 5,    // the device or sound server went away
    kRecorderBusy = 6,          // already recording / playing
    kRecorderNotWave = 7,       // missing or not a readable WAV file
    kRecorderBadFormat = 8,     // not PCM with 8 or 16 bits, 1 or 2 channels
    kRecorderDeviceFailed = 9,  // the device refused to open
    kRecorderCloseFailed = 10,  // the file could not be finished
};

QString RecorderErrorText(int code);

}  // namespace quorvex
