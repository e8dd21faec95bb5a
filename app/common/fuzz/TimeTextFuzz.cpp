// Durations come from the converter's reports and from list files: any text must read as a
// non-negative number of seconds or 0, and whatever reads as a time must read the same once
// written back.

#include "app/common/TimeText.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const qint64 seconds = quorvex::TimeStringToSeconds(text);
    if (seconds < 0) std::abort();
    if (quorvex::TimeStringToSeconds(quorvex::SecondsAsTimeString(seconds)) != seconds) std::abort();
    return 0;
}
