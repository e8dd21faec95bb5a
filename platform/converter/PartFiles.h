#pragma once
// The temporaries a job writes beside its output ("<output>.<8 letters>.part") are locked while
// their job lives. One that nobody holds was left by a process that no longer exists (killed,
// or the machine went down) and is removed when the next job writes that output.

#include <string>

namespace quorvex {

// Holds the lock of a job's temporary for as long as it lives.
class PartFileLock {
public:
    PartFileLock() = default;
    explicit PartFileLock(const std::string& partPath);
    ~PartFileLock();
    PartFileLock(const PartFileLock&) = delete;
    PartFileLock& operator=(const PartFileLock&) = delete;
    PartFileLock(PartFileLock&& other) noexcept;
    PartFileLock& operator=(PartFileLock&& other) noexcept;

private:
    int fd_ = -1;
};

// What a temporary of the output file named `fileName` starts with: the name itself, cut (between
// two characters) where the whole temporary's name would pass the 255 bytes a name may have.
std::string PartFileStem(const std::string& fileName);
// The path of a temporary of `outputPath` with these eight letters or digits.
std::string PartFilePath(const std::string& outputPath, const std::string& letters);

// Removes the temporaries of `outputPath` that no living job holds; returns how many.
int RemoveDeadPartFiles(const std::string& outputPath);

}  // namespace quorvex
