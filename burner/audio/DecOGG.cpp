#include "burner/audio/DecOGG.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <type_traits>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace tavrin::audio {

// The library's exports, typed as its header declares them.
struct DecOGG::Api {
  decltype(&::ov_open) ov_open;
  decltype(&::ov_info) ov_info;
  decltype(&::ov_pcm_total) ov_pcm_total;
  decltype(&::ov_comment) ov_comment;
  decltype(&::vorbis_comment_query) vorbis_comment_query;
  decltype(&::ov_read) ov_read;
  decltype(&::ov_time_seek) ov_time_seek;
  decltype(&::ov_clear) ov_clear;
};

struct DecOGG::State {
  OggVorbis_File file{};
};

DecOGG::DecOGG(const std::string& library) {
  if (!vorbisfile_.LoadDLL(library)) return;
  vorbisfile_.IsCDECL(true);
  try {
    // Every export is bound now: a library without one of them cannot decode at all.
    api_ = std::make_unique<Api>(Api{
        vorbisfile_.Function<std::remove_pointer_t<decltype(Api::ov_open)>>("ov_open"),
        vorbisfile_.Function<std::remove_pointer_t<decltype(Api::ov_info)>>("ov_info"),
        vorbisfile_.Function<std::remove_pointer_t<decltype(Api::ov_pcm_total)>>("ov_pcm_total"),
        vorbisfile_.Function<std::remove_pointer_t<decltype(Api::ov_comment)>>("ov_comment"),
        vorbisfile_.Function<std::remove_pointer_t<decltype(Api::vorbis_comment_query)>>("vorbis_comment_query"),
        vorbisfile_.Function<std::remove_pointer_t<decltype(Api::ov_read)>>("ov_read"),
        vorbisfile_.Function<std::remove_pointer_t<decltype(Api::ov_time_seek)>>("ov_time_seek"),
        vorbisfile_.Function<std::remove_pointer_t<decltype(Api::ov_clear)>>("ov_clear"),
    });
  } catch (const cDLLError&) {
    api_.reset();
  }
}

DecOGG::~DecOGG() {
  CloseSource();
  api_.reset();
  vorbisfile_.UnloadDLL();
}

int32_t DecOGG::OpenSource(const std::string& source) {
  if (!api_) return 4;
  CloseSource();
  tags_.Clear();
  if (::access(source.c_str(), R_OK) != 0) return 1;
  FILE* handle = std::fopen(source.c_str(), "rb");
  if (!handle) return 1;
  auto state = std::make_unique<State>();
  if (api_->ov_open(handle, &state->file, nullptr, 0) < 0) {
    std::fclose(handle);  // the library keeps the file only when it accepted it
    return 1;
  }
  const vorbis_info* info = api_->ov_info(&state->file, -1);
  if (!info || info->rate < 1 || info->channels < 1 || info->channels > 2) {
    api_->ov_clear(&state->file);
    return 1;
  }
  const ogg_int64_t total = api_->ov_pcm_total(&state->file, -1);
  duration_ = RoundedMilliseconds(total > 0 ? static_cast<double>(total) : 0.0, static_cast<double>(info->rate));
  position_ = 0;
  framesRead_ = 0;
  ended_ = false;
  bitrate_ = info->bitrate_nominal > 0 ? static_cast<uint32_t>(info->bitrate_nominal) : 0;
  for (const char* name : {"artist", "album", "title", "genre", "tracknumber", "description"}) {
    vorbis_comment* comment = api_->ov_comment(&state->file, -1);
    const char* value = comment ? api_->vorbis_comment_query(comment, name, 0) : nullptr;
    if (value && *value) tags_.Add(name, value);
  }
  format_ = MakePcmFormat(static_cast<uint32_t>(info->rate), static_cast<uint16_t>(info->channels), 16);
  state_ = std::move(state);
  return 0;
}

int32_t DecOGG::CloseSource() {
  if (state_) api_->ov_clear(&state_->file);  // also closes the file
  state_.reset();
  return 0;
}

int32_t DecOGG::Read(void* pBuffer, uint32_t cBytes, uint32_t& cBytesRead) {
  cBytesRead = 0;
  if (!state_) return 1;
  int section = 0;
  const long got = api_->ov_read(&state_->file, static_cast<char*>(pBuffer), static_cast<int>(std::min<uint32_t>(cBytes, INT_MAX)),
                                 0, 2, 1, &section);
  if (got == 0) {
    ended_ = true;
    return kReadEnd;
  }
  if (got < 0) return 0;  // a gap in the stream: nothing this time, decoding goes on
  cBytesRead = static_cast<uint32_t>(got);
  // Counting frames keeps the position exact where adding rounded milliseconds per call drifts.
  framesRead_ += static_cast<uint64_t>(got) / 2 / format_.nChannels;
  position_ = RoundedMilliseconds(static_cast<double>(framesRead_), format_.nSamplesPerSec);
  return 0;
}

int32_t DecOGG::SeekTo(int32_t value, int32_t mode) {
  if (!state_) return 1;
  double target = 0;
  if (mode == kSeekPercent) {
    if (value < 0 || value > 100) return 3;
    target = value * (duration_ / 1000.0 / 100.0);
  } else if (mode == kSeekSeconds) {
    if (value < 0 || value > duration_ / 1000.0) return 3;
    target = value;
  }
  position_ = static_cast<uint32_t>(std::lround(target * 1000));
  framesRead_ = static_cast<uint64_t>(std::llround(target * format_.nSamplesPerSec));
  api_->ov_time_seek(&state_->file, target);
  ended_ = false;
  return 0;
}

}  // namespace tavrin::audio
