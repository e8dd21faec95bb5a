#include "app/common/PathHistory.h"

#include "app/common/AppFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace quorvex {

namespace {

// Makes the file when it is missing; false when it cannot be read.
bool ReadLines(const QString& path, QStringList& lines) {
    QFile file(path);
    if (!QFileInfo::exists(path)) {
        if (!file.open(QIODevice::WriteOnly)) return false;
        file.close();
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QString content = QString::fromUtf8(file.readAll());
    if (file.error() != QFile::NoError) return false;

    // Lines end in CR LF (as written here), LF or CR; text after the last end is a line too.
    qsizetype start = 0;
    for (qsizetype i = 0; i < content.size(); ++i) {
        const QChar c = content[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
        lines << content.mid(start, i - start);
        if (c == QLatin1Char('\r') && i + 1 < content.size() && content[i + 1] == QLatin1Char('\n')) ++i;
        start = i + 1;
    }
    if (start < content.size()) lines << content.mid(start);
    return true;
}

}  // namespace

PathHistory::PathHistory() : filePath_(AppFolder() + QStringLiteral("/PathHistory")) {}

QStringList PathHistory::entries() const {
    QStringList lines;
    if (!ReadLines(filePath_, lines)) return {};
    return lines;
}

void PathHistory::add(const QString& text) const {
    QStringList old;
    if (!ReadLines(filePath_, old)) return;
    QStringList lines{text};
    for (const QString& line : old)
        if (line != text && lines.size() < kMaxEntries) lines << line;

    QByteArray bytes;
    for (const QString& line : lines) bytes += line.toUtf8() + "\r\n";
    QSaveFile file(filePath_);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(bytes);
    file.commit();
}

void RangeComboLast(IPathCombo& combo, const PathHistory& history) {
    history.add(combo.currentText());
}

void FillCombInLast(IPathCombo& combo, const PathHistory& history) {
    combo.clearEntries();
    for (const QString& line : history.entries()) combo.addEntry(line);
    if (combo.entryCount() > 0) combo.selectFirstEntry();
}

}  // namespace quorvex
