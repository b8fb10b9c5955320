/*
 * Compacts the part of a heap above a mark by sliding the marked objects down over the unmarked
 * ones, keeping their order. The calls go in sequence: begin() takes the heap's spans and clears
 * the bitmaps, mark_object() sets bits in them, plan() derives the new places, and move() rewrites
 * the terms, shifts the bytes and resets the heap's top. plan() and move() run the same walk over
 * the bitmaps, so nothing may be marked between them, or the planned places would no longer match
 * the copies.
 */
#include "inference/heap_collector.hpp"

#include <algorithm>
#include <cstring>

namespace inference {

namespace {

constexpr std::size_t granule = 16;

// Bitmap words for one bit per granule, rounded up: 1040 bytes are 65 granules and take 2 words.
std::size_t words_for(std::size_t bytes) { return (bytes / granule + 63) / 64; }

}  // namespace

void HeapCompactor::begin(Heap& heap, Heap::Mark from) {
    m_heap = &heap;
    m_from = from;
    std::vector<Heap::Span> spans = heap.spans_from(from);
    // The spans only grow in number, so their vectors keep their capacity for a later run; m_count
    // says how many are in use.
    if (m_spans.size() < spans.size())
        m_spans.resize(spans.size());
    m_count = spans.size();
    for (std::size_t i = 0; i < spans.size(); ++i) {
        Span& s = m_spans[i];
        s.heap = spans[i];
        s.index = from.block + i;
        s.live.assign(words_for(s.heap.end), 0);
        s.text.assign(words_for(s.heap.end), 0);
        s.cell.assign(words_for(s.heap.end), 0);
        s.to.clear();
    }
    m_by_address.resize(m_count);
    for (std::size_t i = 0; i < m_count; ++i)
        m_by_address[i] = i;
    // find() searches by address, while the spans themselves stay in heap order, which the sliding
    // follows.
    std::sort(m_by_address.begin(), m_by_address.end(),
              [&](std::size_t a, std::size_t b) { return m_spans[a].heap.block < m_spans[b].heap.block; });
}

// Binary search for the last block that starts at or below `p`. The result is -1 for an address
// outside the used ranges, which includes objects below the mark: those are neither marked nor
// moved.
int HeapCompactor::find(const void* p) const {
    auto* b = static_cast<const std::byte*>(p);
    std::size_t lo = 0, hi = m_by_address.size();
    while (lo < hi) {
        std::size_t mid = (lo + hi) / 2;
        if (m_spans[m_by_address[mid]].heap.block <= b)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == 0)
        return -1;
    std::size_t i = m_by_address[lo - 1];
    const Heap::Span& s = m_spans[i].heap;
    if (b < s.block + s.begin || b >= s.block + s.end)
        return -1;
    return static_cast<int>(i);
}

// True only the first time a node or cell is marked, when its arguments are still to be visited.
// Shared or cyclic terms therefore end the traversal, and a text holds no terms to follow.
bool HeapCompactor::mark_object(const void* p, Kind kind) {
    int i = find(p);
    if (i < 0)
        return false;
    Span& s = m_spans[static_cast<std::size_t>(i)];
    std::size_t g = static_cast<std::size_t>(static_cast<const std::byte*>(p) - s.heap.block) / granule;
    std::uint64_t bit = std::uint64_t(1) << (g % 64);
    if (s.live[g / 64] & bit)
        return false;
    s.live[g / 64] |= bit;
    if (kind == Kind::text)
        s.text[g / 64] |= bit;
    else if (kind == Kind::cell)
        s.cell[g / 64] |= bit;
    return kind != Kind::text;
}

// Reads the size from the object's own header, so it must still be intact at `p`. Sizes round up
// to whole granules: 40 bytes count as 48.
std::size_t HeapCompactor::object_size(const std::byte* p, Kind kind) const {
    std::size_t bytes = kind == Kind::text   ? sizeof(QuoteText) + reinterpret_cast<const QuoteText*>(p)->size
                        : kind == Kind::cell ? 2 * sizeof(Term)
                                             : sizeof(Node) + sizeof(Term) * reinterpret_cast<const Node*>(p)->arity;
    return (bytes + granule - 1) & ~(granule - 1);
}

// Calls f(address, kind) for the marked objects of a span in address order.
template <typename F>
void HeapCompactor::for_each_object(const Span& s, F&& f) const {
    for (std::size_t w = 0; w < s.live.size(); ++w) {
        std::uint64_t bits = s.live[w];
        while (bits) {
            int k = __builtin_ctzll(bits);
            bits &= bits - 1;
            std::uint64_t bit = std::uint64_t(1) << k;
            f(s.heap.block + (w * 64 + static_cast<std::size_t>(k)) * granule, kind_at(s, w, bit));
        }
    }
}

// The objects keep their order; one that does not fit in what is left of
// a block goes to the start of the next (never past its own place).
template <typename F>
void HeapCompactor::for_each_move(F&& f) {
    std::size_t dest = 0;
    std::size_t used = m_from.used;
    for (std::size_t i = 0; i < m_count; ++i) {
        Span& s = m_spans[i];
        for_each_object(s, [&](std::byte* p, Kind kind) {
            std::size_t size = object_size(p, kind);
            bool jumped = false;
            if (used + size > m_spans[dest].heap.size) {
                ++dest;
                used = 0;
                jumped = true;
            }
            f(s, p, kind, size, m_spans[dest].heap.block + used, jumped);
            used += size;
        });
    }
    m_top = {m_count == 0 ? m_from.block : m_spans[dest].index, used};
}

void HeapCompactor::plan() {
    m_kept = 0;
    m_span_bytes = 0;
    for (std::size_t i = 0; i < m_count; ++i) {
        Span& s = m_spans[i];
        m_span_bytes += s.heap.end - s.heap.begin;
        s.to.assign(s.live.size(), nullptr);
        // 64 stands for no jump, as it is above every bit position in a word.
        s.jump.assign(s.live.size(), 64);
        s.jump_to.assign(s.live.size(), nullptr);
    }
    for_each_move([&](Span& s, std::byte* p, Kind, std::size_t size, std::byte* to, bool jumped) {
        std::size_t g = static_cast<std::size_t>(p - s.heap.block) / granule;
        std::size_t w = g / 64;
        // A jump at the word's first object needs no entry of its own, since `to` already holds
        // the place after it.
        if (!s.to[w]) {
            s.to[w] = to;
        } else if (jumped) {
            s.jump[w] = static_cast<std::uint8_t>(g % 64);
            s.jump_to[w] = to;
        }
        m_kept += size;
    });
}

// Valid for a marked object, after plan() and before anything moves. The place is that of the
// word's first object plus the sizes of the marked ones between: with objects of 32 and 48 bytes
// at bits 2 and 4, the one at bit 7 goes to `to` + 80.
std::byte* HeapCompactor::new_place(const Span& s, const std::byte* p) const {
    std::size_t g = static_cast<std::size_t>(p - s.heap.block) / granule;
    std::size_t w = g / 64;
    std::size_t k = g % 64;
    std::size_t from = 0;
    std::byte* to = s.to[w];
    // From the jump on, places count from the start of the next block, so the objects before it
    // must not be added.
    if (s.jump[w] <= k) {
        from = s.jump[w];
        to = s.jump_to[w];
    }
    // The objects before it in its word, from the first (or the jump) on.
    std::uint64_t bits = s.live[w] & ~((std::uint64_t(1) << from) - 1) & ((std::uint64_t(1) << k) - 1);
    for (; bits; bits &= bits - 1) {
        auto b = static_cast<std::size_t>(__builtin_ctzll(bits));
        const std::byte* q = s.heap.block + (w * 64 + b) * granule;
        to += object_size(q, kind_at(s, w, std::uint64_t(1) << b));
    }
    return to;
}

// The terms of the moved nodes and cells are rewritten while every object is still
// in its old place (the sizes new_place() reads are there), then the objects
// move in order.
void HeapCompactor::move() {
    for (std::size_t i = 0; i < m_count; ++i)
        for_each_object(m_spans[i], [&](std::byte* p, Kind kind) {
            if (kind == Kind::text)
                return;
            Term* args = kind == Kind::cell ? reinterpret_cast<Term*>(p) : reinterpret_cast<Node*>(p)->args();
            std::uint32_t n = kind == Kind::cell ? 2 : reinterpret_cast<Node*>(p)->arity;
            for (std::uint32_t a = 0; a < n; ++a)
                forward(args[a]);
        });
    for_each_move([&](Span&, std::byte* p, Kind, std::size_t size, std::byte* to, bool) {
        // Old and new ranges may overlap, hence memmove. Going upwards, a copy never reaches an
        // object that is still to be read.
        if (to != p)
            std::memmove(to, p, size);
    });
    if (m_count > 0)
        m_heap->reset(m_top);
    m_heap = nullptr;
    m_count = 0;
}

}  // namespace inference
