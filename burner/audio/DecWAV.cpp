#include "burner/audio/DecWAV.h"

#include <algorithm>
#include <cmath>

#include "burner/audio/RiffReader.h"

namespace tavrin::audio {

int32_t DecWAV::OpenSource(const std::string& source) {
    CloseSource();
    tags_.Clear();
    auto file = std::make_unique<FileByteSource>(source);
    if (!file->ok()) return 1;
    const RiffChunk data = FindWaveSubChunk(*file, "data");
    const RiffChunk fmt = FindWaveSubChunk(*file, "fmt ");
    if (!data.found() || !fmt.found() || fmt.size < 16) return 1;

    // A format chunk that claims more than the file holds is read as far as it goes.
    const uint64_t fmtHeld = std::min<uint64_t>(fmt.size, file->Size() - std::min(file->Size(), fmt.offset));
    if (fmtHeld < 16) return 1;
    std::vector<uint8_t> fmtBytes(static_cast<size_t>(std::min<uint64_t>(fmtHeld, 0x10000 + 18)));
    if (file->ReadAt(fmt.offset, fmtBytes.data(), fmtBytes.size()) != fmtBytes.size()) return 1;
    format_ = FormatBlock::FromChunk(fmtBytes.data(), fmtBytes.size());

    // A truncated file (a copy that stopped, a recorder that crashed) declares more data than it
    // has; reading must still come to an end, so the data ends where the file does.
    // A data size of 0 is what a recorder writes before it knows the length: one that never got
    // to finish (a crash, a full disk) leaves it so, with all its sound after it. As other
    // readers do, the data then runs to the end of the file.
    dataStart_ = data.offset;
    const uint64_t held = file->Size() - std::min(file->Size(), data.offset);
    dataSize_ = data.size == 0 ? held : std::min<uint64_t>(data.size, held);
    sizeRepaired_ = data.size == 0 ? held > 0 : data.size > held;
    end_ = dataStart_ + dataSize_;
    pos_ = dataStart_;
    file_ = std::move(file);
    return 0;
}

int32_t DecWAV::CloseSource() {
    file_.reset();
    return 0;
}

int32_t DecWAV::Read(void* pBuffer, uint32_t cBytes, uint32_t& cBytesRead) {
    cBytesRead = 0;
    if (!file_) return 1;
    if (pos_ > end_) return kReadEnd;
    const bool lastPart = pos_ + cBytes > end_;
    const uint64_t want = lastPart ? end_ - pos_ : cBytes;
    const size_t got = file_->ReadAt(pos_, pBuffer, static_cast<size_t>(want));
    pos_ += got;
    cBytesRead = static_cast<uint32_t>(got);
    // A read error ends the stream too, or a caller waiting for the end would wait for ever.
    return lastPart || got < want ? kReadEnd : 0;
}

int32_t DecWAV::SeekTo(int32_t value, int32_t mode) {
    if (!file_) return 0;
    const WAVEFORMATEX h = format_.header();
    uint64_t target = 0;
    if (mode == kSeekPercent) {
        if (value < 0 || value > 100) return 3;
        target = static_cast<uint64_t>(std::llround(value / 100.0 * static_cast<double>(dataSize_)));
    } else if (mode == kSeekSeconds) {
        if (value < 0 || value > Duration() / 1000.0) return 3;
        target = static_cast<uint64_t>(value) * h.nAvgBytesPerSec;
    }
    if (value != 0 && h.nBlockAlign != 0) target -= target % h.nBlockAlign;
    pos_ = value != 0 ? dataStart_ + target : dataStart_;
    return 0;
}

uint16_t DecWAV::BitsPerSample() const {
    const uint16_t bits = format_.header().wBitsPerSample;
    return bits == 0 ? 16 : bits;
}

uint32_t DecWAV::Position() const {
    return RoundedMilliseconds(static_cast<double>(pos_ - std::min(pos_, dataStart_)),
                               format_.header().nAvgBytesPerSec);
}

uint32_t DecWAV::Duration() const {
    return RoundedMilliseconds(static_cast<double>(dataSize_), format_.header().nAvgBytesPerSec);
}

}  // namespace tavrin::audio
