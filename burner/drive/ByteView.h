#pragma once
// Bounds-checked access to answers that came from a drive. A drive is outside input: a length
// field may claim more than arrived, so every read past the end yields zero instead of touching
// memory that is not part of the answer.

#include <cstddef>
#include <cstdint>
#include <span>

namespace tavrin {

class ByteView {
public:
    ByteView() = default;
    ByteView(const std::uint8_t* data, std::size_t size) : bytes_(data, size) {}
    template <typename Container>
    explicit ByteView(const Container& c) : bytes_(c.data(), c.size()) {}

    std::size_t size() const { return bytes_.size(); }
    std::uint8_t at(std::size_t i) const { return i < bytes_.size() ? bytes_[i] : 0; }
    std::uint16_t be16(std::size_t i) const { return static_cast<std::uint16_t>((at(i) << 8) | at(i + 1)); }
    std::uint32_t be32(std::size_t i) const {
        return (static_cast<std::uint32_t>(at(i)) << 24) | (static_cast<std::uint32_t>(at(i + 1)) << 16) |
               (static_cast<std::uint32_t>(at(i + 2)) << 8) | at(i + 3);
    }
    bool bit(std::size_t i, int bitNumber) const { return (at(i) >> bitNumber) & 1; }
    // The part from offset on (empty when offset is past the end).
    ByteView from(std::size_t offset) const {
        if (offset >= bytes_.size()) return {};
        return ByteView(bytes_.data() + offset, bytes_.size() - offset);
    }

private:
    std::span<const std::uint8_t> bytes_;
};

// Big-endian stores into command blocks and parameter lists.
inline void PutBE16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 8);
    p[1] = static_cast<std::uint8_t>(v);
}
inline void PutBE24(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 16);
    PutBE16(p + 1, v);
}
inline void PutBE32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    PutBE16(p + 2, v);
}

}  // namespace tavrin
