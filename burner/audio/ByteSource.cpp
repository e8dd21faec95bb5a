/*
 * Gives two ByteSources: one copies from a caller's buffer it does not own, and one reads a
 * regular file with pread at explicit offsets, so a read never moves a shared file position. Both
 * return fewer bytes than asked once the end is reached.
 */
#include "burner/audio/ByteSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tavrin::audio {

size_t MemoryByteSource::ReadAt(uint64_t offset, void* buffer, size_t count) const {
    if (offset >= size_) return 0;
    // Size 10, offset 8 and count 5 copy 2 bytes.
    const size_t n = static_cast<size_t>(std::min<uint64_t>(count, size_ - offset));
    std::memcpy(buffer, data_ + offset, n);
    return n;
}

FileByteSource::FileByteSource(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return;
    struct stat st {};
    // Folders and other non-regular files are closed and refused here, so a usable source always
    // has the size of a regular file.
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    size_ = static_cast<uint64_t>(st.st_size);
}

FileByteSource::~FileByteSource() {
    if (fd_ >= 0) ::close(fd_);
}

size_t FileByteSource::ReadAt(uint64_t offset, void* buffer, size_t count) const {
    size_t done = 0;
    auto* out = static_cast<uint8_t*>(buffer);
    while (done < count) {
        const ssize_t n = ::pread(fd_, out + done, count - done, static_cast<off_t>(offset + done));
        // A read interrupted by a signal is tried again. End of file (0) or any other error stops
        // the loop and returns the bytes read so far.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    return done;
}

}  // namespace tavrin::audio
