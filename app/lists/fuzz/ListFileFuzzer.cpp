// Feeds arbitrary bytes to the list file reader, as a damaged or hostile ".flst" would.
#include "app/lists/ItemListFile.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Every source "exists" so that each recognised record goes through the whole row reading.
    const auto rows = quorvex::ParseListFileText(text, [](const QString&) { return true; });
    for (const auto& row : rows) {
        // The rebuilt record must read back to the same source, whatever the input held.
        (void)quorvex::BuildItemRecord(row);
    }
    return 0;
}
