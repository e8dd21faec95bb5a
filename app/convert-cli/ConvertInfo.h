#pragma once
// `quorvex-convert --info FILE`: what the converter control learns when it opens a file.

#include <QString>
#include <QTextStream>

namespace quorvex {

// Prints the source information of `path` to `out`; returns the program's exit status
// (0 readable, 1 not a readable media file, or no media module to read it with). `shown` is the
// name the user gave, when `path` is another way to the same file; empty: `path`.
int PrintMediaInfo(const QString& path, QTextStream& out, QTextStream& err, const QString& shown = {});

}  // namespace quorvex
