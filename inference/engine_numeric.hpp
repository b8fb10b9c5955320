#pragma once
// Numeric goals and number comparisons on small numbers, inline for the
// prover loop. Nearly every numeric goal a program runs compares or combines
// machine integers into a fresh variable; that case reads its operands
// straight from the goal and the binding table. The general path
// (goals_numeric.cpp) takes everything else with the same arithmetic.

#include "inference/engine.hpp"

namespace inference {

namespace small_numbers {

inline Sign flip(Sign s) { return s == Sign::plus ? Sign::minus : Sign::plus; }

struct Small {
    Sign sign;
    std::uint64_t mag;
};

// The difference of two magnitudes as the nines'-complement rule signs it:
// plus when a > b, minus otherwise (equal magnitudes give minus zero).
inline Small subtract_magnitudes(std::uint64_t a, std::uint64_t b) {
    if (a > b)
        return {Sign::plus, a - b};
    return {Sign::minus, b - a};
}

inline Small add_small(Sign s1, std::uint64_t a, Sign s2, std::uint64_t b) {
    if (s1 == s2)
        return {s1, a + b};
    return s1 == Sign::plus ? subtract_magnitudes(a, b) : subtract_magnitudes(b, a);
}

// The comparison of two small numbers; the zeros are equal whatever their signs.
inline bool small_less(const Term& x, const Term& y) {
    if (x.u == 0 && y.u == 0)
        return false;
    if (x.sign != y.sign)
        return x.sign == Sign::minus;
    return x.sign == Sign::plus ? x.u < y.u : y.u < x.u;
}

// Equal small numbers: the same magnitude and sign, or both zero.
inline bool small_equal(const Term& x, const Term& y) { return x.u == y.u && (x.u == 0 || x.sign == y.sign); }

// The sum, difference or product of two small numbers into r (tag, sign and
// magnitude); false when the magnitude would reach Num::small_limit.
inline bool small_result(frontend::Opcode op, const Term& x, const Term& y, Term& r) {
    if (op == frontend::Opcode::mul) {
        if (x.u != 0 && y.u > (Num::small_limit - 1) / x.u)
            return false;
        r.tag = Tag::small;
        r.sign = x.sign == y.sign ? Sign::plus : Sign::minus;
        r.u = x.u * y.u;
        return true;
    }
    Sign ys = op == frontend::Opcode::sub ? flip(y.sign) : y.sign;
    Small s = add_small(x.sign, x.u, ys, y.u);
    if (s.mag >= Num::small_limit)
        return false;
    r.tag = Tag::small;
    r.sign = s.sign;
    r.u = s.mag;
    return true;
}

// The term an operand stands for when that is a small number: the
// template's own constant or a value in the binding table; null otherwise.
inline const Term* small_operand(const SlotTable& slots, const Term& pattern, std::uint64_t base) {
    if (pattern.tag == Tag::small)
        return &pattern;
    if (pattern.tag != Tag::slot)
        return nullptr;
    std::uint64_t v = base + pattern.u;
    for (;;) {
        const Term& s = slots[v];
        if (s.tag == Tag::small)
            return &s;
        if (s.tag != Tag::var)
            return nullptr;
        v = s.u;
    }
}

constexpr std::uint64_t no_variable = ~std::uint64_t(0);

// The unbound variable a result argument stands for, or no_variable.
inline std::uint64_t unbound_result(const SlotTable& slots, const Term& pattern, std::uint64_t base) {
    if (pattern.tag != Tag::slot)
        return no_variable;
    std::uint64_t v = base + pattern.u;
    for (;;) {
        const Term& s = slots[v];
        if (s.tag == Tag::unbound)
            return v;
        if (s.tag != Tag::var)
            return no_variable;
        v = s.u;
    }
}

}  // namespace small_numbers

// Small operands and a fresh result here; everything else (long numbers, a
// bound result, wrong arguments) in numeric_general.
inline bool Engine::numeric(const CGoal& g, std::uint64_t base) {
    using frontend::Opcode;
    using namespace small_numbers;
    const std::uint32_t number_logo = m_logos.number_logo();
    const Term* a = g.args;
    switch (g.opcode) {
    case Opcode::lt:
        if (g.nargs == 2 && a[0].logo == number_logo && a[1].logo == number_logo) {
            const Term* x = small_operand(m_slots, a[0], base);
            const Term* y = small_operand(m_slots, a[1], base);
            if (x && y)
                return small_less(*x, *y);
        }
        break;
    case Opcode::add:
    case Opcode::sub:
    case Opcode::mul:
        if (g.nargs == 3 && a[0].logo == number_logo && a[1].logo == number_logo && a[2].logo == number_logo) {
            const Term* x = small_operand(m_slots, a[0], base);
            const Term* y = small_operand(m_slots, a[1], base);
            Term r;
            if (x && y && small_result(g.opcode, *x, *y, r)) {
                std::uint64_t v = unbound_result(m_slots, a[2], base);
                if (v != no_variable) {
                    r.logo = number_logo;
                    bind(v, r);
                    return true;
                }
            }
        }
        break;
    default:
        break;
    }
    return numeric_general(g, base);
}


// Strict equality of two objects; two small numbers are compared here.
inline bool Engine::strictly_equal_objects(const CGoal& g, std::uint64_t base) {
    const Term* a = g.args;
    const Term* x = small_numbers::small_operand(m_slots, a[0], base);
    const Term* y = x ? small_numbers::small_operand(m_slots, a[1], base) : nullptr;
    if (y)
        return m_logos.compatible(a[0].logo, a[1].logo) && small_numbers::small_equal(*x, *y);
    return strictly_equal(inst(a[0], base), inst(a[1], base));
}

}  // namespace inference
