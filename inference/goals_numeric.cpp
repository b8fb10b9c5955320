// The numeric goals: add, sub, mul, div, lt and neg on signed numbers. Small
// magnitudes are computed on machine integers with the signs the digit-list
// rules give (minus zero included); anything larger goes through Num.

#include "base/error.hpp"
#include "frontend/arena.hpp"
#include "inference/engine.hpp"
#include "inference/engine_numeric.hpp"
#include "printers/trace_writer.hpp"

namespace inference {

using namespace small_numbers;

namespace {

bool is_number(const Term& t) { return t.tag == Tag::small || t.tag == Tag::big; }

// Callers must have passed the term through is_number first: anything that is not small is read
// through its big pointer. A big number is returned as a copy, so the stored one stays as it is.
Num to_num(const Term& t) {
    if (t.tag == Tag::small)
        return Num::from_small(t.sign, t.u);
    return *t.big;
}

}  // namespace

// Picks the representation by size, so a result of long arithmetic that has shrunk enough becomes
// a small term again. A larger one is handed to m_bigs, and the term only points at it.
Term Engine::number_term(Num value) {
    Term t;
    if (value.fits_small()) {
        t.tag = Tag::small;
        t.sign = value.sign();
        t.u = value.small_magnitude();
    } else {
        t.tag = Tag::big;
        t.big = m_bigs.add(std::move(value));
        // Numbers long enough to fill memory between two collections
        // bring the next one forward.
        if (m_bigs.wants_sweep(m_heap.bytes_held()) || m_limits.collect_every_number)
            m_next_collect = m_collect_at = m_counter;
    }
    t.logo = m_logos.number_logo();
    return t;
}

// Writes the goal with its current bindings and then raises, so callers need no return after it. A
// wrong sub is written as a whole goal; the others give their name and the object list.
[[noreturn]] void Engine::invalid_numeric(const CGoal& g, std::uint64_t base) {
    Arena arena;
    const frontend::Goal& source = *g.source;
    if (g.opcode == frontend::Opcode::sub) {
        frontend::Goal renamed = source;
        renamed.objects = source_objects(source.objects, *g.vars, base, false, arena);
        std::string line = "[xeq_sub] invalid arguments: ";
        printers::write_goal(line, renamed);
        write_line(line);
    } else {
        // Indexed by the opcode's value, so the order here must follow the Opcode enumeration.
        static const char* const names[] = {"add", "sub", "mul", "div", "lt", "neg", "key"};
        write_line(std::string("!!! [xeq_") + names[static_cast<int>(g.opcode)] + "] invalid arguments!");
        write_line("!!! OBJECTL=" + generic_objects(source_objects(source.objects, *g.vars, base, false, arena)));
    }
    base::raise(base::error_abandoned);
}

// The numeric goals that the quick path (engine_numeric.hpp) leaves.
bool Engine::numeric_general(const CGoal& g, std::uint64_t base) {
    using frontend::Opcode;
    // Must come before the table below, which has no entry for key; key checks its own arguments.
    if (g.opcode == Opcode::key)
        return key(g, base);
    static const std::uint32_t counts[] = {3, 3, 3, 4, 2, 2};
    std::uint32_t expected = counts[static_cast<int>(g.opcode)];
    // Also keeps the loop below within the four elements of values.
    if (g.nargs != expected)
        invalid_numeric(g, base);
    // The objects with their bindings applied; deref keeps the logo of the
    // object, and unifying a dereferenced object is unifying the object.
    Term values[4];
    for (std::uint32_t i = 0; i < g.nargs; ++i)
        values[i] = deref(inst(g.args[i], base));
    const Term* objects = values;
    const std::uint32_t number_logo = m_logos.number_logo();
    // An unbound variable fails this test even when its logo is right, so operands must already be
    // bound to numbers.
    auto number_object = [&](int i) { return values[i].logo == number_logo && is_number(values[i]); };
    const Term& x = values[0];
    const Term& y = values[1];
    switch (g.opcode) {
    case Opcode::neg:
        if (!number_object(0) || objects[1].logo != objects[0].logo)
            invalid_numeric(g, base);
        {
            // Copying x keeps its logo and magnitude, so a small number only changes sign: 5 gives
            // -5, and plus zero gives minus zero.
            Term r = x;
            r.sign = flip(x.sign);
            if (x.tag == Tag::big)
                r = number_term(negate(*x.big));
            if (!unify(objects[1], r, false))
                return false;
        }
        break;
    case Opcode::lt: {
        if (!number_object(0) || !number_object(1))
            invalid_numeric(g, base);
        bool result = x.tag == Tag::small && y.tag == Tag::small ? small_less(x, y) : less(to_num(x), to_num(y));
        if (!result)
            return false;
        break;
    }
    case Opcode::add:
    case Opcode::sub:
    case Opcode::mul: {
        if (!number_object(0) || !number_object(1) || objects[2].logo != number_logo)
            invalid_numeric(g, base);
        Term r;
        r.logo = number_logo;
        // small_result may have written part of r before it returns false; the long path replaces
        // r as a whole. For 3 - 5 it subtracts the larger magnitude from the other's side and
        // gives minus, 2, with no Num made.
        if (x.tag != Tag::small || y.tag != Tag::small || !small_result(g.opcode, x, y, r)) {
            Num a = to_num(x);
            Num b = to_num(y);
            NumSpares* spares = m_bigs.spares();
            r = number_term(g.opcode == Opcode::add   ? add(a, b, spares)
                            : g.opcode == Opcode::sub ? subtract(a, b, spares)
                                                      : multiply(a, b, m_break, spares));
        }
        if (!unify(objects[2], r, false))
            return false;
        break;
    }
    case Opcode::div: {
        if (!number_object(0) || !number_object(1) || objects[2].logo != number_logo ||
            objects[3].logo != number_logo)
            invalid_numeric(g, base);
        // Testing the magnitude alone catches zero of either sign. The goal then fails with a
        // message instead of raising an error.
        bool zero = y.tag == Tag::small && y.u == 0;
        if (zero) {
            write_line("Attempt to divide by zero!");
            return false;
        }
        Term q;
        Term r;
        if (x.tag == Tag::small && y.tag == Tag::small) {
            q.tag = r.tag = Tag::small;
            // Division truncates toward zero and the remainder takes the dividend's sign: -7 by 2
            // gives quotient -3 and remainder -1. A quotient of zero can carry a minus, as in -1
            // by 2.
            q.sign = x.sign == y.sign ? Sign::plus : Sign::minus;
            q.u = x.u / y.u;
            r.sign = x.sign;
            r.u = x.u % y.u;
            q.logo = r.logo = number_logo;
        } else {
            Division d = divide(to_num(x), to_num(y), m_break, m_bigs.spares());
            q = number_term(std::move(d.quotient));
            r = number_term(std::move(d.remainder));
        }
        // Either result may already be bound, in which case the goal succeeds only if the computed
        // number matches it.
        if (!unify(objects[2], q, false) || !unify(objects[3], r, false))
            return false;
        break;
    }
    case Opcode::key:
        break;
    }
    // Unlike put and get, this path leaves m_index alone when it succeeds.
    return true;
}

}  // namespace inference
