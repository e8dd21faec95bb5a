/*
 * Keeps tags in the order they were added; TagItem maps the host's 1-based index, so 0 gives
 * nullptr.
 */
#include "burner/audio/StrmTags.h"

namespace tavrin::audio {

const StrmTag* StrmTags::TagItem(size_t index) const {
    if (index < 1 || index > tags_.size()) return nullptr;
    return &tags_[index - 1];
}

void StrmTags::Add(std::string name, std::string value) { tags_.emplace_back(std::move(name), std::move(value)); }

}  // namespace tavrin::audio
