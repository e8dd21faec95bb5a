#pragma once
// libvorbisfile's exports, typed as its header declares them and bound from the library loaded
// at run time. Shared by the Ogg source and the helper thread that decodes ahead of it.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include "burner/audio/cDLL.h"

namespace tavrin::audio {

struct VorbisFileApi {
    decltype(&::ov_open) ov_open;
    decltype(&::ov_info) ov_info;
    decltype(&::ov_pcm_total) ov_pcm_total;
    decltype(&::ov_comment) ov_comment;
    decltype(&::vorbis_comment_query) vorbis_comment_query;
    decltype(&::ov_read_float) ov_read_float;
    decltype(&::ov_time_seek) ov_time_seek;
    decltype(&::ov_clear) ov_clear;
    decltype(&::ov_streams) ov_streams;
    decltype(&::ov_seekable) ov_seekable;
    decltype(&::ov_pcm_seek) ov_pcm_seek;
    decltype(&::ov_pcm_tell) ov_pcm_tell;

    // Every export at once: throws cDLLError when the library lacks one (it cannot decode then).
    static VorbisFileApi BindFrom(const cDLL& library) {
        return VorbisFileApi{
            library.Bind<decltype(ov_open)>("ov_open"),
            library.Bind<decltype(ov_info)>("ov_info"),
            library.Bind<decltype(ov_pcm_total)>("ov_pcm_total"),
            library.Bind<decltype(ov_comment)>("ov_comment"),
            library.Bind<decltype(vorbis_comment_query)>("vorbis_comment_query"),
            library.Bind<decltype(ov_read_float)>("ov_read_float"),
            library.Bind<decltype(ov_time_seek)>("ov_time_seek"),
            library.Bind<decltype(ov_clear)>("ov_clear"),
            library.Bind<decltype(ov_streams)>("ov_streams"),
            library.Bind<decltype(ov_seekable)>("ov_seekable"),
            library.Bind<decltype(ov_pcm_seek)>("ov_pcm_seek"),
            library.Bind<decltype(ov_pcm_tell)>("ov_pcm_tell"),
        };
    }
};

}  // namespace tavrin::audio
