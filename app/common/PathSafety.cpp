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

bool IsSameFile(const QString& a, const QString& b) {
    std::error_code ec;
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
