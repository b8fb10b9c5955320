/*
 * Compares logos, specs and numbers by structure, in an equal and a stricter identical form.
 * Mutually recursive helpers serve both, handing the strength down so that nested logos are judged
 * like the outer one. A named logo is compared by its name alone; its definition is not looked up.
 */
#include "frontend/model.hpp"

namespace frontend {

namespace {

// The two strengths of logo comparison. They differ in two places only:
// equal takes -0 for 0 and compares indexes as sets; identical compares
// numbers by sign and digits and indexes item by item.
enum class Match { equal, identical };

bool logos_match(const Logo& a, const Logo& b, Match match);

// Relies on the normal form of digits, in which zero has one spelling.
bool is_zero(const Number& n) { return n.digits == "0"; }

bool logo_lists_match(LogoList a, LogoList b, Match match) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!logos_match(*a[i], *b[i], match))
            return false;
    return true;
}

bool specs_match(const Spec& a, const Spec& b, Match match) {
    if (a.kind != b.kind)
        return false;
    switch (a.kind) {
    case SpecKind::namespec: return a.text == b.text && logo_lists_match(a.logos, b.logos, match);
    case SpecKind::numberspec:
        // For -0 against 0 the first branch yields true and the second false.
        return match == Match::equal ? numbers_equal(a.number, b.number)
                                     : a.number.sign == b.number.sign && a.number.digits == b.number.digits;
    case SpecKind::quotespec: return a.text == b.text;
    case SpecKind::asciicodespec:
    case SpecKind::scancodespec: return a.code == b.code;
    // The remaining kinds carry no data, so having the same kind is enough.
    default: return true;
    }
}

bool specs_identical_in_order(SpecList a, SpecList b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!specs_match(a[i], b[i], Match::identical))
            return false;
    return true;
}

bool contains_equal(SpecList specs, const Spec& s) {
    for (const Spec& t : specs)
        if (specs_equal(s, t))
            return true;
    return false;
}

bool logos_match(const Logo& a, const Logo& b, Match match) {
    const Logo* x = &a;
    const Logo* y = &b;
    // Stars are stripped in pairs by a loop, so long chains need no recursion. "**!a" against
    // "*!a" ends with a star facing a named logo, and the kind test below rejects it.
    while (x->kind == LogoKind::star && y->kind == LogoKind::star) {
        x = x->element;
        y = y->element;
    }
    if (x->kind != y->kind)
        return false;
    if (x->kind == LogoKind::logo)
        return x->name == y->name;
    return match == Match::equal ? indexes_equal(x->specs, y->specs) : specs_identical_in_order(x->specs, y->specs);
}

}  // namespace

bool numbers_equal(const Number& a, const Number& b) {
    if (is_zero(a) && is_zero(b))
        return true;
    return a.sign == b.sign && a.digits == b.digits;
}

bool specs_equal(const Spec& a, const Spec& b) { return specs_match(a, b, Match::equal); }

// Both directions are needed: {a} against {a;b} passes the first loop, and only the second finds b
// missing. {a;a;b} and {b;a} are equal, as are two empty indexes.
bool indexes_equal(SpecList a, SpecList b) {
    for (const Spec& s : a)
        if (!contains_equal(b, s))
            return false;
    for (const Spec& s : b)
        if (!contains_equal(a, s))
            return false;
    return true;
}

bool logos_equal(const Logo& a, const Logo& b) { return logos_match(a, b, Match::equal); }

bool logos_identical(const Logo& a, const Logo& b) { return logos_match(a, b, Match::identical); }

}  // namespace frontend
