#pragma once
// A byte vector that does not zero what it grows by: decoded audio is written over it at once,
// and clearing hundreds of megabytes per hour of audio first is wasted time.
#include <cstdint>
#include <memory>
#include <vector>

namespace tavrin::audio {

template <typename T>
struct UninitializedAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = UninitializedAllocator<U>;
    };
    UninitializedAllocator() = default;
    template <typename U>
    UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
    template <typename U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

using PcmBytes = std::vector<uint8_t, UninitializedAllocator<uint8_t>>;

}  // namespace tavrin::audio
