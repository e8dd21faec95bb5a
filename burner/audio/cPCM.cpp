#include "burner/audio/cPCM.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tavrin::audio {
namespace {

// A source that keeps answering "more to come" with no bytes, and a decoder that keeps
// producing nothing from them, would hold the caller for ever; after this many such blocks in
// a row the stream counts as ended.
constexpr uint32_t kMaxIdleFills = 4096;

constexpr uint64_t kMaxOutputBytesPerSecond = 64ull << 20;

uint16_t OutputWidthFor(uint16_t sourceBits) { return sourceBits > 8 ? 16 : 8; }

}  // namespace

bool cPCM::OpenStream(uint16_t bits) {
    // A format block from a damaged file may claim any rate; half a second of it must still be a
    // buffer worth allocating (this bound is far above any real recording).
    const uint64_t bytesPerSecond =
        static_cast<uint64_t>(sourceFormat_.nSamplesPerSec) * sourceFormat_.nChannels * (bits / 8);
    if (bytesPerSecond == 0 || bytesPerSecond > kMaxOutputBytesPerSecond) return false;
    output_ = MakePcmFormat(sourceFormat_.nSamplesPerSec, sourceFormat_.nChannels, bits);
    stream_ = PcmDecodeStream::Open(source_->WFXPointer(), output_);
    return stream_ != nullptr;
}

bool cPCM::InitConversion(cSoundSTRM& stream, cCallback* DSPCallback, bool Force16Bit) {
    CloseConverter();
    const WAVEFORMATEX* format = stream.WFXPointer();
    if (!format) return false;
    std::memcpy(&sourceFormat_, format, sizeof sourceFormat_);
    source_ = &stream;
    uint16_t bits = OutputWidthFor(sourceFormat_.wBitsPerSample);
    if (Force16Bit || stream.Info().Force16Bit()) bits = 16;
    if (!OpenStream(bits) && (Force16Bit || !OpenStream(bits == 16 ? 8 : 16))) {
        source_ = nullptr;
        return false;
    }
    outputSize_ = static_cast<uint32_t>(std::lround(output_.nAvgBytesPerSec * 0.5));
    sourceSize_ = stream_->SourceSizeFor(outputSize_);
    if (outputSize_ == 0 || sourceSize_ == 0) {
        CloseConverter();
        return false;
    }
    sourceBuffer_.assign(sourceSize_, 0);
    outputBuffer_.assign((outputSize_ + 1) / 2, 0);
    callback_ = DSPCallback;
    return true;
}

bool cPCM::FillOutput() {
    if ((sourceEnded_ && !stream_->HasPendingOutput()) || idleFills_ >= kMaxIdleFills) {
        sourceEnded_ = true;
        available_ = readPosition_ = 0;
        return false;
    }
    uint32_t got = 0;
    if (!sourceEnded_) {
        const int32_t rc = source_->Read(sourceBuffer_.data() + carry_, sourceSize_ - carry_, got);
        got = std::min(got, sourceSize_ - carry_);
        if (rc != 0) sourceEnded_ = true;
    }
    const uint32_t length = carry_ + got;
    uint32_t consumed = 0, produced = 0;
    auto* out = reinterpret_cast<uint8_t*>(outputBuffer_.data());
    if (stream_->Convert(sourceBuffer_.data(), length, sourceEnded_, out, outputSize_, consumed, produced)) {
        consumed = std::min(consumed, length);
        carry_ = length - consumed;
        if (carry_ > 0 && consumed > 0) std::memmove(sourceBuffer_.data(), sourceBuffer_.data() + consumed, carry_);
        // A carry that fills the whole buffer can never be completed; drop it so reading goes on.
        if (carry_ >= sourceSize_) carry_ = 0;
    } else {
        produced = 0;
        carry_ = 0;
    }
    readPosition_ = 0;
    available_ = std::min(produced, outputSize_);
    idleFills_ = (available_ == 0 && got == 0) ? idleFills_ + 1 : 0;
    if (available_ > 0 && output_.wBitsPerSample == 16 && callback_)
        callback_->Samples(outputBuffer_.data(), available_, output_.nChannels);
    return true;
}

bool cPCM::GetSamples(void* pBuffer, uint32_t cBytes, uint32_t& cBytesReturned) {
    if (!source_ || !stream_) return false;
    auto* out = static_cast<uint8_t*>(pBuffer);
    const auto* converted = reinterpret_cast<const uint8_t*>(outputBuffer_.data());
    cBytesReturned = 0;
    while (cBytesReturned < cBytes) {
        const uint32_t missing = cBytes - cBytesReturned;
        const uint32_t held = available_ - readPosition_;
        // Without a buffer to copy into, the bytes are skipped but still counted as handed out.
        if (held >= missing) {
            if (out) std::memcpy(out + cBytesReturned, converted + readPosition_, missing);
            readPosition_ += missing;
            cBytesReturned = cBytes;
            break;
        }
        if (out && held > 0) std::memcpy(out + cBytesReturned, converted + readPosition_, held);
        cBytesReturned += held;
        readPosition_ = available_;
        if (!FillOutput()) break;
    }
    return true;
}

bool cPCM::EndOfStream() const {
    return sourceEnded_ && readPosition_ >= available_ && !(stream_ && stream_->HasPendingOutput());
}

bool cPCM::CloseConverter() {
    stream_.reset();
    std::fill(sourceBuffer_.begin(), sourceBuffer_.end(), 0);
    std::fill(outputBuffer_.begin(), outputBuffer_.end(), 0);
    available_ = readPosition_ = carry_ = 0;
    sourceEnded_ = false;
    idleFills_ = 0;
    outputSize_ = sourceSize_ = 0;
    source_ = nullptr;
    return true;
}

}  // namespace tavrin::audio
