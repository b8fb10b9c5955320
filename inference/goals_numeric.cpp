// The numeric goals: add, sub, mul, div, lt and neg on signed numbers. Small
// magnitudes are computed on machine integers with the signs the digit-list
// rules give (minus zero included); anything larger goes through Num.

#include "frontend/arena.hpp"
#include "inference/engine.hpp"
#include "platform/error.hpp"
#include "presentation/trace_writer.hpp"

namespace inference {

namespace {

bool is_number(const Term& t) { return t.tag == Tag::small || t.tag == Tag::big; }

Num to_num(const Term& t) {
    if (t.tag == Tag::small)
        return Num::from_small(t.sign, t.u);
    return *t.big;
}

Sign flip(Sign s) { return s == Sign::plus ? Sign::minus : Sign::plus; }

struct Small {
    Sign sign;
    std::uint64_t mag;
};

// The difference of two magnitudes as the nines'-complement rule signs it:
// plus when a > b, minus otherwise (equal magnitudes give minus zero).
Small subtract_magnitudes(std::uint64_t a, std::uint64_t b) {
    if (a > b)
        return {Sign::plus, a - b};
    return {Sign::minus, b - a};
}

Small add_small(Sign s1, std::uint64_t a, Sign s2, std::uint64_t b) {
    if (s1 == s2)
        return {s1, a + b};
    return s1 == Sign::plus ? subtract_magnitudes(a, b) : subtract_magnitudes(b, a);
}

// The comparison of two small numbers; the zeros are equal whatever their signs.
bool small_less(const Term& x, const Term& y) {
    if (x.u == 0 && y.u == 0)
        return false;
    if (x.sign != y.sign)
        return x.sign == Sign::minus;
    return x.sign == Sign::plus ? x.u < y.u : y.u < x.u;
}

// The sum, difference or product of two small numbers into r (tag, sign and
// magnitude); false when the magnitude would reach Num::small_limit.
bool small_result(frontend::Opcode op, const Term& x, const Term& y, Term& r) {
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

// The term a numeric operand stands for when that is a small number: the
// template's own constant or a value in the binding table; null otherwise.
const Term* small_operand(const SlotTable& slots, const Term& pattern, std::uint64_t base) {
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
std::uint64_t unbound_result(const SlotTable& slots, const Term& pattern, std::uint64_t base) {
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

}  // namespace

Term Engine::number_term(Num value) {
    Term t;
    if (value.fits_small()) {
        t.tag = Tag::small;
        t.sign = value.sign();
        t.u = value.small_magnitude();
    } else {
        t.tag = Tag::big;
        t.big = m_bigs.add(std::move(value));
    }
    t.logo = m_logos.number_logo();
    return t;
}

[[noreturn]] void Engine::invalid_numeric(const CGoal& g, std::uint64_t base) {
    Arena arena;
    const frontend::Goal& source = *g.source;
    if (g.opcode == frontend::Opcode::sub) {
        frontend::Goal renamed = source;
        renamed.objects = source_objects(source.objects, *g.vars, base, false, arena);
        std::string line = "[xeq_sub] invalid arguments: ";
        presentation::write_goal(line, renamed);
        write_line(line);
    } else {
        static const char* const names[] = {"add", "sub", "mul", "div", "lt", "neg", "key"};
        write_line(std::string("!!! [xeq_") + names[static_cast<int>(g.opcode)] + "] invalid arguments!");
        write_line("!!! OBJECTL=" + generic_objects(source_objects(source.objects, *g.vars, base, false, arena)));
    }
    platform::raise(platform::error_abandoned);
}

// Nearly every numeric goal a program runs compares or combines small
// numbers into a fresh variable: that case reads its operands straight from
// the goal and the binding table. Everything else (long numbers, a bound
// result, wrong arguments) takes the general path, which the quick one must
// agree with. The quick case is compiled into one body (flatten); the
// general one stays out of line.
[[gnu::flatten]] bool Engine::numeric(const CGoal& g, std::uint64_t base) {
    using frontend::Opcode;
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

[[gnu::noinline]] bool Engine::numeric_general(const CGoal& g, std::uint64_t base) {
    using frontend::Opcode;
    if (g.opcode == Opcode::key)
        return key(g, base);
    static const std::uint32_t counts[] = {3, 3, 3, 4, 2, 2};
    std::uint32_t expected = counts[static_cast<int>(g.opcode)];
    if (g.nargs != expected)
        invalid_numeric(g, base);
    // The objects with their bindings applied; deref keeps the logo of the
    // object, and unifying a dereferenced object is unifying the object.
    Term values[4];
    for (std::uint32_t i = 0; i < g.nargs; ++i)
        values[i] = deref(inst(g.args[i], base));
    const Term* objects = values;
    const std::uint32_t number_logo = m_logos.number_logo();
    auto number_object = [&](int i) { return values[i].logo == number_logo && is_number(values[i]); };
    const Term& x = values[0];
    const Term& y = values[1];
    switch (g.opcode) {
    case Opcode::neg:
        if (!number_object(0) || objects[1].logo != objects[0].logo)
            invalid_numeric(g, base);
        {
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
        if (x.tag != Tag::small || y.tag != Tag::small || !small_result(g.opcode, x, y, r)) {
            Num a = to_num(x);
            Num b = to_num(y);
            r = number_term(g.opcode == Opcode::add   ? add(a, b)
                            : g.opcode == Opcode::sub ? subtract(a, b)
                                                      : multiply(a, b, m_break));
        }
        if (!unify(objects[2], r, false))
            return false;
        break;
    }
    case Opcode::div: {
        if (!number_object(0) || !number_object(1) || objects[2].logo != number_logo ||
            objects[3].logo != number_logo)
            invalid_numeric(g, base);
        bool zero = y.tag == Tag::small && y.u == 0;
        if (zero) {
            write_line("Attempt to divide by zero!");
            return false;
        }
        Term q;
        Term r;
        if (x.tag == Tag::small && y.tag == Tag::small) {
            q.tag = r.tag = Tag::small;
            q.sign = x.sign == y.sign ? Sign::plus : Sign::minus;
            q.u = x.u / y.u;
            r.sign = x.sign;
            r.u = x.u % y.u;
            q.logo = r.logo = number_logo;
        } else {
            Division d = divide(to_num(x), to_num(y), m_break);
            q = number_term(std::move(d.quotient));
            r = number_term(std::move(d.remainder));
        }
        if (!unify(objects[2], q, false) || !unify(objects[3], r, false))
            return false;
        break;
    }
    case Opcode::key:
        break;
    }
    return true;
}

}  // namespace inference
