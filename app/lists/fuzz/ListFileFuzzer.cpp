// Feeds arbitrary bytes to the list file reader, as a damaged or hostile ".flst" would.
#include "app/lists/ItemListFile.h"

#include "app/common/TextFiles.h"
#include "app/common/fuzz/LongInputs.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    quorvex::fuzzing::AllowLongInputs(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Every source "exists" so that each recognised record goes through the whole row reading.
    (void)quorvex::ParseListFileText(text, [](const QString&) { return true; });

    // The one-pass field reader must agree with the tag-by-tag rule on any input.
    const auto values = quorvex::ReadRecordFields(text);
    const auto& fields = quorvex::ListFileFields();
    for (int i = 0; i < quorvex::kItemColumnCount; ++i) {
        if (values[i] != quorvex::GetTagValue(QLatin1String(fields[i].tag), text)) std::abort();
    }

    // Reading the bytes directly must give what reading the file as text gives, and writing
    // those items as bytes what writing them as text gives.
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto fromBytes = quorvex::ParseListFileBytes(bytes);
    const auto fromText =
        quorvex::ParseListFileText(quorvex::JoinLinesWithCrLf(text), [](const QString&) { return true; });
    if (fromBytes != fromText) std::abort();
    if (quorvex::BuildListFileBytes(fromBytes) !=
        (quorvex::BuildListFileText(fromText) + QLatin1String("\r\n")).toUtf8())
        std::abort();

    // Read in two steps, cut where the input's first byte says, the items are the same.
    constexpr size_t kSmallestBeginning = 64;
    if (size > kSmallestBeginning) {
        const size_t cut = kSmallestBeginning + data[0] * (size - kSmallestBeginning) / 256;
        size_t pieces = 0;
        auto twoSteps = quorvex::ParseListFileBeginning(bytes.first(static_cast<qsizetype>(cut)), pieces);
        for (auto& row : quorvex::ParseListFileBytesFrom(bytes, pieces)) twoSteps.push_back(std::move(row));
        if (twoSteps != fromBytes) std::abort();
    }
    return 0;
}
