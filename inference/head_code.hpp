#pragma once
// Rule heads compiled into instructions over the call's argument registers.
//
// A head argument is read depth first and left to right, the order of the
// template walk it replaces, so the pairs meet in the same order and a logo
// that differs is reported where the walk would have reported it. Each
// instruction stands for one cell of the head: a slot met first or again, a
// constant (or a compound without slots), or a compound whose arguments
// follow it up to its `end`.
//
// A compound runs in read mode when the call's value there is a compound of
// the same name and arity (its arguments are then matched one by one), and in
// write mode when it is an unbound variable: the head's term is built cell by
// cell, checked for that variable on the way, and bound to it at the `end`.
// Below a compound in write mode every cell is in write mode too, so the mode
// is decided once per compound cell.

#include <cstdint>
#include <vector>

#include "inference/term.hpp"

namespace inference {

enum class HeadOp : std::uint8_t {
    // The head's arguments, matched against the call's argument registers.
    // Their logo checks are left out for a call whose argument logos are
    // compatible with those of every head of the topic (CGoal::head_logos).
    arg_first, arg_value, arg_constant, arg_atom, arg_compound, arg_flat, arg_cell,
    // The cells inside a compound.
    first,     // a slot met for the first time (the application's new variable)
    value,     // a slot met again
    constant,  // a value without slots: a constant or a ground compound
    atom,      // a constant equal only to itself: an atom or the empty list
    compound,  // a compound with slots; its arguments follow, then `end`
    flat,      // a name of at most 16 arguments that are slots and values
               // without slots: one instruction
    cell,      // a list cell of the same kind (a list cell of variables)
    end,       // the end of a compound's arguments
    done,      // after the last argument
};
constexpr int head_ops = static_cast<int>(HeadOp::done) + 1;

// The kind of each argument of a `flat` compound or a `cell`, two bits each from the
// lowest: first, value or constant as below.
enum FlatKind : std::uint32_t { flat_first = 0, flat_value = 1, flat_constant = 2 };
constexpr std::uint32_t max_flat_arity = 16;

struct HeadInstr {
    HeadOp op = HeadOp::end;
    std::uint32_t index = 0;  // the cell's position: in the call's arguments, or in the compound above
    std::uint32_t kinds = 0;  // flat, cell: the kinds of its arguments
    Term term;                // the head's template for the cell (slot, constant, compound)
};

struct HeadShape {
    std::uint32_t depth = 0;  // the deepest nesting of compounds with slots
    std::uint32_t slots = 0;  // the slots the head writes: 0 .. slots - 1, each at its first cell
    bool distinct = false;    // the arguments are distinct variables: argument k is slot k
};

struct HeadCode {
    const HeadInstr* code = nullptr;  // followed by a `done`
    std::uint32_t count = 0;          // the instructions before it
    HeadShape shape;
};

// One compound of the head being run: matched against the call's value
// (read mode) or built (write mode).
struct HeadLevel {
    const Term* in = nullptr;  // read: the arguments of the call's compound
    Term* out = nullptr;       // write: the arguments of the compound being built
    Term* holder = nullptr;    // write: the term that holds it
    bool vars = false;         // write: `out` holds a variable, at any depth
};

// Appends the instructions of the head arguments `head[0..nargs)` to `out`.
HeadShape compile_head(const Term* head, std::uint32_t nargs, std::vector<HeadInstr>& out);

// Calls f(slot) for every slot met first by the instructions [from, to).
template <typename F>
void for_each_first_slot(const HeadInstr* from, const HeadInstr* to, F&& f) {
    for (const HeadInstr* in = from; in != to; ++in) {
        if (in->op == HeadOp::arg_first || in->op == HeadOp::first) {
            f(in->term.u);
        } else if (in->op == HeadOp::arg_flat || in->op == HeadOp::flat || in->op == HeadOp::arg_cell ||
                   in->op == HeadOp::cell) {
            std::uint32_t kinds = in->kinds;
            const Term* args = in->term.args();
            for (std::uint32_t i = 0, n = in->term.arity(); i < n; ++i, kinds >>= 2)
                if ((kinds & 3) == flat_first)
                    f(args[i].u);
        }
    }
}

}  // namespace inference
