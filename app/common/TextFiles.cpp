/*
 * Reads and writes small text files as UTF-8 with CR LF line ends. File content is replaced only
 * through a temporary save file that takes the target's name on commit. ReadTextFile normalises
 * line ends through JoinLinesWithCrLf, and WriteTextFile and ReplaceFileContent take one
 * FileReplacement through open, write and commit, returning the first failure recorded.
 * MakeFolderPath creates a chain of folders with system calls and reports errno values.
 */
#include "app/common/TextFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <sys/stat.h>

namespace quorvex {

QString ReadTextFile(const QString& path) {
    QFile file(path);
    // A folder or other non-file at the path, or a file that cannot be opened, reads as empty, the
    // same as a missing file.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) return {};
    return JoinLinesWithCrLf(QString::fromUtf8(file.readAll()));
}

QString JoinLinesWithCrLf(QStringView content) {
    // Every line, the last one too, comes back followed by CR LF, whatever ended it on disk.
    QString result;
    result.reserve(content.size() + content.size() / 16);
    qsizetype lineStart = 0;
    const qsizetype size = content.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = content[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
        result += content.mid(lineStart, i - lineStart);
        result += QLatin1String("\r\n");
        // A CR directly followed by LF is one line end, not two.
        if (c == QLatin1Char('\r') && i + 1 < size && content[i + 1] == QLatin1Char('\n')) ++i;
        lineStart = i + 1;
    }
    if (lineStart < size) {
        result += content.mid(lineStart);
        result += QLatin1String("\r\n");
    }
    // Drops the CR LF added after the last line. Content "a\nb" becomes "a\r\nb\r\n" and then
    // "a\r\nb", while content "\n" gives "\r\n", two characters, which stays as it is.
    if (result.size() >= 3) result.chop(2);
    return result;
}

QString WriteTextFile(const QString& text, const QString& path) {
    QByteArray bytes = text.toUtf8();
    // Text "a" is written as "a\r\n", which ReadTextFile gives back as "a".
    bytes += "\r\n";
    return ReplaceFileContent(bytes, path);
}

QString ReplaceFileContent(const QByteArray& bytes, const QString& path) {
    FileReplacement file(path);
    QString failure = file.open();
    if (failure.isEmpty() && !file.write(bytes)) failure = file.failure();
    // Commit runs only when open and write both succeeded; otherwise their failure is returned and
    // the destructor drops the temporary file.
    return failure.isEmpty() ? file.commit() : failure;
}

FileReplacement::FileReplacement(const QString& path) : path_(path) {}

FileReplacement::~FileReplacement() { cancel(); }

QString FileReplacement::open() {
    // No direct-write fallback: rewriting in place is what loses a file to a crash mid-write.
    file_ = std::make_unique<QSaveFile>(path_);
    file_->setDirectWriteFallback(false);
    if (!file_->open(QIODevice::WriteOnly)) {
        failure_ =
            QStringLiteral("No new file can be made beside ") + path_ + QStringLiteral(": ") + file_->errorString();
        // With file_ null, later write calls return false and commit returns this failure.
        file_.reset();
    }
    return failure_;
}

bool FileReplacement::write(QByteArrayView piece) {
    if (!file_) return false;
    // A short write counts as a failure, and the temporary file is dropped at once.
    if (file_->write(piece.data(), piece.size()) != piece.size()) {
        failure_ = QStringLiteral("Writing ") + path_ + QStringLiteral(" failed: ") + file_->errorString();
        cancel();
        return false;
    }
    return true;
}

QString FileReplacement::commit() {
    if (!file_) {
        return failure_.isEmpty() ? QStringLiteral("Writing ") + path_ + QStringLiteral(" failed: nothing was written.")
                                  : failure_;
    }
    if (!file_->commit()) {
        failure_ = QStringLiteral("Writing ") + path_ + QStringLiteral(" failed: ") + file_->errorString();
    }
    // After a commit, whether it succeeded or not, file_ is null, so a second commit returns
    // failure_ or the nothing-was-written text.
    file_.reset();
    return failure_;
}

void FileReplacement::cancel() {
    // A save file destroyed before its commit removes its temporary file.
    file_.reset();
}

bool FileExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

int MakeFolderPath(const QString& path) {
    QString target = path;
    // A lone "/" keeps its slash, so the root still counts as a path.
    if (target.endsWith(QLatin1Char('/')) && target.size() > 1) target.chop(1);
    if (target.isEmpty()) return ENOENT;

    // Each prefix ending at a "/" boundary, shallowest first, then the whole path.
    qsizetype from = target.startsWith(QLatin1Char('/')) ? 1 : 0;
    while (true) {
        const qsizetype slash = target.indexOf(QLatin1Char('/'), from);
        const QString prefix = slash < 0 ? target : target.left(slash);
        // Doubled slashes, as in "a//b", give prefixes such as "a/", which are skipped.
        if (!prefix.isEmpty() && !prefix.endsWith(QLatin1Char('/'))) {
            const QByteArray native = QFile::encodeName(prefix);
            struct stat info {};
            if (::stat(native.constData(), &info) == 0) {
                if (!S_ISDIR(info.st_mode)) return ENOTDIR;
            } else if (::mkdir(native.constData(), 0777) != 0) {
                const int error = errno;
                // Someone else may have made it between our look and our try.
                if (!(error == EEXIST && ::stat(native.constData(), &info) == 0 && S_ISDIR(info.st_mode))) return error;
            }
        }
        if (slash < 0) return 0;
        from = slash + 1;
    }
}

}  // namespace quorvex
