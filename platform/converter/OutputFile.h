#pragma once
// The file a job writes. It is written under a temporary name beside the destination and only
// takes the destination's name once its trailer is written, so a failed job never leaves a
// half-written file behind (nor destroys a file it was told to replace).
//
// Packets are held back until every stream has reached their time, so that a job ended early
// (a stop, the size limit) can drop what one stream wrote ahead of the others: the file's
// streams then end together, although encoders hold different amounts of delay.

#include "platform/converter/PartFiles.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
}

namespace quorvex {

class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();  // discards the file unless Finish succeeded

    // Creates the muxer context; no file yet. Returns 0 or an FFmpeg error.
    int Create(const std::string& path, const char* muxer);
    AVFormatContext* Context() const { return context_; }

    // Opens the temporary file. Returns 0 or an FFmpeg error.
    int Open();
    // Writes the header once the streams are added. Returns 0 or an FFmpeg error.
    // `shiftToZero` moves times before zero (a range starting between key frames) to zero;
    // without it the container's own way is kept (an MP4 edit list), as copied streams need to
    // stay where their sources showed them.
    int WriteHeader(bool shiftToZero = true);
    // Takes one packet whose times are in `from`; safe from several encoder threads at once.
    // Returns 0 or an FFmpeg error.
    int Write(AVPacket* packet, AVRational from);
    // Packets that would take the file past `bytes` (trailer included) are dropped from then on.
    void SetSizeLimit(int64_t bytes) { limit_ = bytes; }
    // True once a packet was dropped for the size limit.
    bool Full() const;
    // Packets taken so far; call when no encoder thread writes any more.
    int64_t PacketsWritten() const { return packets_; }
    // Packets handed on to the muxer so far, which a job ended early keeps; the others are still
    // held for interleaving. Call when no encoder thread writes any more.
    int64_t PacketsReleased() const { return released_; }
    // Writes the held packets (or drops them, for a job ended early), the trailer, and renames
    // the file to its destination. Returns 0 or an FFmpeg error.
    int Finish(bool dropHeldPackets);
    // Drops the file being written; whatever was at the destination before stays.
    void Discard();

private:
    struct Held {
        AVPacket* packet;
        double time;
    };
    int Release(double upTo);

    std::string path_;
    std::string tempPath_;
    PartFileLock partLock_;
    AVFormatContext* context_ = nullptr;
    bool opened_ = false;
    bool finished_ = false;
    int64_t packets_ = 0;
    int64_t released_ = 0;
    int64_t payload_ = 0;
    int64_t headerSize_ = 0;
    int64_t limit_ = 0;
    bool full_ = false;
    std::vector<Held> held_;
    std::vector<double> streamTime_;
    mutable std::mutex mutex_;  // Write and Full run on different threads
};

}  // namespace quorvex
