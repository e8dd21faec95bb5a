#pragma once
// Random-access bytes for the parsers of outside files: a file on disk, or memory (fuzzing,
// tests). Reads past the end return fewer bytes; nothing throws.
#include <cstddef>
#include <cstdint>
#include <string>

namespace tavrin::audio {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual uint64_t Size() const = 0;
    virtual size_t ReadAt(uint64_t offset, void* buffer, size_t count) const = 0;
};

class MemoryByteSource final : public ByteSource {
public:
    MemoryByteSource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint64_t Size() const override { return size_; }
    size_t ReadAt(uint64_t offset, void* buffer, size_t count) const override;

private:
    const uint8_t* data_;
    size_t size_;
};

// Opens read-only; ok() is false when the file cannot be opened (missing, unreadable, a folder).
class FileByteSource final : public ByteSource {
public:
    explicit FileByteSource(const std::string& path);
    ~FileByteSource() override;
    FileByteSource(const FileByteSource&) = delete;
    FileByteSource& operator=(const FileByteSource&) = delete;

    bool ok() const { return fd_ >= 0; }
    uint64_t Size() const override { return size_; }
    size_t ReadAt(uint64_t offset, void* buffer, size_t count) const override;

private:
    int fd_ = -1;
    uint64_t size_ = 0;
};

}  // namespace tavrin::audio
