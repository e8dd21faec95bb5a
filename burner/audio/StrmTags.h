#pragma once
// The name/value tags a source read from its file's own metadata, in file order.
#include <cstddef>
#include <string>
#include <vector>

namespace tavrin::audio {

class StrmTag {
public:
    StrmTag(std::string name, std::string value) : name_(std::move(name)), value_(std::move(value)) {}
    const std::string& TagName() const { return name_; }
    const std::string& TagValue() const { return value_; }

private:
    std::string name_;
    std::string value_;
};

class StrmTags {
public:
    size_t TagCount() const { return tags_.size(); }
    // 1-based, as the tags are numbered for the host; nullptr outside 1..TagCount.
    const StrmTag* TagItem(size_t index) const;
    std::vector<StrmTag>::const_iterator begin() const { return tags_.begin(); }
    std::vector<StrmTag>::const_iterator end() const { return tags_.end(); }

    // For the sources that fill the collection. The same name may be added twice.
    void Add(std::string name, std::string value);
    void Clear() { tags_.clear(); }

private:
    std::vector<StrmTag> tags_;
};

}  // namespace tavrin::audio
