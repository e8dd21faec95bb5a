#pragma once
// cFileTools: puts files together byte for byte, in order, into one destination file. The
// joiner uses it to make one MPEG out of the bridging files. Sizes and positions are 64-bit, so
// sources of 2 GiB and more are copied like any other.
//
// JoinFiles runs in the calling thread and raises its events there; the joiner runs it on a
// worker thread (BackgroundJoin) and Abort may be called from any thread.

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>

namespace quorvex {

class cFileTools : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Empties the source list; returns 0.
    int Init();
    // Appends a source path; returns 0.
    int FilesAdd(const QString& sFileName);
    int FilesCounter() const { return static_cast<int>(files_.size()); }
    QString FileAt(int number) const { return files_.value(number - 1); }

    void SetDestinationFile(const QString& path) { destination_ = path; }
    QString DestinationFile() const { return destination_; }
    void SetBufferSize(qint64 bytes) { bufferSize_ = bytes; }
    qint64 BufferSize() const { return bufferSize_; }

    // Stops the copy after the chunk being copied.
    void Abort() { abort_.store(true, std::memory_order_relaxed); }
    bool AbortRequested() const { return abort_.load(std::memory_order_relaxed); }

    // 0 when the join ended (finished or aborted; Done raised); -1 no destination or a read,
    // write or close failure, -2 no sources, -4 destination not creatable, -5 a source not
    // readable. Failures raise Error and no Done.
    int JoinFiles();

signals:
    // After every chunk: the source, its number from 1, the percent of it copied and its bytes
    // copied.
    void ProgressFileJoin(const QString& sFile, int lFile, int lPercent, qint64 lPosition);
    void Done();
    // Just before Done when the join was stopped.
    void Aborted();
    void Error(int lErrNum, const QString& sErrDescription);

private:
    QStringList files_;
    QString destination_;
    qint64 bufferSize_ = 0;
    std::atomic<bool> abort_{false};
};

// The percent of `size` that `copied` bytes are, rounded to the nearest whole number.
int CopiedPercent(qint64 copied, qint64 size);

}  // namespace quorvex
