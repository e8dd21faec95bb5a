/*
 * Names a job's temporary as "<stem>.<8 letters or digits>.part" beside its output, cutting the
 * stem so the whole name fits in 255 bytes. PartFileLock holds an flock on a temporary while its
 * job lives, and the lock ends when the descriptor closes. RemoveDeadPartFiles scans the output's
 * folder for names of that exact form. It unlinks each one it can lock, since a lock it can take
 * means no living holder.
 */
#include "platform/converter/PartFiles.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace quorvex {

namespace {

constexpr size_t kRandom = 8;
constexpr char kSuffix[] = ".part";
constexpr size_t kNameMax = 255;  // NAME_MAX of Linux file systems

// "<stem>.<8 letters or digits>.part", the form the jobs give their temporaries.
bool IsPartOf(const std::string& entry, const std::string& name) {
    const std::string suffix = kSuffix;
    // Checks the length first, so later compares stay in bounds. A stem of "a.mp4" (5 bytes) needs
    // 5 + 1 + 8 + 5 = 19 bytes.
    if (entry.size() != name.size() + 1 + kRandom + suffix.size()) return false;
    if (entry.compare(0, name.size(), name) != 0 || entry[name.size()] != '.') return false;
    if (entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
    for (size_t i = name.size() + 1; i < name.size() + 1 + kRandom; ++i) {
        const char c = entry[i];
        // Only lowercase letters and digits count, so names with capitals or other signs are left
        // alone.
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

}  // namespace

std::string PartFileStem(const std::string& fileName) {
    // The room is 255 - 1 - 8 - 5 = 241 bytes for the stem. Names that fit are returned whole.
    const size_t room = kNameMax - 1 - kRandom - (sizeof kSuffix - 1);
    if (fileName.size() <= room) return fileName;
    size_t cut = room;
    // Not inside a UTF-8 character: its continuation bytes are 10xxxxxx.
    while (cut > 0 && (static_cast<unsigned char>(fileName[cut]) & 0xC0) == 0x80) --cut;
    // The cut is moved back to the first byte of the character it lands in, so that character is
    // left out whole.
    return fileName.substr(0, cut);
}

std::string PartFilePath(const std::string& outputPath, const std::string& letters) {
    // Only '/' separates folders. The folder part is kept as it is, and only the file name is
    // shortened.
    const size_t slash = outputPath.find_last_of('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    return outputPath.substr(0, start) + PartFileStem(outputPath.substr(start)) + '.' + letters + kSuffix;
}

PartFileLock::PartFileLock(const std::string& partPath) {
    // When the file will not open or another descriptor already holds the lock, fd_ ends at -1 and
    // this object holds nothing.
    fd_ = ::open(partPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

PartFileLock::~PartFileLock() {
    if (fd_ >= 0) ::close(fd_);
}

// The moved-from object is left at -1, so only one of them closes the descriptor.
PartFileLock::PartFileLock(PartFileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

PartFileLock& PartFileLock::operator=(PartFileLock&& other) noexcept {
    if (this != &other) {
        // Closing the old descriptor releases whatever lock it held before the new one is taken
        // over.
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

int RemoveDeadPartFiles(const std::string& outputPath) {
    namespace fs = std::filesystem;
    const fs::path output(outputPath);
    const std::string name = output.filename().string();
    std::error_code ec;
    fs::path folder = output.parent_path();
    // A bare file name has no parent, so the current folder is scanned.
    if (folder.empty()) folder = ".";
    int removed = 0;
    // An error from opening or advancing the iterator ends the scan quietly, returning the count
    // so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        // The stem comes from the output's own name, so temporaries whose stem was cut still
        // match.
        if (!IsPartOf(entry, PartFileStem(name)) || !it->is_regular_file(ec)) continue;
        // A lock taken here means no job holds the file: its process is gone.
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        // The file is unlinked only while this lock is held. Closing the descriptor afterwards
        // releases the lock in both outcomes.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(it->path().c_str()) == 0) ++removed;
        ::close(fd);
    }
    return removed;
}

}  // namespace quorvex
