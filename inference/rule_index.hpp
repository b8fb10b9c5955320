#pragma once
// The rules of one topic by the first argument of their heads: for every kind
// of value a call's first argument can have, the list of the rules whose head
// may match it, in paragraph order. A rule is left out of a list only when
// head unification would surely fail at the top pair of the first arguments:
// rules without arguments and rules whose first head argument is a variable
// are in every list.
//
// Lists are stored one after another, each ended by `no_rule`, so the rule
// after the one at position p of a list is at p + 1. Atoms, small numbers,
// names with their arity, character and scan codes find their list through
// an open-addressing table; values with no list of their own share the list
// of the rules that match anything.

#include <cstdint>
#include <vector>

#include "inference/term.hpp"

namespace inference {

constexpr std::uint32_t no_rule = ~std::uint32_t(0);

class RuleIndex {
public:
    // Builds the lists from the first head arguments of a topic's rules (a
    // null entry: the rule has no arguments). Leaves the index off when the
    // lists would take far more room than the rules.
    void build(const std::vector<const Term*>& first_args);

    // Whether the index was built; when it is off, the rules are tried by a
    // walk over the paragraph.
    bool on() const { return m_on; }
    // Every rule, in order.
    const std::uint32_t* all() const { return m_entries.data(); }
    // The list for a call's dereferenced first argument (not a variable);
    // null for a value of no known kind.
    const std::uint32_t* find(const Term& a) const {
        switch (a.tag) {
        case Tag::nil: return m_entries.data() + m_nil;
        case Tag::cons: return m_entries.data() + m_cons;
        case Tag::big: return m_entries.data() + m_big;
        case Tag::quote: return m_entries.data() + m_quote;
        case Tag::atom: return keyed(Key::atom, a.u);
        case Tag::small: return keyed(a.u == 0 || a.sign == Sign::plus ? Key::plus : Key::minus, a.u);
        case Tag::name: return keyed(Key::name, name_key(a.node->name, a.node->arity));
        case Tag::ascii: return keyed(Key::ascii, a.code);
        case Tag::scan: return keyed(Key::scan, a.code);
        default: return nullptr;
        }
    }

private:
    enum class Key : std::uint32_t { none, atom, plus, minus, name, ascii, scan };
    struct Cell {
        std::uint64_t value = 0;
        Key key = Key::none;  // none: an empty cell
        std::uint32_t list = 0;
    };
    static std::uint64_t name_key(std::uint32_t name, std::uint32_t arity) {
        return (std::uint64_t(name) << 32) | arity;
    }
    static std::uint64_t hash(Key key, std::uint64_t value) {
        return (value ^ (std::uint64_t(key) << 56)) * 0x9E3779B97F4A7C15ULL;
    }
    const std::uint32_t* keyed(Key key, std::uint64_t value) const {
        if (!m_cells.empty()) {
            for (std::uint64_t i = hash(key, value) >> m_shift;; i = (i + 1) & m_mask) {
                const Cell& c = m_cells[i];
                if (c.key == key && c.value == value)
                    return m_entries.data() + c.list;
                if (c.key == Key::none)
                    break;
            }
        }
        return m_entries.data() + m_default;
    }
    static bool keyed_head(const Term& head, Key& key, std::uint64_t& value);

    std::vector<std::uint32_t> m_entries{no_rule};
    std::vector<Cell> m_cells;
    std::uint64_t m_mask = 0;
    unsigned m_shift = 0;
    std::uint32_t m_nil = 0;
    std::uint32_t m_cons = 0;
    std::uint32_t m_big = 0;
    std::uint32_t m_quote = 0;
    std::uint32_t m_default = 0;
    bool m_on = false;
};

}  // namespace inference
