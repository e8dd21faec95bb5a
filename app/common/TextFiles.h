#pragma once
// Small text files (lists, notes, logs): UTF-8 with CR LF line ends, so that they stay
// interchangeable with the Windows edition.

#include <QByteArrayView>
#include <QString>

#include <memory>

class QSaveFile;

namespace quorvex {

// Empty when no file exists at the path. Otherwise its lines (ended by CR LF, LF or CR) joined
// with CR LF; a result of at least 3 characters loses its final CR LF.
QString ReadTextFile(const QString& path);

// What ReadTextFile makes of a file's decoded content.
QString JoinLinesWithCrLf(QStringView content);

// Replaces the file's content with the text followed by CR LF. Returns why it failed, or
// empty text when the new content is on disk whole.
[[nodiscard]] QString WriteTextFile(const QString& text, const QString& path);

// Replaces the file's content with these bytes. They go to a temporary file in the same folder
// that takes the file's name only once complete and synced; the file is never rewritten in
// place, so a failed or interrupted write (a folder that takes no new file, a full disk, a
// crash) leaves the old content whole. Returns why it failed, or empty text.
[[nodiscard]] QString ReplaceFileContent(const QByteArray& bytes, const QString& path);

// ReplaceFileContent for content written in pieces, so that a large file never has to be whole
// in memory: open, write each piece, then commit. Until commit succeeds the old content stays
// whole; a replacement that is dropped, or that failed, leaves it untouched.
class FileReplacement {
public:
    explicit FileReplacement(const QString& path);
    ~FileReplacement();  // drops what was written unless committed
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Why no new file could be made beside the old one, or empty text.
    [[nodiscard]] QString open();
    // False once a write failed; failure() tells why.
    bool write(QByteArrayView piece);
    // Puts the new content in place. Why it failed (an earlier write's failure too), or empty.
    [[nodiscard]] QString commit();
    // Drops what was written.
    void cancel();
    QString failure() const { return failure_; }

private:
    QString path_;
    QString failure_;
    std::unique_ptr<QSaveFile> file_;
};

// True when a file (not a folder) exists at the path.
bool FileExists(const QString& path);

// Creates the folder and every missing folder above it (one trailing "/" is ignored).
// Returns 0, or the system's error number of the step that failed; folders made before the
// failure stay. A file in the way fails with ENOTDIR.
int MakeFolderPath(const QString& path);

}  // namespace quorvex
