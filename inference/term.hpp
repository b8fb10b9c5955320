#pragma once
// Runtime terms of the engine. A Term is a 16-byte tagged value: variables are
// their numbers (the counter value that named them), atoms, small numbers,
// character and scan codes and the empty list are held inline; names with
// arguments, strings and large numbers point to immutable nodes, and a list
// cell points to its two terms (32 bytes, no header).
//
// A Term standing in an argument position also carries the logo id of its
// object, so that the logo checks of unification are integer compares.
//
// Nodes live in a Heap: a bump allocator whose top is saved in every choice
// point and reset on backtracking, so the terms of an abandoned alternative go
// at once, without walking them. Compiled rules keep their templates in a heap
// of their own that lives as long as the compiled program.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/error.hpp"
#include "inference/number.hpp"

namespace inference {

enum class Tag : std::uint8_t {
    unbound,  // only in the binding table: the variable has no value
    var,      // u: the variable number
    atom,     // u: name id (a name without arguments)
    small,    // u: magnitude below Num::small_limit, sign in `sign`
    big,      // big: a Num of at least Num::small_limit
    quote,    // text: the characters
    ascii,    // code
    scan,     // code
    nil,
    name,     // node: a name with arguments
    cons,     // cell: cell[0] head, cell[1] tail
    slot,     // templates only: u = slot number, code = 1 at its first occurrence
};

struct Node;
struct QuoteText;

struct Term {
    Tag tag = Tag::unbound;
    std::uint8_t code = 0;
    Sign sign = Sign::plus;
    std::uint8_t flags = 0;  // known_ground, cell_ground
    std::uint32_t logo = 0;
    union {
        std::uint64_t u = 0;
        const Node* node;
        const Term* cell;
        const Num* big;
        const QuoteText* text;
    };

    static Term make_var(std::uint64_t number, std::uint32_t logo = 0) {
        Term t;
        t.tag = Tag::var;
        t.u = number;
        t.logo = logo;
        return t;
    }
    bool compound() const { return tag == Tag::name || tag == Tag::cons; }

    // On a compound value: no unbound variable below it, as long as the
    // bindings that held when the flag was set stay. It is set only on terms
    // made or bound after those bindings (a binding whose occurs check found
    // no unbound variable, a cell made from bound variables), and
    // backtracking undoes such a binding or drops such a cell before any
    // older binding, so the flag never outlives what it was read from. The
    // structural fact (no variable at all) is the node's own `ground` for a
    // name, and cell_ground for a list cell.
    static constexpr std::uint8_t known_ground = 1;
    // On a list cell: no variable anywhere below. A cell has no header, so
    // the fact is kept by the term that made the cell; every term that
    // points to the cell is a copy of that one, so the flag goes with it.
    static constexpr std::uint8_t cell_ground = 2;
    // No unbound variable below, under the current bindings (a variable
    // itself is never ground).
    bool ground() const;

    // On a compound: its arguments, their number, its name id (0 for a
    // cell), whether no variable is anywhere below it, and the object it
    // points to.
    const Term* args() const;
    std::uint32_t arity() const;
    std::uint32_t name() const;
    bool no_vars() const;
    const void* object() const { return tag == Tag::cons ? static_cast<const void*>(cell) : node; }
    // On two compounds: the same name and arity.
    bool same_functor(const Term& other) const;
};
static_assert(sizeof(Term) == 16);

// A name with arguments. The arguments follow the header.
struct alignas(16) Node {
    std::uint32_t name = 0;   // name id
    std::uint32_t arity = 0;
    std::uint32_t ground = 0; // 1: no variable anywhere below
    std::uint32_t spare = 0;
    Term* args() { return reinterpret_cast<Term*>(this + 1); }
    const Term* args() const { return reinterpret_cast<const Term*>(this + 1); }
};
static_assert(sizeof(Node) == 16);

inline const Term* Term::args() const { return tag == Tag::cons ? cell : node->args(); }
inline std::uint32_t Term::arity() const { return tag == Tag::cons ? 2 : node->arity; }
inline std::uint32_t Term::name() const { return tag == Tag::cons ? 0 : node->name; }
inline bool Term::no_vars() const { return tag == Tag::cons ? (flags & cell_ground) != 0 : node->ground != 0; }
inline bool Term::same_functor(const Term& other) const {
    return tag == other.tag && (tag == Tag::cons || (node->name == other.node->name && node->arity == other.node->arity));
}

// no_vars() written out: the binding path then tests the tag once less.
inline bool Term::ground() const {
    return tag != Tag::var && tag != Tag::slot && (!compound() || (flags & (known_ground | cell_ground)) ||
                                                (tag == Tag::name && node->ground));
}

// The arguments of a compound, for the walks that keep them on a stack.
struct ArgSpan {
    const Term* args = nullptr;
    std::uint32_t arity = 0;
};
inline ArgSpan arg_span(const Term& compound) { return {compound.args(), compound.arity()}; }

// The ground facts of a compound whose arguments are all made: `ground` when
// no argument holds a variable, `known` when none holds an unbound one.
struct GroundFacts {
    bool ground = true;
    bool known = true;
};

inline GroundFacts ground_facts(const Term* args, std::uint32_t arity) {
    GroundFacts g;
    for (std::uint32_t i = 0; i < arity; ++i) {
        const Term& a = args[i];
        if (a.tag == Tag::var || a.tag == Tag::slot)
            return {false, false};
        if (a.compound() && !a.no_vars()) {
            g.ground = false;
            if (!(a.flags & Term::known_ground))
                g.known = false;
        }
    }
    return g;
}
inline GroundFacts ground_facts(const Term& compound) { return ground_facts(compound.args(), compound.arity()); }

// Marks a new compound, held by `holder`, ground (its node, or the holder's
// cell_ground for a cell), or else the holder as known to be ground.
inline void set_ground(Term& holder, GroundFacts g) {
    if (g.ground && holder.tag == Tag::cons)
        holder.flags |= Term::cell_ground;
    else if (g.ground)
        const_cast<Node*>(holder.node)->ground = 1;
    else if (g.known)
        holder.flags |= Term::known_ground;
}

struct QuoteText {
    std::uint64_t size = 0;
    const char* data() const { return reinterpret_cast<const char*>(this + 1); }
    std::string_view view() const { return {data(), size}; }
};

// Bump allocator with marks. Blocks are never moved, so nodes keep their
// addresses; reset() drops everything allocated after a mark. Blocks left
// behind by a reset are kept for the next allocations (their pages are
// offered back to the system, which takes them only when it needs them), so
// a loop that builds and backtracks does not fault fresh pages in each time.
class Heap {
public:
    struct Mark {
        std::size_t block = 0;
        std::size_t used = 0;
        bool operator==(const Mark&) const = default;
    };
    explicit Heap(std::size_t limit_bytes = std::size_t(4) << 30) : m_limit(limit_bytes) {}
    ~Heap();
    Heap(const Heap&) = delete;
    Heap& operator=(const Heap&) = delete;

    void* allocate(std::size_t bytes) {
        bytes = (bytes + 15) & ~std::size_t(15);
        if (m_blocks.empty() || m_used + bytes > m_blocks[m_current].size)
            next_block(bytes);
        void* p = m_blocks[m_current].data + m_used;
        m_used += bytes;
        return p;
    }
    Node* new_node(std::uint32_t name, std::uint32_t arity) {
        auto* n = static_cast<Node*>(allocate(sizeof(Node) + sizeof(Term) * arity));
        n->name = name;
        n->arity = arity;
        n->ground = 0;
        n->spare = 0;
        return n;
    }
    // A list cell: its two terms, to be written.
    Term* new_cell() { return static_cast<Term*>(allocate(2 * sizeof(Term))); }
    // Points the compound `holder` to a new object of its own shape (name
    // and arity), without flags, and returns its arguments to be written.
    Term* new_like(Term& holder) {
        holder.flags = 0;
        if (holder.tag == Tag::cons) {
            Term* c = new_cell();
            holder.cell = c;
            return c;
        }
        Node* n = new_node(holder.node->name, holder.node->arity);
        holder.node = n;
        return n->args();
    }
    const QuoteText* new_text(std::string_view text);

    Mark mark() const { return {m_current, m_used}; }
    void reset(Mark mark);
    void clear() { reset({0, 0}); }
    std::size_t bytes_in_use() const;
    // The bytes of the blocks up to the current one: what the heap holds.
    std::size_t bytes_held() const { return m_held; }
    // The bytes of the blocks after the current one written since they were
    // last offered back to the system: spares kept for the heap to grow into.
    std::size_t bytes_kept_spare() const;
    // The limit and the error that going past it raises.
    void set_limit(std::size_t limit_bytes, int error) {
        m_limit = limit_bytes;
        m_limit_error = error;
    }
    // Set to 0 whenever the heap takes another block: the engine's cue to
    // look at its memory.
    void set_pressure_cue(std::uint64_t* cue) { m_cue = cue; }

    // For the collector (heap_collector.hpp): the blocks from `from` to the
    // top, in allocation order, each with the part in use. Once it has slid
    // the live nodes down, reset() moves the top down after them.
    struct Span {
        std::byte* block = nullptr;  // the block's first byte
        std::size_t begin = 0;       // the part in use: [begin, end)
        std::size_t end = 0;
        std::size_t size = 0;        // the block's size
    };
    std::vector<Span> spans_from(Mark from) const;

private:
    struct Block {
        std::byte* data = nullptr;
        std::size_t size = 0;
        bool dirty = false;  // written since its pages were last offered back
    };
    void next_block(std::size_t bytes);
    void release_spares();

    // How many of the last resets back into a lower block decide which spares
    // stay written: those the heap reached in any of them.
    static constexpr std::size_t reach_window = 4;
    static constexpr std::size_t spare_cap = std::size_t(32) << 20;

    std::vector<Block> m_blocks;
    std::size_t m_current = 0;
    std::size_t m_used = 0;
    std::size_t m_reach = 0;  // the highest block entered since the last reset into a lower one
    std::array<std::size_t, reach_window> m_reaches{};  // the reaches before it
    std::size_t m_reach_at = 0;  // where the next one goes in m_reaches
    std::size_t m_limit;
    std::size_t m_held = 0;  // sizes of blocks [0, m_current]
    std::uint64_t* m_cue = nullptr;
    int m_limit_error = base::error_stack_overflow;
};

// Large numbers of one heap's terms, at stable addresses. The store is cut
// back to a mark on backtracking; between, the collector frees the numbers
// that no live term holds (sweep) and their entries are used again. The limb
// blocks of the numbers dropped either way that nothing else holds are kept
// as spares (up to a few megabytes, not counted in bytes()) for the results
// of the numeric goals to be written over.
class BigStore {
public:
    const Num* add(Num value);
    // The number of entries, kept apart: a deque's size is several loads.
    std::size_t mark() const { return m_count; }
    void reset(std::size_t mark);

    // Collector: marks the number `n` (of any store) live in collection `epoch`.
    static void mark_live(const Num* n, std::uint32_t epoch) {
        reinterpret_cast<const Entry*>(n)->epoch = epoch;
    }
    // Frees every number not marked in `epoch`; returns the bytes still held.
    std::size_t sweep(std::uint32_t epoch);
    bool empty() const { return m_count == m_free.size(); }
    // The limb bytes the store holds, counted when numbers come and go.
    std::size_t bytes() const { return m_bytes; }
    // True once the store has grown by as much again as it held after the
    // last sweep (and by a couple of megabytes at least), and by a quarter of
    // `heap_bytes` more: a collection walks the live terms, so the numbers
    // made between two pay for it however large the heap is.
    bool wants_sweep(std::size_t heap_bytes = 0) const { return m_bytes > m_sweep_at + heap_bytes / 4; }
    void defer_sweep() { m_sweep_at = m_bytes + sweep_step; }
    NumSpares* spares() { return &m_spares; }

private:
    struct Entry {
        Num num;
        mutable std::uint32_t epoch = 0;
    };
    static constexpr std::size_t sweep_step = std::size_t(2) << 20;
    std::deque<Entry> m_items;
    std::size_t m_count = 0;  // m_items.size()
    std::vector<std::size_t> m_free;  // indexes of freed entries, ascending
    std::size_t m_bytes = 0;
    std::size_t m_sweep_at = sweep_step;
    NumSpares m_spares{std::size_t(2) << 20};
};

// Names (of verbs and name values) interned to ids for the run of a search.
class NameTable {
public:
    std::uint32_t intern(std::string_view text);
    std::string_view text(std::uint32_t id) const { return m_texts[id]; }

private:
    std::deque<std::string> m_texts;
    std::unordered_map<std::string_view, std::uint32_t> m_ids;
};

// The fresh name of a variable number: its decimal digits, least significant
// first (12 gives "21").
std::string fresh_name(std::uint64_t number);

}  // namespace inference
