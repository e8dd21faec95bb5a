/*
 * Shapes output names before a run writes. Names become single folder entries, working names are
 * shortened to the 255-byte limit in the local file name encoding, and paths are compared by file
 * identity through std::filesystem::equivalent.
 */
#include "app/common/PathSafety.h"

#include <QFile>

#include <filesystem>
#include <system_error>

namespace quorvex {

QString SafeEntryName(const QString& name) {
    QString safe = name;
    safe.replace(QLatin1Char('/'), QLatin1Char('_'));
    if (safe.isEmpty() || safe == QLatin1String(".") || safe == QLatin1String("..")) safe.prepend(QLatin1Char('_'));
    return safe;
}

QString WorkingFileName(const QString& name, int room) {
    constexpr qsizetype kNameMax = 255;  // bytes, the limit of Linux file systems
    const qsizetype limit = kNameMax - room;
    if (QFile::encodeName(name).size() <= limit) return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // The check is dot > 0, so a name like ".mkv" whose only dot comes first is treated as a stem,
    // not as an extension.
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    QString stem = name.left(name.size() - extension.size());
    const qsizetype extensionBytes = QFile::encodeName(extension).size();
    // Whole characters only: a surrogate pair goes as one.
    while (!stem.isEmpty() && QFile::encodeName(stem).size() + extensionBytes > limit) {
        // A low surrogate at the end follows its high surrogate, so both are removed together and
        // no half character is left.
        stem.chop(stem.size() >= 2 && stem.back().isLowSurrogate() ? 2 : 1);
    }
    return stem + extension;
}

bool IsSameFile(const QString& a, const QString& b) {
    std::error_code ec;
    // The error_code overload does not throw; a missing file sets ec, and the result is then
    // false.
    return std::filesystem::equivalent(QFile::encodeName(a).toStdString(), QFile::encodeName(b).toStdString(), ec) &&
           !ec;
}

QString InputAt(const QString& output, const QStringList& files) {
    for (const QString& file : files) {
        if (IsSameFile(output, file)) return file;
    }
    return {};
}

}  // namespace quorvex
