/*
 * Keeps the process-wide table of in-process drives: one map from upper-case letter to drive,
 * guarded by one mutex, and a generation counter that every attach or detach call bumps, so a
 * reader can compare counters and copy the map only when it moved.
 */
#include "burner/drive/AttachedDrives.h"

#include <cctype>
#include <mutex>

namespace tavrin {

namespace {
struct Registry {
    std::mutex mutex;
    std::map<char, std::shared_ptr<ScsiTarget>> drives;
    std::uint64_t generation = 1;
};
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}
}  // namespace

bool AttachDrive(char letter, std::shared_ptr<ScsiTarget> drive) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    if (upper < 'A' || upper > 'Z' || !drive) return false;
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.drives[upper] = std::move(drive);
    ++r.generation;
    return true;
}

void DetachDrive(char letter) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.drives.erase(static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
    // Bumped even when the letter had no drive, so a new generation means only that the set may
    // have changed.
    ++r.generation;
}

void DetachAllDrives() {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.drives.clear();
    ++r.generation;
}

std::map<char, std::shared_ptr<ScsiTarget>> AttachedDrives() {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    // Returns a copy taken under the lock, so callers iterate it without holding the mutex.
    return r.drives;
}

std::uint64_t AttachedDrivesGeneration() {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    return r.generation;
}

}  // namespace tavrin
