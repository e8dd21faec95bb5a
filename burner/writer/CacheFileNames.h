#pragma once
// Names of the writer's cache files. Each carries the process and the writer that made it, so
// that two burns never share one, and so that the files of a burner that died (kill -9, a
// crash) can be told from those of a burner still running and removed.

#include <string>
#include <string_view>
#include <sys/types.h>

namespace tavrin {

// folder (ending in "/") + the track file's name + ".tavrin-<pid>-<writer>.tmp", the name cut
// (at a character boundary) so that the file name stays within 255 bytes
std::string CacheFileName(const std::string& folder, const std::string& trackPath, pid_t pid, unsigned writer);

// The process whose cache file this name is, or 0 when it is no cache file name.
pid_t CacheFileOwner(std::string_view fileName);

// Removes the cache files in folder whose process no longer exists. Files of running processes
// and every other file stay.
void RemoveOrphanedCacheFiles(const std::string& folder);

}  // namespace tavrin
