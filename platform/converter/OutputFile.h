#pragma once
// The file a job writes. It is written under a temporary name beside the destination and only
// takes the destination's name once its trailer is written, so a failed job never leaves a
// half-written file behind (nor destroys a file it was told to replace).

#include <cstdint>
#include <string>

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
    // Writes one packet whose times are in `from`. Returns 0 or an FFmpeg error.
    int Write(AVPacket* packet, AVRational from);
    // Bytes written so far plus a guess of what the trailer will add.
    int64_t ExpectedSize() const;
    // Writes the trailer and renames the file to its destination. Returns 0 or an FFmpeg error.
    int Finish();

private:
    void Discard();

    std::string path_;
    std::string tempPath_;
    AVFormatContext* context_ = nullptr;
    bool opened_ = false;
    bool finished_ = false;
    int64_t packets_ = 0;
};

}  // namespace quorvex
