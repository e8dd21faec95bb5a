/*
 * Hands out names that this run has not given yet; every name given stays in the set until
 * clear(). A file's counter goes before its extension, and a folder's counter goes at its end.
 */
#include "app/common/ClaimedNames.h"

#include <QDir>

namespace quorvex {

QString ClaimedNames::claimFile(const QString& path) { return claim(path, true); }

QString ClaimedNames::claimFolder(const QString& path) { return claim(path, false); }

QString ClaimedNames::claim(const QString& path, bool keepExtension) {
    const bool slash = path.endsWith(QLatin1Char('/'));
    const QString clean = QDir::cleanPath(path);
    QString stem = clean;
    QString extension;
    const qsizetype nameStart = clean.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = clean.lastIndexOf(QLatin1Char('.'));
    // Only a dot inside the last name counts. In "a.b/clip" the dot lies before nameStart, so the
    // counter is added at the end: "a.b/clip-2".
    if (keepExtension && dot >= nameStart) {
        stem = clean.left(dot);
        extension = clean.mid(dot);
    }
    QString candidate = clean;
    for (int n = 2; claimed_.contains(candidate); ++n)
        candidate = stem + QLatin1Char('-') + QString::number(n) + extension;
    claimed_.insert(candidate);
    // cleanPath drops a trailing "/", so it is put back here.
    return slash ? candidate + QLatin1Char('/') : candidate;
}

}  // namespace quorvex
