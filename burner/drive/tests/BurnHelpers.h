#pragma once
// A track-at-once audio burn done the way a writing engine does it: default write parameters
// edited for raw audio, the next writable address from the track information, WRITE(10) of
// 20 sectors, cache flush, track close, and at the end the session close.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "burner/drive/ByteView.h"
#include "burner/drive/MmcCommands.h"
#include "burner/drive/clsWriterParams.h"

namespace tavrin::testing {

inline bool SendAudioWriteParameters(const std::string& id, bool testWrite = false) {
    clsWriterParams p;
    if (!p.GetData(id)) return false;
    p.ExtractData();
    p.BURNProof = true;
    p.TestMode = testWrite;
    p.Multisession = 0;
    p.SessionFormat = 0;
    p.DataBlockType = 0;
    p.WriteType = 1;
    p.TrackMode = 0;
    p.Copy = false;
    p.FixedPacket = false;
    p.LinkSizeValid = false;
    p.AudioPauseLength = 150;
    p.ApplicationCode = 0;
    p.LinkSize = 0;
    return p.SendData(id);
}

// Returns the address the track started at, or -1.
inline std::int32_t BurnAudioTrack(const std::string& id, int track, const std::vector<std::uint8_t>& pcm,
                                   bool testWrite = false) {
    if (!SendAudioWriteParameters(id, testWrite)) return -1;
    mmc::Answer info;
    if (!mmc::ReadTrackInfo(id, 1, static_cast<std::uint32_t>(track), info, 35)) return -1;
    const auto start = static_cast<std::int32_t>(ByteView(info).be32(12));
    std::vector<std::uint8_t> padded = pcm;
    padded.resize((pcm.size() + 2351) / 2352 * 2352, 0);
    const std::uint32_t sectors = static_cast<std::uint32_t>(padded.size() / 2352);
    for (std::uint32_t done = 0; done < sectors;) {
        const std::uint32_t n = std::min<std::uint32_t>(20, sectors - done);
        if (!mmc::WriteBlocks(id, static_cast<std::uint32_t>(start) + done, static_cast<std::uint16_t>(n),
                              padded.data() + std::size_t{done} * 2352, n * 2352))
            return -1;
        done += n;
    }
    mmc::SyncCache(id);
    if (!mmc::CloseTrackSession(id, 1, static_cast<std::uint8_t>(track))) return -1;
    return start;
}

// Stereo 16-bit little-endian samples: left = seed + i, right = −(seed + i).
inline std::vector<std::uint8_t> TestPcm(std::size_t frames, int seed) {
    std::vector<std::uint8_t> pcm(frames * 4);
    for (std::size_t i = 0; i < frames; ++i) {
        const auto left = static_cast<std::int16_t>(seed + static_cast<int>(i % 20000));
        const auto right = static_cast<std::int16_t>(-left);
        pcm[4 * i] = static_cast<std::uint8_t>(left & 0xFF);
        pcm[4 * i + 1] = static_cast<std::uint8_t>((left >> 8) & 0xFF);
        pcm[4 * i + 2] = static_cast<std::uint8_t>(right & 0xFF);
        pcm[4 * i + 3] = static_cast<std::uint8_t>((right >> 8) & 0xFF);
    }
    return pcm;
}

}  // namespace tavrin::testing
