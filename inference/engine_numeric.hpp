#pragma once
// Numeric goals and number comparisons on small numbers, inline for the
// prover loop. Nearly every numeric goal a program runs compares or combines
// machine integers into a fresh variable; that case reads its operands
// straight from the goal and the binding table. The general path
// (goals_numeric.cpp) takes everything else with the same arithmetic.

#include <type_traits>

#include "inference/engine.hpp"

namespace inference {

namespace small_numbers {

inline Sign flip(Sign s) { return s == Sign::plus ? Sign::minus : Sign::plus; }

// The comparison of two small numbers; the zeros are equal whatever their
// signs, which matters only when the signs differ.
inline bool small_less(const Term& x, const Term& y) {
    if (x.sign != y.sign)
        return x.sign == Sign::minus && (x.u | y.u) != 0;
    return x.sign == Sign::plus ? x.u < y.u : y.u < x.u;
}

// Equal small numbers: the same magnitude and sign, or both zero.
inline bool small_equal(const Term& x, const Term& y) { return x.u == y.u && (x.u == 0 || x.sign == y.sign); }

// x + y, with y taken with the sign ys, into r's sign and magnitude as the
// digit-list rules sign it: like signs add (false when the magnitude would
// reach Num::small_limit); unlike signs subtract the minus operand from the
// plus one, minus unless the plus one is the larger (equal magnitudes give
// minus zero).
inline bool small_sum(const Term& x, Sign ys, const Term& y, Term& r) {
    if (x.sign == ys) {
        std::uint64_t sum = x.u + y.u;
        if (sum >= Num::small_limit)
            return false;
        r.sign = ys;
        r.u = sum;
        return true;
    }
    std::uint64_t p = x.sign == Sign::plus ? x.u : y.u;
    std::uint64_t m = x.sign == Sign::plus ? y.u : x.u;
    r.sign = p > m ? Sign::plus : Sign::minus;
    r.u = p > m ? p - m : m - p;
    return true;
}

// x * y into r's sign and magnitude; false when the magnitude would reach
// Num::small_limit.
inline bool small_product(const Term& x, const Term& y, Term& r) {
    std::uint64_t product;
    if (__builtin_mul_overflow(x.u, y.u, &product) || product >= Num::small_limit)
        return false;
    r.sign = x.sign == y.sign ? Sign::plus : Sign::minus;
    r.u = product;
    return true;
}

// The sum, difference or product of two small numbers into r (tag, sign and
// magnitude); false when the magnitude would reach Num::small_limit.
template <frontend::Opcode op>
inline bool small_result(const Term& x, const Term& y, Term& r) {
    r.tag = Tag::small;
    if constexpr (op == frontend::Opcode::mul)
        return small_product(x, y, r);
    else if constexpr (op == frontend::Opcode::sub)
        return small_sum(x, flip(y.sign), y, r);
    else
        return small_sum(x, y.sign, y, r);
}

inline bool small_result(frontend::Opcode op, const Term& x, const Term& y, Term& r) {
    switch (op) {
    case frontend::Opcode::add: return small_result<frontend::Opcode::add>(x, y, r);
    case frontend::Opcode::sub: return small_result<frontend::Opcode::sub>(x, y, r);
    default: return small_result<frontend::Opcode::mul>(x, y, r);
    }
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

}  // namespace small_numbers

// Small operands and a fresh result here; everything else (long numbers, a
// bound result, wrong arguments) in numeric_general.
inline bool Engine::numeric(const CGoal& g, std::uint64_t base) {
    using frontend::Opcode;
    using namespace small_numbers;
    const std::uint32_t number_logo = m_logos.number_logo();
    const Term* a = g.args;
    // add, sub or mul of two small operands into a fresh variable; false
    // when that is not the case.
    auto arithmetic = [&](auto op) {
        const Term* x = small_operand(m_slots, a[0], base);
        const Term* y = x ? small_operand(m_slots, a[1], base) : nullptr;
        Term r;
        if (!y || !small_result<decltype(op)::value>(*x, *y, r))
            return false;
        // The result: an unbound variable, through the chain of bindings.
        if (a[2].tag != Tag::slot)
            return false;
        std::uint64_t v = base + a[2].u;
        for (;;) {
            const Term& s = m_slots[v];
            if (s.tag == Tag::unbound)
                break;
            if (s.tag != Tag::var)
                return false;
            v = s.u;
        }
        r.logo = number_logo;
        bind(v, r);
        return true;
    };
    // The count and the logos of the arguments are settled when the goal is
    // compiled; the general path reports them when they are wrong.
    if (!g.number_args)
        return numeric_general(g, base);
    switch (g.opcode) {
    case Opcode::lt: {
        const Term* x = small_operand(m_slots, a[0], base);
        const Term* y = x ? small_operand(m_slots, a[1], base) : nullptr;
        if (y)
            return small_less(*x, *y);
        break;
    }
    case Opcode::add:
        if (arithmetic(std::integral_constant<Opcode, Opcode::add>{}))
            return true;
        break;
    case Opcode::sub:
        if (arithmetic(std::integral_constant<Opcode, Opcode::sub>{}))
            return true;
        break;
    case Opcode::mul:
        if (arithmetic(std::integral_constant<Opcode, Opcode::mul>{}))
            return true;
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
