#pragma once
// Reads the APEv2 tag at the end of a Monkey's Audio file: the 32-byte footer ("APETAGEX", tag
// size, item count) and the items (value length, flags, zero-terminated key, value). Every
// length is checked against what the file holds; a damaged tag gives the items read so far.
#include "burner/audio/ByteSource.h"
#include "burner/audio/StrmTags.h"

namespace tavrin::audio {

// Empties `tags`, then adds the file's items under their keys as written in the file.
void ReadApeTag(const ByteSource& file, StrmTags& tags);

}  // namespace tavrin::audio
