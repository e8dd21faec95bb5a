/*
 * Reads a file through one worker thread per open file, so that the caller can do other work while
 * a chunk arrives. StartRead puts a request in request_ under the mutex and wakes the thread. Run
 * copies it, reads without holding the lock, then stores the byte count and the result and sets
 * done_. Wait sleeps until done_ and collects them. Open must succeed before StartRead; Close
 * stops and joins the thread.
 */
#include "burner/writer/OverlappedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tavrin {

namespace {
// Held in a function-local static. SetChunkReadFunction replaces it, and each Open copies it.
ChunkReadFunction& CurrentRead() {
    static ChunkReadFunction read;
    return read;
}
}  // namespace

void SetChunkReadFunction(ChunkReadFunction read) { CurrentRead() = std::move(read); }

OverlappedFile::~OverlappedFile() { Close(); }

bool OverlappedFile::Open(const std::string& path, std::uint64_t& length) {
    // Reopening first stops the previous thread and closes its descriptor, so the object holds at
    // most one file.
    Close();
    // Without blocking: a FIFO put in a file's place must be refused, not waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // Only regular files are accepted; anything else is closed and refused.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    length = static_cast<std::uint64_t>(st.st_size);
    fd_ = fd;
    // The function is copied here, so a later SetChunkReadFunction leaves this file alone. An
    // empty function falls back to ::pread.
    read_ = CurrentRead() ? CurrentRead() : ChunkReadFunction(::pread);
    // The flags are reset before the thread starts, because it reads them at once.
    stop_ = pending_ = busy_ = done_ = false;
    thread_ = std::thread([this] { Run(); });
    return true;
}

void OverlappedFile::Close() {
    if (thread_.joinable()) {
        {
            // A read in progress finishes before the thread sees the stop.
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    busy_ = pending_ = done_ = false;
}

void OverlappedFile::StartRead(std::uint8_t* data, std::uint32_t bytes, std::uint64_t offset) {
    // request_ holds one request only, so an uncollected read is waited for and its result
    // dropped.
    if (busy_) {
        std::uint32_t ignored = 0;
        Wait(ignored);
    }
    {
        std::lock_guard lock(mutex_);
        request_ = Request{data, bytes, offset};
        pending_ = true;
        done_ = false;
        busy_ = true;
    }
    changed_.notify_all();
}

bool OverlappedFile::Wait(std::uint32_t& bytesRead) {
    bytesRead = 0;
    if (!busy_) return false;
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return done_; });
    busy_ = false;
    done_ = false;
    bytesRead = got_;
    return ok_;
}

bool OverlappedFile::ReadWhole(const Request& request, std::uint32_t& got) const {
    got = 0;
    // A read may return fewer bytes than asked. Asking for 2352 bytes with 2000 left yields got =
    // 2000 and true: reaching the end of the file is not a failure.
    while (got < request.bytes) {
        const ssize_t n = read_(fd_, request.data + got, request.bytes - got, static_cast<off_t>(request.offset + got));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break;  // end of the file
        got += static_cast<std::uint32_t>(n);
    }
    return true;
}

void OverlappedFile::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // A stop wins even when a request is pending.
        changed_.wait(lock, [this] { return stop_ || pending_; });
        if (stop_) return;
        // The request is copied and the lock dropped, so StartRead or Close can lock while the
        // read runs.
        const Request request = request_;
        pending_ = false;
        lock.unlock();
        std::uint32_t got = 0;
        const bool ok = ReadWhole(request, got);
        lock.lock();
        got_ = got;
        ok_ = ok;
        done_ = true;
        changed_.notify_all();
    }
}

}  // namespace tavrin
