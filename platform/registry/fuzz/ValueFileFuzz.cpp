// Value files may be edited by hand or cut short by a full disk: decoding any bytes must give a
// value or the default, and a decoded text or list must survive being written back.

#include "platform/registry/RegistryRoutines.h"

#include <QStringList>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray content(reinterpret_cast<const char*>(data), qsizetype(size));
    const QVariant value = quorvex::DecodeValueFile(content);
    if (!value.isValid()) return 0;

    const bool isList = value.typeId() == QMetaType::QStringList;
    const bool isText = value.typeId() == QMetaType::QString && content.startsWith("string\n");
    if (!isList && !isText) return 0;
    QByteArray again;
    if (!quorvex::EncodeValueFile(value, isList ? quorvex::kRegMultiString : quorvex::kRegString, again)) std::abort();
    const QVariant back = quorvex::DecodeValueFile(again);
    // Text with a NUL inside cannot be stored whole; everything else comes back unchanged.
    if (isText && !value.toString().contains(QChar(0)) && back != value) std::abort();
    if (isList) {
        bool plain = true;
        for (const QString& s : value.toStringList()) plain = plain && !s.isEmpty() && !s.contains(QChar(0));
        if (plain && back != value) std::abort();
    }
    return 0;
}
