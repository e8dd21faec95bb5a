/*
 * Builds cache file names that end in ".tavrin-<pid>-<writer>.tmp", reads that tail back into the
 * owning process id, and deletes the files in a folder whose owner has exited. CacheFileOwner is
 * the inverse of the tail that CacheFileName appends, and RemoveOrphanedCacheFiles combines it
 * with a kill(pid, 0) probe.
 */
#include "burner/writer/CacheFileNames.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>

#include "burner/drive/FileNameRoom.h"

namespace tavrin {

namespace {
constexpr std::string_view kMark = ".tavrin-";
constexpr std::string_view kSuffix = ".tmp";

bool AllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Signal 0 delivers nothing and only checks that the process exists; only ESRCH counts as gone, so
// EPERM (a process of another user) keeps its files.
bool ProcessGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }
}  // namespace

std::string CacheFileName(const std::string& folder, const std::string& trackPath, pid_t pid, unsigned writer) {
    const std::size_t slash = trackPath.find_last_of('/');
    std::string name = slash == std::string::npos ? trackPath : trackPath.substr(slash + 1);
    const std::string mark =
        std::string(kMark) + std::to_string(pid) + "-" + std::to_string(writer) + std::string(kSuffix);
    return folder + FileNameWithSuffix(std::move(name), mark);
}

pid_t CacheFileOwner(std::string_view fileName) {
    if (fileName.size() <= kSuffix.size() || !fileName.ends_with(kSuffix)) return 0;
    fileName.remove_suffix(kSuffix.size());
    // The last mark is searched for, so a track name that itself holds ".tavrin-" still parses
    // from the appended tail.
    const std::size_t mark = fileName.rfind(kMark);
    if (mark == std::string_view::npos) return 0;
    const std::string_view ids = fileName.substr(mark + kMark.size());
    const std::size_t dash = ids.find('-');
    // Both parts must be non-empty digit runs: for "a.wav.tavrin-12-3.tmp", ids is "12-3", the
    // dash is at 2 and the pid is 12, while "a.tavrin-12.tmp" has no dash and gives 0.
    if (dash == std::string_view::npos || !AllDigits(ids.substr(0, dash)) || !AllDigits(ids.substr(dash + 1))) return 0;
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(ids.data(), ids.data() + dash, pid);
    // A digit run too long for pid_t fails here with an out-of-range error and gives 0.
    if (error != std::errc{} || end != ids.data() + dash) return 0;
    return pid;
}

void RemoveOrphanedCacheFiles(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const pid_t owner = CacheFileOwner(it->path().filename().string());
        std::error_code typeError;
        // Owner 0 means the name is no cache file; the running process's own files and non-regular
        // entries are skipped.
        if (owner <= 0 || owner == ::getpid() || !it->is_regular_file(typeError) || !ProcessGone(owner)) continue;
        std::error_code ignored;  // another burner may be sweeping the same folder
        fs::remove(it->path(), ignored);
    }
}

}  // namespace tavrin
