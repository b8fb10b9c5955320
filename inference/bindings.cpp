#include "inference/bindings.hpp"

#include <sys/mman.h>

#include <algorithm>
#include <mutex>
#include <new>

namespace inference {

static_assert(sizeof(Term) * SlotTable::page_slots == 4096);

namespace {

// The spans of addresses the sparse tables use: above where the address
// sanitizer keeps its shadow (up to 16 TiB), below where the system puts the
// program and its heap (about 85 TiB) and far below where it places the
// mappings of its own choosing (from the top down). The first table of a
// process holds 2^41 numbers, up to four more 2^39 each; a process with more
// tables alive at once gives the others the fallback reservation.
struct Span {
    std::uintptr_t start;
    std::size_t bytes;
};
constexpr std::uintptr_t tib = std::uintptr_t(1) << 40;
constexpr Span spans[] = {
    {17 * tib, 32 * tib}, {49 * tib, 8 * tib}, {57 * tib, 8 * tib}, {65 * tib, 8 * tib}, {73 * tib, 8 * tib},
};
constexpr int span_count = sizeof(spans) / sizeof(spans[0]);
constexpr std::size_t grow_pages = SlotTable::grow_slots / SlotTable::page_slots;

std::mutex span_mutex;
bool span_taken[span_count] = {};

int take_span() {
    std::lock_guard<std::mutex> lock(span_mutex);
    for (int i = 0; i < span_count; ++i)
        if (!span_taken[i]) {
            span_taken[i] = true;
            return i;
        }
    return -1;
}

void give_span(int i) {
    std::lock_guard<std::mutex> lock(span_mutex);
    span_taken[i] = false;
}

bool map_fixed(char* at, std::size_t bytes) {
    void* p = mmap(at, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED_NOREPLACE,
                   -1, 0);
    if (p == at)
        return true;
    // A system that takes the address as a hint only may have put it elsewhere.
    if (p != MAP_FAILED)
        munmap(p, bytes);
    return false;
}

}  // namespace

SlotTable::SlotTable(std::size_t capacity) {
    m_span = take_span();
    if (m_span >= 0) {
        char* base = reinterpret_cast<char*>(spans[m_span].start);
        m_limit = spans[m_span].bytes / sizeof(Term) - page_slots;
        if (map_fixed(base + m_limit * sizeof(Term), 4096)) {
            m_data = reinterpret_cast<Term*>(base);
            m_sparse = true;
            return;
        }
        give_span(m_span);
        m_span = -1;
    }
    // The fallback: the whole range at once, or as much as the system grants
    // (down to a million slots) when it refuses that much.
    for (std::size_t size = capacity;; size /= 2) {
        void* p = mmap(nullptr, size * sizeof(Term), PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p != MAP_FAILED) {
            // Large pages where the system offers them: far fewer faults as
            // the counter moves into fresh slots.
            madvise(p, size * sizeof(Term), MADV_HUGEPAGE);
            m_data = static_cast<Term*>(p);
            m_reserved_bytes = size * sizeof(Term);
            m_limit = size - page_slots;
            m_mapped_end = m_window_end = m_limit;
            return;
        }
        if (size <= (std::size_t(1) << 20))
            throw std::bad_alloc();
    }
}

SlotTable::~SlotTable() {
    if (!m_sparse) {
        munmap(m_data, m_reserved_bytes);
        return;
    }
    char* base = reinterpret_cast<char*>(m_data);
    if (m_mapped_end)
        munmap(base, m_mapped_end * sizeof(Term));
    munmap(base + m_limit * sizeof(Term), 4096);
    give_span(m_span);
}

bool SlotTable::map_pages(std::size_t first, std::size_t last) {
    char* at = reinterpret_cast<char*>(m_data) + first * 4096;
    if (!map_fixed(at, (last - first) * 4096))
        return false;
    madvise(at, (last - first) * 4096, MADV_HUGEPAGE);
    add_cut(first);
    add_cut(last);
    return true;
}

void SlotTable::add_cut(std::size_t page) {
    auto it = std::lower_bound(m_cuts.begin(), m_cuts.end(), page);
    if (it == m_cuts.end() || *it != page)
        m_cuts.insert(it, page);
}

SlotTable::MapResult SlotTable::map(std::uint64_t from, std::uint64_t to) {
    if (to > m_limit)
        return MapResult::numbers_exhausted;
    if (!m_sparse || from >= to)
        return MapResult::mapped;
    if (!m_spare.empty())
        drop_spare();
    std::size_t first = static_cast<std::size_t>(from / page_slots);
    std::size_t last = static_cast<std::size_t>((to + page_slots - 1) / page_slots);
    // The unmapped runs it crosses are mapped again, split where they stick
    // out; a large page at a time, as the counter moves up through them
    // (mapping page by page would make a mapping of the system's each).
    std::size_t map_first = first / grow_pages * grow_pages;
    std::size_t map_last = (last + grow_pages - 1) / grow_pages * grow_pages;
    auto after = [](const Run& h, std::size_t p) { return h.second <= p; };
    for (auto it = std::lower_bound(m_holes.begin(), m_holes.end(), first, after);
         it != m_holes.end() && it->first < last;) {
        std::size_t a = std::max(it->first, map_first);
        std::size_t b = std::min(it->second, map_last);
        if (!map_pages(a, b))
            return MapResult::no_memory;
        remove_hole(a, b);
        it = std::lower_bound(m_holes.begin(), m_holes.end(), b, after);
    }
    std::size_t mapped_pages = static_cast<std::size_t>(m_mapped_end / page_slots);
    if (last > mapped_pages) {
        std::size_t end = std::max(last, mapped_pages + grow_pages);
        end = (end + grow_pages - 1) / grow_pages * grow_pages;
        end = std::min(end, static_cast<std::size_t>(m_limit / page_slots));
        if (!map_pages(mapped_pages, end)) {
            end = last;
            if (!map_pages(mapped_pages, end))
                return MapResult::no_memory;
        }
        m_mapped_end = std::uint64_t(end) * page_slots;
    }
    fix_window(from);
    return MapResult::mapped;
}

// The window: from the end of the unmapped run below `from` to the start of
// the one above it, or the mapped top.
void SlotTable::fix_window(std::uint64_t from) {
    std::size_t page = static_cast<std::size_t>(from / page_slots);
    auto above = std::upper_bound(m_holes.begin(), m_holes.end(), page,
                                  [](std::size_t p, const Run& h) { return p < h.first; });
    m_window_end = above == m_holes.end() ? m_mapped_end : std::uint64_t(above->first) * page_slots;
    m_window_begin = above == m_holes.begin() ? 0 : std::uint64_t((above - 1)->second) * page_slots;
}

bool SlotTable::page_mapped(std::size_t page) const {
    if (!m_sparse)
        return page < m_limit / page_slots;
    if (std::uint64_t(page) * page_slots >= m_mapped_end)
        return false;
    auto it = std::upper_bound(m_holes.begin(), m_holes.end(), page,
                               [](std::size_t p, const Run& h) { return p < h.first; });
    return it == m_holes.begin() || (it - 1)->second <= page;
}

// The pages read as zero afterwards, which is Tag::unbound; unmapped ones
// cannot be read at all.
void SlotTable::release_pages(std::size_t first, std::size_t last, bool unmap) {
    last = std::min(last, static_cast<std::size_t>(m_mapped_end / page_slots));
    if (first >= last)
        return;
    char* base = reinterpret_cast<char*>(m_data);
    // The mapped runs of [first, last).
    auto it = std::lower_bound(m_holes.begin(), m_holes.end(), first,
                               [](const Run& h, std::size_t p) { return h.second <= p; });
    std::size_t at = first;
    std::vector<Run> runs;
    while (at < last) {
        std::size_t stop = it != m_holes.end() && it->first < last ? std::max(it->first, at) : last;
        if (stop > at)
            runs.emplace_back(at, stop);
        if (it == m_holes.end() || it->first >= last)
            break;
        at = it->second;
        ++it;
    }
    for (const auto& [a, b] : runs) {
        if (m_sparse && unmap) {
            add_hole(a, b);
            m_spare.insert(std::upper_bound(m_spare.begin(), m_spare.end(), Run{a, b}), {a, b});
        } else {
            madvise(base + a * 4096, (b - a) * 4096, MADV_DONTNEED);
        }
    }
}

std::size_t SlotTable::reuse(std::uint64_t from, std::uint64_t to, std::size_t min_pages) {
    std::size_t place = static_cast<std::size_t>((from + page_slots - 1) / page_slots);
    std::size_t last = static_cast<std::size_t>(std::min(to, m_mapped_end) / page_slots);
    std::size_t filled = 0;
    for (Run& s : m_spare) {
        if (s.second - s.first < min_pages)
            continue;
        // One move for the whole run: what is mapped where it goes holds
        // nothing (the slots there are not read before they are written)
        // and goes back. Put at the same place in a large page of the
        // system as it is, the large pages move whole and stay so.
        std::size_t at = place + (s.first % grow_pages + grow_pages - place % grow_pages) % grow_pages;
        if (at + (s.second - s.first) > last)
            at = place;
        std::size_t count = std::min(s.second - s.first, last - std::min(last, at));
        if (count < min_pages)
            break;
        std::size_t moved = move_pages(s.first, at, count);
        remove_hole(at, at + moved);
        filled += moved;
        s.first += moved;
        place = at + moved;
        if (moved < count)
            break;
    }
    drop_spare();
    return filled;
}

// Moves [from, from + count) to [to, to + count), in place of what is
// there; returns how many pages from the first on went there. Where the
// system moves no more than one of its mappings at a time, or stopped part
// way, the pieces between the cuts go one by one: a piece whose first page
// is not mapped any more has gone with the others of its mapping.
std::size_t SlotTable::move_pages(std::size_t from, std::size_t to, std::size_t count) {
    char* base = reinterpret_cast<char*>(m_data);
    auto move = [&](std::size_t a, std::size_t b) {
        void* at = base + (to + (a - from)) * 4096;
        return mremap(base + a * 4096, (b - a) * 4096, (b - a) * 4096, MREMAP_MAYMOVE | MREMAP_FIXED, at) == at;
    };
    std::size_t end = from + count;
    std::size_t moved = count;
    if (!move(from, end)) {
        auto cut = std::upper_bound(m_cuts.begin(), m_cuts.end(), from);
        for (std::size_t a = from; a < end; ++cut) {
            std::size_t b = cut != m_cuts.end() && *cut < end ? *cut : end;
            unsigned char present = 0;
            if (mincore(base + a * 4096, 4096, &present) == 0 && !move(a, b)) {
                moved = a - from;
                break;
            }
            a = b;
        }
    }
    // The mappings there are those that came, cut where they were.
    std::vector<std::size_t> cuts;
    for (auto c = std::upper_bound(m_cuts.begin(), m_cuts.end(), from); c != m_cuts.end() && *c < from + moved; ++c)
        cuts.push_back(*c - from + to);
    std::erase_if(m_cuts, [&](std::size_t c) { return c > to && c < to + moved; });
    for (std::size_t c : cuts)
        add_cut(c);
    add_cut(to);
    add_cut(to + moved);
    return moved;
}

// The spare runs go back with their addresses. Unmapping splits a mapping;
// when the system refuses (too many mappings) the memory still goes back,
// and the pages stay mapped, reading as unbound. The cuts no mapping has
// any more go.
void SlotTable::drop_spare() {
    char* base = reinterpret_cast<char*>(m_data);
    for (const auto& [a, b] : m_spare)
        if (a < b && munmap(base + a * 4096, (b - a) * 4096) != 0) {
            madvise(base + a * 4096, (b - a) * 4096, MADV_DONTNEED);
            remove_hole(a, b);
        }
    m_spare.clear();
    auto hole = m_holes.begin();
    std::erase_if(m_cuts, [&](std::size_t c) {
        while (hole != m_holes.end() && hole->second < c)
            ++hole;
        return hole != m_holes.end() && hole->first <= c;
    });
}

// Takes [first, last) out of the unmapped runs, splitting those it cuts.
void SlotTable::remove_hole(std::size_t first, std::size_t last) {
    auto it = std::lower_bound(m_holes.begin(), m_holes.end(), first,
                               [](const Run& h, std::size_t p) { return h.second <= p; });
    while (it != m_holes.end() && it->first < last) {
        Run hole = *it;
        it = m_holes.erase(it);
        if (hole.second > last)
            it = m_holes.insert(it, {last, hole.second});
        if (hole.first < first)
            it = m_holes.insert(it, {hole.first, first}) + 1;
    }
}

// Records [first, last) as unmapped, merged with the runs it touches, and
// takes it out of the window.
void SlotTable::add_hole(std::size_t first, std::size_t last) {
    auto lo = std::lower_bound(m_holes.begin(), m_holes.end(), first,
                               [](const Run& h, std::size_t p) { return h.second < p; });
    auto hi = lo;
    std::size_t a = first;
    std::size_t b = last;
    while (hi != m_holes.end() && hi->first <= last) {
        a = std::min(a, hi->first);
        b = std::max(b, hi->second);
        ++hi;
    }
    lo = m_holes.erase(lo, hi);
    m_holes.insert(lo, {a, b});
    std::uint64_t hole_begin = std::uint64_t(first) * page_slots;
    std::uint64_t hole_end = std::uint64_t(last) * page_slots;
    if (hole_begin < m_window_end && hole_end > m_window_begin) {
        if (hole_end < m_window_end)
            m_window_begin = hole_end;
        else
            m_window_begin = m_window_end = 0;  // the next map() sets it
    }
}

void LiveSet::sort_chunks() {
    std::sort(m_chunks.begin(), m_chunks.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (std::size_t i = 0; i < m_chunks.size(); ++i)
        m_index[m_chunks[i].first] = i;
}

}  // namespace inference
