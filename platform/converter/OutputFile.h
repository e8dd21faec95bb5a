#pragma once
// The file a job writes. It is written under a temporary name beside the destination and only
// takes the destination's name once its trailer is written, so a failed job never leaves a
// half-written file behind (nor destroys a file it was told to replace).
//
// Packets are held back until every stream has reached their time, so that a job ended early
// (a stop, the size limit) can drop what one stream wrote ahead of the others: the file's
// streams then end together, although encoders hold different amounts of delay.

#include <cstdint>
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
    int WriteHeader();
    // Takes one packet whose times are in `from`. Returns 0 or an FFmpeg error.
    int Write(AVPacket* packet, AVRational from);
    // What the file will measure if the next packet is as big as the biggest so far.
    int64_t ExpectedSize() const;
    // Writes the held packets (or drops them, for a job ended early), the trailer, and renames
    // the file to its destination. Returns 0 or an FFmpeg error.
    int Finish(bool dropHeldPackets);

private:
    struct Held {
        AVPacket* packet;
        double time;
    };
    int Release(double upTo);
    void Discard();

    std::string path_;
    std::string tempPath_;
    AVFormatContext* context_ = nullptr;
    bool opened_ = false;
    bool finished_ = false;
    int64_t packets_ = 0;
    int64_t payload_ = 0;
    int64_t headerSize_ = 0;
    int64_t biggestPacket_ = 0;
    std::vector<Held> held_;
    std::vector<double> streamTime_;
};

}  // namespace quorvex
