#include "app/common/PathHistory.h"

#include "app/common/AppFolder.h"
#include "app/common/ProgramLog.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace quorvex {

namespace {

// A history longer than this was not written here (16 folders take a few kilobytes); only its
// beginning is read.
constexpr qint64 kLargestHistory = 64 * 1024;

// Makes the file when it is missing; why it cannot be read, or empty text. Only a regular file
// is read: a FIFO would block the window for ever and a device would never end.
QString ReadLines(const QString& path, QStringList& lines) {
    QFile file(path);
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        if (!file.open(QIODevice::WriteOnly)) return file.errorString();
        file.close();
        return {};
    }
    if (!info.isFile()) return QStringLiteral("not a regular file");
    if (!file.open(QIODevice::ReadOnly)) return file.errorString();
    const QString content = QString::fromUtf8(file.read(kLargestHistory));
    if (file.error() != QFile::NoError) return file.errorString();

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
    return {};
}

QString Problem(const QString& path, const QString& reason) {
    return QStringLiteral("The folder history ") + path + QStringLiteral(" cannot be written: ") + reason;
}

}  // namespace

PathHistory::PathHistory() : filePath_(AppFolder() + QStringLiteral("/PathHistory")) {}

QStringList PathHistory::entries() const {
    QStringList lines;
    if (const QString problem = ReadLines(filePath_, lines); !problem.isEmpty()) {
        qCWarning(logSystem).noquote() << "The folder history" << filePath_ << "cannot be read:" << problem;
        return {};
    }
    return lines;
}

QString PathHistory::add(const QString& text) const {
    QStringList old;
    if (const QString problem = ReadLines(filePath_, old); !problem.isEmpty()) {
        qCWarning(logSystem).noquote() << Problem(filePath_, problem);
        return Problem(filePath_, problem);
    }
    QStringList lines{text};
    for (const QString& line : old)
        if (line != text && lines.size() < kMaxEntries) lines << line;

    QByteArray bytes;
    for (const QString& line : lines) bytes += line.toUtf8() + "\r\n";
    QSaveFile file(filePath_);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qCWarning(logSystem).noquote() << Problem(filePath_, file.errorString());
        return Problem(filePath_, file.errorString());
    }
    return {};
}

QString RangeComboLast(IPathCombo& combo, const PathHistory& history) { return history.add(combo.currentText()); }

void FillCombInLast(IPathCombo& combo, const PathHistory& history) {
    combo.clearEntries();
    for (const QString& line : history.entries()) combo.addEntry(line);
    if (combo.entryCount() > 0) combo.selectFirstEntry();
}

}  // namespace quorvex
