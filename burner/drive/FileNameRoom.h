#pragma once
// A file name holds at most 255 bytes. The burner's own files (cache files, partial images) are
// named after a user's file with a suffix of their own; a long name is cut before the suffix,
// never inside a UTF-8 character, so that the whole stays within the limit.

#include <string>
#include <string_view>

namespace tavrin {

constexpr std::size_t kLongestFileName = 255;

// name, cut so that name + suffix fits in one file name, + suffix.
inline std::string FileNameWithSuffix(std::string name, std::string_view suffix) {
    if (name.size() + suffix.size() > kLongestFileName) {
        std::size_t keep = suffix.size() < kLongestFileName ? kLongestFileName - suffix.size() : 0;
        while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
        name.resize(keep);
    }
    return name + std::string(suffix);
}

}  // namespace tavrin
