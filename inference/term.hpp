#pragma once
// Runtime terms of the engine. A Term is a 16-byte tagged value: variables are
// their numbers (the counter value that named them), atoms, small numbers,
// character and scan codes and the empty list are held inline; names with
// arguments, list cells, strings and large numbers point to immutable nodes.
//
// A Term standing in an argument position also carries the logo id of its
// object, so that the logo checks of unification are integer compares.
//
// Nodes live in a Heap: a bump allocator whose top is saved in every choice
// point and reset on backtracking, so the terms of an abandoned alternative go
// at once, without walking them. Compiled rules keep their templates in a heap
// of their own that lives as long as the compiled program.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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
    cons,     // node: args()[0] head, args()[1] tail
    slot,     // templates only: u = slot number, code = 1 at its first occurrence
};

struct Node;
struct QuoteText;

struct Term {
    Tag tag = Tag::unbound;
    std::uint8_t code = 0;
    Sign sign = Sign::plus;
    std::uint8_t flags = 0;  // known_ground, or nothing
    std::uint32_t logo = 0;
    union {
        std::uint64_t u = 0;
        const Node* node;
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
    // node's own `ground` is the structural fact (no variable at all).
    static constexpr std::uint8_t known_ground = 1;
    // No unbound variable below, under the current bindings (a variable
    // itself is never ground).
    bool ground() const;
};
static_assert(sizeof(Term) == 16);

// A name with arguments or a list cell. The arguments follow the header.
struct alignas(16) Node {
    std::uint32_t name = 0;   // name id (cons: unused)
    std::uint32_t arity = 0;  // 2 for a cons
    std::uint32_t ground = 0; // 1: no variable anywhere below
    std::uint32_t spare = 0;
    Term* args() { return reinterpret_cast<Term*>(this + 1); }
    const Term* args() const { return reinterpret_cast<const Term*>(this + 1); }
};
static_assert(sizeof(Node) == 16);

inline bool Term::ground() const {
    return tag != Tag::var && tag != Tag::slot && (!compound() || (flags & known_ground) || node->ground);
}

// The ground facts of a node whose arguments are all made: `ground` when no
// argument holds a variable, `known` when none holds an unbound one.
struct GroundFacts {
    bool ground = true;
    bool known = true;
};

inline GroundFacts ground_facts(const Node* n) {
    GroundFacts g;
    for (std::uint32_t i = 0; i < n->arity; ++i) {
        const Term& a = n->args()[i];
        if (a.tag == Tag::var || a.tag == Tag::slot)
            return {false, false};
        if (a.compound() && !a.node->ground) {
            g.ground = false;
            if (!(a.flags & Term::known_ground))
                g.known = false;
        }
    }
    return g;
}

// Marks a new node ground, or the term that holds it as known to be ground.
inline void set_ground(Node* n, Term& holder, GroundFacts g) {
    if (g.ground)
        n->ground = 1;
    else if (g.known)
        holder.flags |= Term::known_ground;
}

struct QuoteText {
    std::uint64_t size = 0;
    const char* data() const { return reinterpret_cast<const char*>(this + 1); }
    std::string_view view() const { return {data(), size}; }
};

// Bump allocator with marks. Blocks are never moved, so nodes keep their
// addresses; reset() drops everything allocated after a mark.
class Heap {
public:
    struct Mark {
        std::size_t block = 0;
        std::size_t used = 0;
    };
    explicit Heap(std::size_t limit_bytes = std::size_t(4) << 30) : m_limit(limit_bytes) {}
    Heap(const Heap&) = delete;
    Heap& operator=(const Heap&) = delete;

    void* allocate(std::size_t bytes) {
        bytes = (bytes + 15) & ~std::size_t(15);
        if (m_blocks.empty() || m_used + bytes > m_blocks[m_current].size)
            next_block(bytes);
        void* p = m_blocks[m_current].data.get() + m_used;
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
    const QuoteText* new_text(std::string_view text);

    Mark mark() const { return {m_current, m_used}; }
    void reset(Mark mark);
    void clear() { reset({0, 0}); }
    std::size_t bytes_in_use() const;

private:
    struct Block {
        std::unique_ptr<std::byte[]> data;
        std::size_t size = 0;
    };
    void next_block(std::size_t bytes);

    std::vector<Block> m_blocks;
    std::size_t m_current = 0;
    std::size_t m_used = 0;
    std::size_t m_limit;
    std::size_t m_reserved = 0;
};

// Large numbers of one heap's terms: kept in a deque (stable addresses) that is
// cut back to a mark on backtracking.
class BigStore {
public:
    const Num* add(Num value) {
        m_items.push_back(std::move(value));
        return &m_items.back();
    }
    std::size_t mark() const { return m_items.size(); }
    void reset(std::size_t mark) {
        while (m_items.size() > mark)
            m_items.pop_back();
    }

private:
    std::deque<Num> m_items;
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
