#pragma once
// Where the page sits in a MODE SENSE(10) answer: after the 8-byte header and the block
// descriptors the header announces.

#include <cstddef>

#include "burner/drive/ByteView.h"

namespace tavrin {

inline ByteView ModePageOf(const ByteView& answer) { return answer.from(8 + std::size_t{answer.be16(6)}); }

}  // namespace tavrin
