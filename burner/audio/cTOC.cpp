#include "burner/audio/cTOC.h"

#include <algorithm>

#include "burner/audio/CdaTrackFile.h"

namespace tavrin::audio {

int32_t cTOCTrack::StartLBA() const {
    return static_cast<int32_t>(static_cast<uint32_t>(descriptor_[4]) << 24 |
                                static_cast<uint32_t>(descriptor_[5]) << 16 |
                                static_cast<uint32_t>(descriptor_[6]) << 8 | descriptor_[7]);
}

bool cTOC::FromReadTocAnswer(const uint8_t* answer, size_t size) { return Fill(answer, size, false); }

bool cTOC::FromReadTocMsfAnswer(const uint8_t* answer, size_t size) { return Fill(answer, size, true); }

bool cTOC::Fill(const uint8_t* answer, size_t size, bool msf) {
    entries_.clear();
    if (!answer || size < 4) return false;
    const uint8_t lastTrack = answer[3];
    if (lastTrack == 0) return false;
    // Only descriptors the drive really sent count: the data length field (which does not count
    // itself) and the bytes received bound them, whatever the last track number claims.
    const size_t declared = 2 + (static_cast<size_t>(answer[0]) << 8 | answer[1]);
    const size_t available = std::min(size, declared);
    const size_t count = available < 4 ? 0 : (available - 4) / 8;
    std::vector<cTOCTrack> entries(static_cast<size_t>(lastTrack) + 1);
    for (size_t i = 0; i < count && i < entries.size(); ++i) {
        std::array<uint8_t, 8> d;
        std::copy_n(answer + 4 + i * 8, 8, d.begin());
        if (msf) {
            const int32_t lba = MsfToSector(d[5], d[6], d[7]);
            for (int b = 0; b < 4; ++b) d[4 + b] = static_cast<uint8_t>(static_cast<uint32_t>(lba) >> (24 - 8 * b));
        }
        // Descriptors go to their track's entry; the lead-out (0xAA) to the last one. A number
        // outside the table is ignored rather than written past it.
        const size_t slot = d[2] == 0xAA ? entries.size() : d[2];
        if (slot >= 1 && slot <= entries.size()) entries[slot - 1] = cTOCTrack(d);
    }
    entries_ = std::move(entries);
    return true;
}

const cTOCTrack* cTOC::Track(size_t index) const {
    if (index < 1 || index > entries_.size()) return nullptr;
    return &entries_[index - 1];
}

int32_t cTOC::TrackLength(size_t index) const {
    if (index < 1 || index + 1 > entries_.size()) return 0;
    return entries_[index].StartLBA() - entries_[index - 1].StartLBA();
}

size_t cTOC::FindTrack(int32_t startSector, int32_t lengthSectors) const {
    for (size_t j = 1; j + 1 <= entries_.size(); ++j)
        if (entries_[j - 1].StartLBA() == startSector && TrackLength(j) == lengthSectors) return j;
    return 0;
}

}  // namespace tavrin::audio
