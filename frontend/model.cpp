#include "frontend/model.hpp"

namespace frontend {

namespace {
bool is_zero(const Number& n) { return n.digits == "0"; }

bool logo_lists_equal(LogoList a, LogoList b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!logos_equal(*a[i], *b[i]))
            return false;
    return true;
}

bool logo_lists_identical(LogoList a, LogoList b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!logos_identical(*a[i], *b[i]))
            return false;
    return true;
}

bool specs_identical(const Spec& a, const Spec& b) {
    if (a.kind != b.kind)
        return false;
    switch (a.kind) {
    case SpecKind::namespec: return a.text == b.text && logo_lists_identical(a.logos, b.logos);
    case SpecKind::numberspec: return a.number.sign == b.number.sign && a.number.digits == b.number.digits;
    case SpecKind::quotespec: return a.text == b.text;
    case SpecKind::asciicodespec:
    case SpecKind::scancodespec: return a.code == b.code;
    default: return true;
    }
}

bool contains_equal(SpecList specs, const Spec& s) {
    for (const Spec& t : specs)
        if (specs_equal(s, t))
            return true;
    return false;
}
}  // namespace

bool numbers_equal(const Number& a, const Number& b) {
    if (is_zero(a) && is_zero(b))
        return true;
    return a.sign == b.sign && a.digits == b.digits;
}

bool specs_equal(const Spec& a, const Spec& b) {
    if (a.kind != b.kind)
        return false;
    switch (a.kind) {
    case SpecKind::namespec: return a.text == b.text && logo_lists_equal(a.logos, b.logos);
    case SpecKind::numberspec: return numbers_equal(a.number, b.number);
    case SpecKind::quotespec: return a.text == b.text;
    case SpecKind::asciicodespec:
    case SpecKind::scancodespec: return a.code == b.code;
    default: return true;
    }
}

bool indexes_equal(SpecList a, SpecList b) {
    for (const Spec& s : a)
        if (!contains_equal(b, s))
            return false;
    for (const Spec& s : b)
        if (!contains_equal(a, s))
            return false;
    return true;
}

bool logos_equal(const Logo& a, const Logo& b) {
    const Logo* x = &a;
    const Logo* y = &b;
    while (x->kind == LogoKind::star && y->kind == LogoKind::star) {
        x = x->element;
        y = y->element;
    }
    if (x->kind != y->kind)
        return false;
    if (x->kind == LogoKind::logo)
        return x->name == y->name;
    return indexes_equal(x->specs, y->specs);
}

bool logos_identical(const Logo& a, const Logo& b) {
    const Logo* x = &a;
    const Logo* y = &b;
    while (x->kind == LogoKind::star && y->kind == LogoKind::star) {
        x = x->element;
        y = y->element;
    }
    if (x->kind != y->kind)
        return false;
    if (x->kind == LogoKind::logo)
        return x->name == y->name;
    if (x->specs.size() != y->specs.size())
        return false;
    for (std::size_t i = 0; i < x->specs.size(); ++i)
        if (!specs_identical(x->specs[i], y->specs[i]))
            return false;
    return true;
}

}  // namespace frontend
