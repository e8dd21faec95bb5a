/*
 * Joins source files into one destination by opening them as raw descriptors and copying each in
 * chunks of at most bufferSize_ bytes, with a progress event after every chunk. CopyChunk tries
 * copy_file_range first and, once the kernel reports that it cannot copy between these files,
 * falls back to read and write through one buffer for the rest of the join. Fd closes descriptors
 * on every return path, while its close() lets close failures be reported. The abort flag is
 * checked before each chunk.
 */
#include "app/tools/FileTools.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace quorvex {
namespace {

// strerror's text is in the locale's encoding, hence fromLocal8Bit.
QString SystemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// A descriptor that is closed on every way out; close() reports the closing's own failure.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // 0 or the system's error number.
    int close() {
        // fd_ is cleared before closing, so the destructor never closes the same number again,
        // even when close fails.
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// Writes all of `size` bytes; 0 or the system's error number.
int WriteAll(int fd, const char* data, qint64 size) {
    // write may take fewer bytes than asked, so data and size advance by what it took; EINTR
    // retries the same call.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += n;
        size -= n;
    }
    return 0;
}

// Copies exactly `size` bytes from `in` to `out`, in the kernel when the file systems allow it
// and through `buffer` otherwise. 0, or the system's error number (EIO for a source that ended
// early).
int CopyChunk(int in, int out, qint64 size, char* buffer, bool& kernelCopy) {
    while (size > 0) {
        if (kernelCopy) {
            // Null offsets make copy_file_range use and advance both descriptors' file positions,
            // so a read fallback continues exactly where it stopped.
            const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, static_cast<size_t>(size), 0);
            if (n > 0) {
                size -= n;
                continue;
            }
            // Zero bytes means the source ended before `size` bytes were copied.
            if (n == 0) return EIO;
            if (errno == EINTR) continue;
            // These errors mean only that the kernel cannot copy between these files. Because
            // kernelCopy is a reference, the fallback also holds for later chunks and sources.
            if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) return errno;
            kernelCopy = false;
        }
        // The caller passes a size no larger than bufferSize_, which is the buffer's length.
        const ssize_t n = ::read(in, buffer, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return EIO;
        if (const int error = WriteAll(out, buffer, n)) return error;
        size -= n;
    }
    return 0;
}

}  // namespace

// Rounds half up: copied 1 of size 3 gives 203/6 = 33, and 1 of 200 gives 400/400 = 1. A size of
// zero or less counts as complete.
int CopiedPercent(qint64 copied, qint64 size) {
    if (size <= 0) return 100;
    // copied * 100 would overflow only past 92 PB.
    return static_cast<int>((copied * 200 + size) / (2 * size));
}

int cFileTools::Init() {
    files_.clear();
    return 0;
}

int cFileTools::FilesAdd(const QString& sFileName) {
    files_ << sFileName;
    return 0;
}

int cFileTools::JoinFiles() {
    abort_.store(false, std::memory_order_relaxed);
    if (destination_.isEmpty()) {
        emit Error(-1, QStringLiteral("Destination file is not deaclered"));
        return -1;
    }
    if (files_.isEmpty()) {
        emit Error(-2, QStringLiteral("Nothing to join"));
        return -2;
    }
    // Not a failure: Error reports -3, then the join goes on with 8192, and that value stays set
    // for later joins.
    if (bufferSize_ <= 0) {
        emit Error(-3, QStringLiteral("Buffer size has not set. Set to 8192"));
        bufferSize_ = 8192;
    }

    // O_TRUNC empties an existing destination; a new file gets mode 0644, less the umask.
    Fd out(::open(QFile::encodeName(destination_).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!out.valid()) {
        emit Error(-4, QStringLiteral("Cannot open detination file: ") + destination_ + QStringLiteral(" (") +
                           SystemText(errno) + QLatin1Char(')'));
        return -4;
    }
    const std::unique_ptr<char[]> buffer(new char[static_cast<size_t>(bufferSize_)]);
    bool kernelCopy = true;
    auto fail = [this](int error) {
        emit Error(error, SystemText(error));
        return -1;
    };

    for (int i = 0; i < files_.size(); ++i) {
        const QString& path = files_[i];
        Fd in(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
        struct stat facts {};
        if (!in.valid() || ::fstat(in.get(), &facts) != 0) {
            emit Error(-5, QStringLiteral("Cannot open source file: ") + path + QStringLiteral(" (") +
                               SystemText(errno) + QLatin1Char(')'));
            return -5;
        }
        // The size taken here bounds the copy, so a source that shrinks meanwhile ends in EIO.
        const qint64 size = facts.st_size;
        qint64 copied = 0;
        // An empty source copies nothing and raises no progress event. After an abort, each
        // remaining source is still opened and closed but not copied.
        while (copied < size && !AbortRequested()) {
            // A 20000-byte source with an 8192-byte buffer is copied as 8192, 8192 and 3616.
            const qint64 chunk = qMin(bufferSize_, size - copied);
            if (const int error = CopyChunk(in.get(), out.get(), chunk, buffer.get(), kernelCopy)) return fail(error);
            copied += chunk;
            emit ProgressFileJoin(path, i + 1, CopiedPercent(copied, size), copied);
        }
        if (const int error = in.close()) return fail(error);
    }
    if (const int error = out.close()) return fail(error);
    // An aborted join still closes the destination, raises Aborted and then Done, and returns 0.
    if (AbortRequested()) emit Aborted();
    emit Done();
    return 0;
}

}  // namespace quorvex
