/*
 * Splits "/"-separated paths at the last "/" or "." without touching the file system.
 */
#include "app/common/PathNames.h"

namespace quorvex {

bool IsLegalName(const QString& text) {
    static const QString forbidden = QStringLiteral("?*:><|\\\"/");
    for (QChar c : text)
        if (forbidden.contains(c)) return false;
    return true;
}

// lastIndexOf gives -1 when there is no "/", so mid(0) returns the whole text; FolderOfPath
// likewise gets left(0), which is empty.
QString FileNameOfPath(const QString& path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }

QString BaseNameOf(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.left(dot);
}

QString ExtensionOf(const QString& name) { return name.mid(name.lastIndexOf(QLatin1Char('.')) + 1); }

QString FolderOfPath(const QString& path) { return path.left(path.lastIndexOf(QLatin1Char('/')) + 1); }

}  // namespace quorvex
