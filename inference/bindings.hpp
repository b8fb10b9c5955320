#pragma once
// The binding table: one slot per variable number, the value of a bound
// variable or Tag::unbound. The whole range is reserved as address space at
// the start and filled by the system page by page as the counter grows, so a
// slot never moves. Slots of variables that nothing can reach any more are
// given back a page at a time (release); they read as unbound afterwards.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "inference/term.hpp"

namespace inference {

class SlotTable {
public:
    explicit SlotTable(std::size_t capacity);
    ~SlotTable();
    SlotTable(const SlotTable&) = delete;
    SlotTable& operator=(const SlotTable&) = delete;

    Term& operator[](std::uint64_t number) { return m_data[number]; }
    const Term& operator[](std::uint64_t number) const { return m_data[number]; }
    std::size_t capacity() const { return m_capacity; }

    // Slots per page of memory: the unit in which slots are given back.
    static constexpr std::size_t page_slots = 256;
    // Gives back the memory of the pages [first, last) (page numbers).
    void release_pages(std::size_t first, std::size_t last);

private:
    Term* m_data = nullptr;
    std::size_t m_capacity = 0;
};

// The collector's marks: one bit per variable number, in chunks that exist
// only where some variable is marked, so the marks of a collection cost what
// is alive, not how many numbers were ever given out. Read back in number
// order, without sorting.
class LiveSet {
public:
    static constexpr std::size_t chunk_bits = std::size_t(1) << 16;
    static constexpr std::size_t chunk_words = chunk_bits / 64;

    // True when `v` was not marked before.
    bool insert(std::uint64_t v) {
        std::uint64_t* words = chunk(static_cast<std::size_t>(v / chunk_bits));
        std::uint64_t& w = words[(v % chunk_bits) / 64];
        std::uint64_t bit = std::uint64_t(1) << (v % 64);
        if (w & bit)
            return false;
        w |= bit;
        return true;
    }
    bool contains(std::uint64_t v) const {
        std::size_t c = static_cast<std::size_t>(v / chunk_bits);
        if (c >= m_chunks.size() || !m_chunks[c])
            return false;
        return (m_chunks[c][(v % chunk_bits) / 64] >> (v % 64)) & 1;
    }
    // Calls f(page) for every page of SlotTable::page_slots numbers that holds
    // a marked number, in ascending order.
    template <typename F>
    void for_each_live_page(F&& f) const {
        constexpr std::size_t page_words = SlotTable::page_slots / 64;
        for (std::size_t c = 0; c < m_chunks.size(); ++c) {
            const std::uint64_t* words = m_chunks[c].get();
            if (!words)
                continue;
            for (std::size_t w = 0; w < chunk_words; w += page_words) {
                std::uint64_t any = 0;
                for (std::size_t k = 0; k < page_words; ++k)
                    any |= words[w + k];
                if (any)
                    f(c * (chunk_bits / SlotTable::page_slots) + w / page_words);
            }
        }
    }
    // Calls f(v) for every marked number, in ascending order.
    template <typename F>
    void for_each(F&& f) const {
        for (std::size_t c = 0; c < m_chunks.size(); ++c) {
            const std::uint64_t* words = m_chunks[c].get();
            if (!words)
                continue;
            for (std::size_t w = 0; w < chunk_words; ++w)
                for (std::uint64_t bits = words[w]; bits; bits &= bits - 1)
                    f(std::uint64_t(c) * chunk_bits + w * 64 + std::uint64_t(__builtin_ctzll(bits)));
        }
    }
    // Drops every mark and the chunks that held them.
    void clear() { m_chunks.clear(); }

private:
    std::uint64_t* chunk(std::size_t c) {
        if (c >= m_chunks.size())
            m_chunks.resize(c + 1);
        if (!m_chunks[c])
            m_chunks[c] = std::make_unique<std::uint64_t[]>(chunk_words);
        return m_chunks[c].get();
    }
    std::vector<std::unique_ptr<std::uint64_t[]>> m_chunks;
};

}  // namespace inference
