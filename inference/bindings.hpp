#pragma once
// The binding table: one slot per variable number, the value of a bound
// variable or Tag::unbound. Slot n sits at a fixed address, base + n, so a
// read is one load and a slot never moves. The numbers a search gives out
// grow for as long as it runs, far beyond what the address space could hold
// at once: the table lives in a span of addresses that is not reserved, and
// the system's page tables are its directory. Pages are mapped as the counter
// reaches them and unmapped when the collector finds that no variable in
// them can be reached any more, so what the table takes of the address space
// is what is alive, whatever the numbers. A page that has been unmapped is
// mapped again (reading as unbound) before a number in it is given out again.
//
// Pages the collector releases keep their memory until reuse(): moved (not
// copied) to unmapped pages the counter is about to reach, where the engine
// clears each slot as it gives its number out, they spare the system zeroing
// fresh pages for it; the rest goes back.
//
// Where no such span is free, the table falls back to one reservation made at
// the start, whose pages are given back but which bounds the numbers.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "inference/term.hpp"

namespace inference {

class SlotTable {
public:
    // `capacity`: the slots of the fallback reservation.
    explicit SlotTable(std::size_t capacity);
    ~SlotTable();
    SlotTable(const SlotTable&) = delete;
    SlotTable& operator=(const SlotTable&) = delete;

    Term& operator[](std::uint64_t number) { return m_data[number]; }
    const Term& operator[](std::uint64_t number) const { return m_data[number]; }

    // Numbers in [window_begin, window_end) are mapped, with no unmapped page
    // among them: the counter moving up inside it needs nothing from here.
    std::uint64_t window_begin() const { return m_window_begin; }
    std::uint64_t window_end() const { return m_window_end; }
    enum class MapResult { mapped, numbers_exhausted, no_memory };
    // Maps every page of [from, to) and moves the window over them.
    MapResult map(std::uint64_t from, std::uint64_t to);

    // A slot outside the numbering that is always mapped: somewhere to write
    // that never faults. (Trail entries of unreachable variables do not need
    // it: the collector drops them before it unmaps their pages.)
    std::uint64_t scratch() const { return m_limit; }
    // The numbers that can be given out (below the scratch page).
    std::uint64_t limit() const { return m_limit; }
    // True when unmapped pages give back address space (not the fallback).
    bool sparse() const { return m_sparse; }

    // Slots per page of memory: the unit in which slots are given back.
    static constexpr std::size_t page_slots = 256;
    // Mapped at a time as the counter moves on: one large page of the system.
    static constexpr std::size_t grow_slots = (std::size_t(2) << 20) / sizeof(Term);
    // No variable of the pages [first, last) (page numbers, all below the
    // counter) can be reached. Their memory goes back; with `unmap` their
    // addresses too, after which no slot of them may be read or written
    // until map() maps them again.
    void release_pages(std::size_t first, std::size_t last, bool unmap);
    // The numbers [from, to) are given out next and no slot of them is read
    // before it is written: each run of at least `min_pages` pages released
    // since the last call moves there, with what it held, in place of what
    // is there, as far as they go (a sparse table only); the other runs are
    // unmapped. Returns the pages so moved.
    std::size_t reuse(std::uint64_t from, std::uint64_t to, std::size_t min_pages);
    // Whether the slots of page `page` may be read (not unmapped).
    bool page_mapped(std::size_t page) const;
    // Runs of unmapped pages below the mapped top: what the address space
    // keeps of them is one mapping boundary each.
    std::size_t unmapped_runs() const { return m_holes.size(); }

private:
    using Run = std::pair<std::size_t, std::size_t>;  // pages [first, last)
    bool map_pages(std::size_t first, std::size_t last);
    void fix_window(std::uint64_t from);
    void add_hole(std::size_t first, std::size_t last);
    void remove_hole(std::size_t first, std::size_t last);
    std::size_t move_pages(std::size_t from, std::size_t to, std::size_t count);
    void drop_spare();
    void add_cut(std::size_t page);

    Term* m_data = nullptr;
    std::uint64_t m_limit = 0;         // numbers below the scratch page
    std::uint64_t m_mapped_end = 0;    // pages at and above (in numbers) were never mapped
    std::uint64_t m_window_begin = 0;
    std::uint64_t m_window_end = 0;
    bool m_sparse = false;
    int m_span = -1;                   // the span taken, sparse tables
    std::size_t m_reserved_bytes = 0;  // the fallback reservation
    // Unmapped runs of pages below m_mapped_end, ascending.
    std::vector<Run> m_holes;
    // Runs released since the last reuse(): counted among the holes, but
    // still mapped, holding their memory and what they held.
    std::vector<Run> m_spare;
    // Pages where a mapping made here begins or ends, ascending: the
    // system's mappings are split there at most, and a move (which stays
    // inside one of them) goes piece by piece between them.
    std::vector<std::size_t> m_cuts;
};

// The collector's marks: one bit per variable number, in chunks that exist
// only where some variable is marked, so the marks of a collection cost what
// is alive, not how many numbers were ever given out nor how large the
// numbers are. Read back in number order, without sorting the marks (only
// the few chunks are put in order).
class LiveSet {
public:
    static constexpr std::size_t chunk_bits = std::size_t(1) << 16;
    static constexpr std::size_t chunk_words = chunk_bits / 64;

    // True when `v` was not marked before.
    bool insert(std::uint64_t v) {
        std::uint64_t* words = chunk(v / chunk_bits);
        std::uint64_t& w = words[(v % chunk_bits) / 64];
        std::uint64_t bit = std::uint64_t(1) << (v % 64);
        if (w & bit)
            return false;
        w |= bit;
        return true;
    }
    bool contains(std::uint64_t v) const {
        const std::uint64_t* words = find(v / chunk_bits);
        if (!words)
            return false;
        return (words[(v % chunk_bits) / 64] >> (v % 64)) & 1;
    }
    // Whether some number of page `page` (SlotTable::page_slots numbers) is marked.
    bool page_live(std::size_t page) const {
        constexpr std::size_t page_words = SlotTable::page_slots / 64;
        constexpr std::size_t pages_per_chunk = chunk_bits / SlotTable::page_slots;
        const std::uint64_t* words = find(page / pages_per_chunk);
        if (!words)
            return false;
        std::uint64_t any = 0;
        for (std::size_t k = 0; k < page_words; ++k)
            any |= words[(page % pages_per_chunk) * page_words + k];
        return any != 0;
    }
    // Calls f(page) for every page of SlotTable::page_slots numbers that holds
    // a marked number, in ascending order.
    template <typename F>
    void for_each_live_page(F&& f) {
        constexpr std::size_t page_words = SlotTable::page_slots / 64;
        sort_chunks();
        for (const auto& [c, words] : m_chunks)
            for (std::size_t w = 0; w < chunk_words; w += page_words) {
                std::uint64_t any = 0;
                for (std::size_t k = 0; k < page_words; ++k)
                    any |= words[w + k];
                if (any)
                    f(static_cast<std::size_t>(c * (chunk_bits / SlotTable::page_slots) + w / page_words));
            }
    }
    // Calls f(v) for every marked number, in ascending order.
    template <typename F>
    void for_each(F&& f) {
        sort_chunks();
        for (const auto& [c, words] : m_chunks)
            for (std::size_t w = 0; w < chunk_words; ++w)
                for (std::uint64_t bits = words[w]; bits; bits &= bits - 1)
                    f(c * chunk_bits + w * 64 + std::uint64_t(__builtin_ctzll(bits)));
    }
    // Drops every mark and the chunks that held them.
    void clear() {
        m_chunks.clear();
        m_index.clear();
        m_last = no_chunk;
        m_last_words = nullptr;
    }

private:
    static constexpr std::uint64_t no_chunk = ~std::uint64_t(0);
    std::uint64_t* chunk(std::uint64_t c) {
        if (c == m_last)
            return m_last_words;
        auto [it, added] = m_index.try_emplace(c, m_chunks.size());
        if (added)
            m_chunks.emplace_back(c, std::make_unique<std::uint64_t[]>(chunk_words));
        m_last = c;
        m_last_words = m_chunks[it->second].second.get();
        return m_last_words;
    }
    const std::uint64_t* find(std::uint64_t c) const {
        if (c == m_last)
            return m_last_words;
        auto it = m_index.find(c);
        return it == m_index.end() ? nullptr : m_chunks[it->second].second.get();
    }
    void sort_chunks();

    std::vector<std::pair<std::uint64_t, std::unique_ptr<std::uint64_t[]>>> m_chunks;
    std::unordered_map<std::uint64_t, std::size_t> m_index;  // chunk number -> place in m_chunks
    std::uint64_t m_last = no_chunk;                         // the chunk met last
    std::uint64_t* m_last_words = nullptr;
};

}  // namespace inference
