/*
 * Hands out memory by moving an offset through the newest of a list of blocks. make and the copy
 * overloads all go through allocate, which calls grow when the block is full. Older blocks are
 * kept only for the pointers into them, which stay valid until the arena is destroyed.
 */
#pragma once
// Bump allocator for the immutable trees of one text. Everything allocated in
// an arena is trivially destructible and dies with the arena, so freeing a
// million-element list or a deeply nested term costs no recursion.

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

namespace frontend {

class Arena {
public:
    Arena() = default;
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    void* allocate(std::size_t size, std::size_t align) {
        // Rounds up to a multiple of `align`, which must be a power of two: 13 with align 8 gives
        // 20 & ~7 = 16.
        std::size_t offset = (m_used + align - 1) & ~(align - 1);
        // The rest of the old block is given up. The offset is then computed anew, since grow
        // starts again at 0.
        if (m_blocks.empty() || offset + size > m_capacity) {
            grow(size + align);
            offset = (m_used + align - 1) & ~(align - 1);
        }
        m_used = offset + size;
        return m_blocks.back().get() + offset;
    }

    template <class T, class... Args>
    T* make(Args&&... args) {
        static_assert(std::is_trivially_destructible_v<T>);
        return new (allocate(sizeof(T), alignof(T))) T{std::forward<Args>(args)...};
    }

    // Copies a run of items into the arena.
    template <class T>
    std::span<const T> copy(std::span<const T> items) {
        static_assert(std::is_trivially_destructible_v<T>);
        if (items.empty())
            return {};
        T* out = static_cast<T*>(allocate(sizeof(T) * items.size(), alignof(T)));
        // The memory is raw, so the items are constructed in it, not assigned.
        std::uninitialized_copy(items.begin(), items.end(), out);
        return {out, items.size()};
    }
    template <class T>
    std::span<const T> copy(const std::vector<T>& items) { return copy(std::span<const T>(items)); }

    // The copy has no terminating zero; use it by its length.
    std::string_view copy(std::string_view text) {
        if (text.empty())
            return {};
        char* out = static_cast<char*>(allocate(text.size(), 1));
        std::memcpy(out, text.data(), text.size());
        return {out, text.size()};
    }

    // Counts whole blocks, including their unused ends.
    std::size_t bytes_reserved() const { return m_reserved; }

private:
    void grow(std::size_t at_least) {
        // Blocks double from 64 KiB up to 16 MiB. A larger request gets a block of its own size,
        // and the one after that is held to 16 MiB again.
        std::size_t size = m_blocks.empty() ? 64 * 1024 : m_capacity * 2;
        if (size > 16 * 1024 * 1024)
            size = 16 * 1024 * 1024;
        if (size < at_least)
            size = at_least;
        m_blocks.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
        m_capacity = size;
        m_used = 0;
        m_reserved += size;
    }

    // Growing this vector moves only the owning pointers, so the bytes handed out stay where they
    // are.
    std::vector<std::unique_ptr<std::byte[]>> m_blocks;
    std::size_t m_capacity = 0;
    std::size_t m_used = 0;
    std::size_t m_reserved = 0;
};

}  // namespace frontend
