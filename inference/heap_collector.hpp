#pragma once
// Compaction of the heap above the newest choice point. Nothing below that
// mark can point above it (a node or cell only holds terms older than
// itself, and a binding lives in the slot of its variable), so the nodes,
// cells and texts above it that the live variables reach are all that must
// stay: they are marked while the collector walks the live terms, slid down
// in allocation order, and every pointer to them (in the slots of live
// variables and in the moved nodes and cells themselves) is changed to their
// new place. Backtracking to the
// choice point still resets the heap to its mark.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "inference/term.hpp"

namespace inference {

class HeapCompactor {
public:
    // Starts a collection of `heap` above `from`.
    void begin(Heap& heap, Heap::Mark from);
    bool active() const { return m_heap != nullptr; }

    // Marks the node, cell or text `t` points to when it lies above the
    // mark; true when the node or cell is new to this collection and lies
    // above it (its arguments are then to be walked). Other terms are left
    // alone.
    bool mark(const Term& t) {
        if (t.tag == Tag::cons)
            return mark_object(t.cell, Kind::cell);
        if (t.tag == Tag::name)
            return mark_object(t.node, Kind::node);
        if (t.tag == Tag::quote)
            mark_object(t.text, Kind::text);
        return false;
    }
    // Whether a node or cell lies above the mark (the walk must visit it
    // even when it is ground: it moves).
    bool above(const void* p) const { return find(p) >= 0; }

    // Works out where the marked objects go; the pointers are rewritten by
    // forward(), then move() slides the objects and lowers the heap top.
    // What it keeps for that is about 2% of the heap above the mark: the
    // new place of the first object of every 64 granules (and of the one
    // after a jump to the next block); the others follow from the sizes.
    void plan();
    void forward(Term& t) const {
        if (t.tag == Tag::cons)
            forward_pointer(t.cell);
        else if (t.tag == Tag::name)
            forward_pointer(t.node);
        else if (t.tag == Tag::quote)
            forward_pointer(t.text);
    }
    // True when the marked objects fill less than three quarters of the
    // heap above the mark (after plan()): only then is moving them worth it.
    bool worth_moving() const { return m_kept < m_span_bytes / 4 * 3; }
    // Rewrites the arguments of every marked node and cell, then moves the
    // objects.
    void move();
    // Ends the collection without moving anything.
    void cancel() {
        m_heap = nullptr;
        m_count = 0;
    }
    // Bytes kept above the mark by the last collection.
    std::size_t kept_bytes() const { return m_kept; }

private:
    // What a marked object is, which gives its size and its terms.
    enum class Kind : std::uint8_t { node, text, cell };
    struct Span {
        Heap::Span heap;
        std::size_t index = 0;            // the block's place in allocation order
        std::vector<std::uint64_t> live;  // one bit per 16 bytes: a marked object starts here
        std::vector<std::uint64_t> text;  // ... and it is a text
        std::vector<std::uint64_t> cell;  // ... or a list cell
        std::vector<std::byte*> to;       // per word: the new place of its first object
        std::vector<std::uint8_t> jump;   // per word: the granule of a jump to the next block (64: none)
        std::vector<std::byte*> jump_to;  // ... and the new place of the object there
    };
    int find(const void* p) const;
    bool mark_object(const void* p, Kind kind);
    static Kind kind_at(const Span& s, std::size_t word, std::uint64_t bit) {
        return (s.text[word] & bit) ? Kind::text : (s.cell[word] & bit) ? Kind::cell : Kind::node;
    }
    std::size_t object_size(const std::byte* p, Kind kind) const;
    template <typename F>
    void for_each_object(const Span& s, F&& f) const;
    // The new place of the marked object at `p` in span `s`.
    std::byte* new_place(const Span& s, const std::byte* p) const;
    template <typename T>
    void forward_pointer(const T*& p) const {
        int i = find(p);
        if (i >= 0)
            p = reinterpret_cast<const T*>(new_place(m_spans[static_cast<std::size_t>(i)],
                                                     reinterpret_cast<const std::byte*>(p)));
    }
    // Calls f(span, object, kind, size, new place, jumped) for every marked
    // object in order.
    template <typename F>
    void for_each_move(F&& f);

    Heap* m_heap = nullptr;
    Heap::Mark m_from;
    // In allocation order; the first m_count are this collection's. The
    // marks' storage stays from one collection to the next: taken afresh
    // each time, its pages would be faulted in and zeroed again.
    std::vector<Span> m_spans;
    std::size_t m_count = 0;
    std::vector<std::size_t> m_by_address;  // span indexes sorted by block address
    Heap::Mark m_top;                   // where the top goes after the move
    std::size_t m_kept = 0;
    std::size_t m_span_bytes = 0;       // the bytes in use above the mark
};

}  // namespace inference
