#pragma once
// The outputs one run has named. Two sources can give one output name (the same file name in two
// folders, or names that differ only in letter case once lower-cased); the second then gets a
// name of its own instead of silently replacing the first: "clip.avi", "clip-2.avi", "clip-3.avi"…

#include <QSet>
#include <QString>

namespace quorvex {

class ClaimedNames {
public:
    void clear() { claimed_.clear(); }
    // `path` when this run has not named it yet; otherwise the first "stem-N.ext" (N from 2) it
    // has not named. The name is the run's from now on.
    QString claimFile(const QString& path);
    // The same for a folder, whose dots are part of its name: "name-N".
    QString claimFolder(const QString& path);

private:
    QString claim(const QString& path, bool keepExtension);
    QSet<QString> claimed_;
};

}  // namespace quorvex
