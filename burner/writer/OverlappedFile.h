#pragma once
// A file read in chunks by a background thread, so that the next chunk of a track arrives in
// memory while the previous one is being written to the drive. Only one read is ever
// outstanding: StartRead hands it to the thread, Wait collects it.

#include <sys/types.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace tavrin {

// pread-like: bytes read, 0 at the end of the file, -1 on failure (errno set).
using ChunkReadFunction = std::function<ssize_t(int fd, void* buffer, std::size_t bytes, off_t offset)>;
// Replaces the system read for every file opened afterwards (tests inject failing reads);
// nullptr restores ::pread.
void SetChunkReadFunction(ChunkReadFunction read);

class OverlappedFile {
public:
    OverlappedFile() = default;
    ~OverlappedFile();
    OverlappedFile(const OverlappedFile&) = delete;
    OverlappedFile& operator=(const OverlappedFile&) = delete;

    // Opens an existing file for reading and reports its length. False when it cannot be opened
    // or its length cannot be read.
    bool Open(const std::string& path, std::uint64_t& length);
    // Waits for an outstanding read, stops the thread and closes the file.
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

    // Starts reading up to `bytes` at `offset` into `data`, which must stay valid until Wait.
    // A read still outstanding is collected first.
    void StartRead(std::uint8_t* data, std::uint32_t bytes, std::uint64_t offset);
    // Waits for the outstanding read. False when it failed (or none was started); bytesRead is
    // what arrived, fewer than asked only at the end of the file.
    bool Wait(std::uint32_t& bytesRead);

private:
    struct Request {
        std::uint8_t* data = nullptr;
        std::uint32_t bytes = 0;
        std::uint64_t offset = 0;
    };
    void Run();
    bool ReadWhole(const Request& request, std::uint32_t& got) const;

    int fd_ = -1;
    ChunkReadFunction read_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    Request request_;
    bool pending_ = false;  // a request waits for the thread
    bool busy_ = false;     // a request was started and not yet collected
    bool done_ = false;     // the thread finished the request
    bool ok_ = false;
    std::uint32_t got_ = 0;
    bool stop_ = false;
};

}  // namespace tavrin
