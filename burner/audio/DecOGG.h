#pragma once
// Ogg Vorbis files, decoded by libvorbisfile bound at run time: without the library every Ogg
// file is refused with 4 and everything else still works.
// Codes: OpenSource 1 (cannot open or decode, more than 2 channels), 4 (library missing);
// Read 5 at the end, 1 while closed; SeekTo 3 (value out of range), 1 while closed.
#include <memory>

#include "burner/audio/OggSegmentWorker.h"
#include "burner/audio/VorbisFileApi.h"
#include "burner/audio/cDLL.h"
#include "burner/audio/cSoundSTRM.h"

namespace tavrin::audio {

class DecOGG final : public cPcmSoundSource {
public:
    static constexpr const char* kLibrary = "libvorbisfile.so.3";
    explicit DecOGG(const std::string& library = kLibrary);
    ~DecOGG() override;

    std::vector<std::string> Extensions() const override { return {"ogg"}; }
    bool EndOfStream() const override { return ended_; }
    int32_t OpenSource(const std::string& source) override;
    int32_t CloseSource() override;
    int32_t Read(void* pBuffer, uint32_t cBytes, uint32_t& cBytesRead) override;
    int32_t SeekTo(int32_t value, int32_t mode) override;

    bool Force16Bit() const override { return true; }
    uint16_t BitsPerSample() const override { return 16; }
    uint32_t Bitrate() const override { return bitrate_; }
    uint32_t Position() const override { return position_; }
    uint32_t Duration() const override { return duration_; }

    bool LibrariesReady() const { return api_ != nullptr; }
    // True while a helper thread decodes every other stretch of the open file.
    bool DecodesOnTwoThreads() const { return worker_ != nullptr; }

private:
    // Length of the stretches the two threads take turns on: an eighth of the track within these
    // bounds. Every stretch costs a sample-exact seek (a search through the file, then decoding
    // up to the sample) and a hand-over between the threads; with 5 s stretches that made a
    // long track cost a sixth more processor time than one thread. Long tracks therefore take
    // long stretches, and short ones still share out at least three.
    static constexpr uint32_t kShortestSegmentSeconds = 5;
    static constexpr uint32_t kLongestSegmentSeconds = 30;

    struct State;
    void StartWorker();
    int32_t ReadFromWorker(uint8_t* out, uint32_t cBytes, uint32_t& cBytesRead);
    void Delivered(uint32_t frames);

    cDLL vorbisfile_;
    std::unique_ptr<VorbisFileApi> api_;
    std::unique_ptr<State> state_;  // the library's file state; present while a file is open
    std::string path_;
    // Two-thread decoding: only for seekable files of one link, where every stretch has the
    // same shape and can be found by sample number.
    bool twoThreads_ = false;
    std::unique_ptr<OggSegmentWorker> worker_;
    int64_t firstFrame_ = 0;  // where stretch 0 starts (the open or seek position)
    int64_t segmentFrames_ = 0;
    int64_t segment_ = 0;         // the stretch being delivered: even ones are decoded here
    int64_t readerFrame_ = 0;     // where this thread's file state is, counted from the last seek
    size_t offsetInStretch_ = 0;  // bytes of the helper's stretch already delivered
    bool jumpPending_ = false;    // this thread's file state must skip the helper's stretch first
    bool drained_ = false;        // the helper's last stretch has been handed out
    uint32_t bitrate_ = 0;
    uint32_t duration_ = 0;
    uint32_t position_ = 0;
    uint64_t framesRead_ = 0;
    int section_ = 0;  // the link of a chained file being read
    bool ended_ = false;
};

}  // namespace tavrin::audio
