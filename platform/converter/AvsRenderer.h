#pragma once
// Renders an effects script's filter graph (AvsFilterGraph.h) into packets, as a demuxer would
// give them: the picture as wrapped frames, the sound as packed float samples. Each source is
// opened when the join reaches it and closed as soon as its frames are in, so a script joining
// many clips holds one source's demuxer and decoders at a time, not all of them at once.

#include <deque>
#include <string>
#include <vector>

#include "platform/converter/AvsFilterGraph.h"
#include "platform/converter/FfmpegHandles.h"

namespace quorvex::ff {

// What the graph's input for one source takes, learnt when the script was examined.
struct AvsSourceFormat {
    std::string videoArgs;  // the "buffer" filter's options
    std::string audioArgs;  // the "abuffer" filter's options; empty for a source without sound
};

// Reads what `input` holds for a script source (its best picture and sound streams). False with
// `why` set when its streams cannot be given to the graph.
bool SourceFormatOf(const AVFormatContext* input, AvsSourceFormat& format, std::string& why);

// Script sources open in this process now, and the most that were open at once since the count
// was last reset: what keeps a long join's memory flat.
struct AvsSourceCount {
    int open = 0;
    int most = 0;
};
AvsSourceCount AvsSourcesOpen();
void ResetAvsSourceCount();

// Opens a script source and counts it while it is open.
class CountedSource {
public:
    CountedSource() = default;
    ~CountedSource() { Close(); }
    CountedSource(const CountedSource&) = delete;
    CountedSource& operator=(const CountedSource&) = delete;

    bool Open(const std::string& path, int& error);
    void Close();
    AVFormatContext* get() const { return input_.get(); }

private:
    InputPtr input_;
};

class AvsRenderer : public PacketSource {
public:
    AvsRenderer(std::vector<std::string> files, std::vector<AvsSourceFormat> formats)
        : files_(std::move(files)), formats_(std::move(formats)) {}
    ~AvsRenderer() override;

    // Sets the graph up without opening any source. False with `why` set.
    bool Configure(const std::string& description, std::string& why);
    // After Configure: the picture ("out0") and sound ("out1") ends of the graph.
    AVFilterContext* Sink(int index) const { return sinks_[index]; }
    // A context describing the two streams that Read gives (0 the picture, 1 the sound). Read
    // leaves out the packets of a stream the reader marks discarded in it.
    AVFormatContext* DescribeStreams(double seconds);

    int Read(AVPacket* packet) override;

private:
    int Drain();
    int Feed();
    int OpenNext();
    int EndSource();
    int Push(int index, AVFrame* frame);
    int Decode(int index, const AVPacket* packet);

    std::vector<std::string> files_;
    std::vector<AvsSourceFormat> formats_;
    GraphPtr graph_;
    std::vector<AVFilterContext*> videoIns_;
    std::vector<AVFilterContext*> audioIns_;  // null for a source without sound
    AVFilterContext* sinks_[2] = {};
    bool ended_[2] = {};
    std::deque<PacketPtr> ready_;
    const AVFormatContext* described_ = nullptr;

    size_t next_ = 0;  // the source to open when the graph asks for more
    size_t current_ = 0;
    CountedSource source_;
    int streams_[2] = {-1, -1};  // the current source's picture and sound streams
    CodecPtr decoders_[2];
    FramePtr lastPicture_;  // the current source's, copied at its end
};

}  // namespace quorvex::ff
