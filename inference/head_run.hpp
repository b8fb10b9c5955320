#pragma once
// The head code run against a call's arguments (head_code.hpp has the
// instructions). Only claims.cpp includes it: it is compiled into the body of
// the call there.

#include "inference/engine.hpp"

namespace inference {

// The head code of a rule application at `base` against the call's
// arguments (`arg(k)` gives argument k). Read mode matches the call's
// compounds in place; a compound cell against an unbound variable is built
// in write mode until its `end` (slots met first are the application's new
// variables, which nothing else can hold; the others are put in as their
// values) and then bound to the variable. The variable is looked for on the
// way, and a walk of the whole term is left only for values below that may
// still hold it. With `fresh`, each of the head's slots is written at its
// first cell (bound, or made unbound) before anything reads it, so the
// application's slot clearing leaves them out.
template <typename ArgAt>
bool Engine::unify_rule_head(const HeadCode& hc, ArgAt arg, std::uint64_t base, bool fresh, bool check_top) {
    const HeadInstr* in = hc.code;
    HeadLevel* level = nullptr;  // the compounds open below the arguments
    HeadLevel* root = nullptr;   // the outermost compound in write mode
    Term built;                  // its term
    std::uint64_t target = 0;    // the call's variable it is bound to
    bool flat = true;            // no value below it that the check must walk
    auto open_level = [&]() {
        if (!level) {
            if (m_head_levels.size() <= hc.shape.depth)
                m_head_levels.resize(hc.shape.depth + 1);
            level = m_head_levels.data();
        }
        return ++level;
    };
    // A slot met first (cell `child` of instruction `in`) against the call's
    // value: in a fresh application a plain store, the head's one binding
    // without an occurs check (the new variable is in no term yet).
    auto first_slot = [&](const Term& c, const Term& pat, std::uint32_t child, bool check = true) {
        if (fresh && (!check || m_logos.compatible(c.logo, pat.logo))) {
            bind(base + pat.u, deref(c));
            return true;
        }
        if (!m_logos.compatible(c.logo, pat.logo))
            head_logos_differ(in, child, c, pat, base, fresh);
        return unify(c, Term::make_var(base + pat.u, pat.logo));
    };
    auto read_cell = [&](const Term& c, const Term& a, std::uint32_t kind, std::uint32_t child) {
        if (kind == flat_first)
            return first_slot(c, a, child);
        if (kind == flat_value)
            return unify(c, Term::make_var(base + a.u, a.logo));
        return unify(c, a);
    };
    // Write mode: the slot `a` into `dest`; false when it is `target`.
    // `vars`: whether a variable went in.
    auto write_cell = [&](Term& dest, const Term& a, std::uint32_t kind, bool& vars) {
        if (kind == flat_constant) {
            dest = a;
            return true;
        }
        if (kind == flat_first && fresh) {
            // The slot may hold the value of an application undone since
            // (or one that a `get` gave the number read from its renaming
            // table): the variable is new all the same.
            m_slots[base + a.u].tag = Tag::unbound;
            dest = Term::make_var(base + a.u, a.logo);
            vars = true;
            return true;
        }
        Term v = deref(Term::make_var(base + a.u, a.logo));
        dest = v;
        if (v.tag == Tag::var) {
            if (v.u == target)
                return false;
            vars = true;
        } else if (v.compound() && !v.ground()) {
            flat = false;
            vars = true;
        }
        return true;
    };
    auto build_flat = [&](const Term& pat, std::uint32_t kinds, Term* na, bool& vars) {
        if (pat.tag == Tag::cons) {
            const Term* pa = pat.cell;
            return write_cell(na[0], pa[0], kinds & 3, vars) && write_cell(na[1], pa[1], (kinds >> 2) & 3, vars);
        }
        const Term* pa = pat.node->args();
        for (std::uint32_t i = 0; i < pat.node->arity; ++i, kinds >>= 2)
            if (!write_cell(na[i], pa[i], kinds & 3, vars))
                return false;
        return true;
    };
    // Write mode from a compound cell against the unbound variable `x`.
    auto start_built = [&](const Term& pat, const Term& x) {
        built = pat;
        Term* out = m_heap.new_like(built);
        target = x.u;
        flat = true;
        return out;
    };
    auto bind_built = [&]() {
        if (flat) {
            bind(target, built);
            return true;
        }
        return bind_checked(target, built);
    };
    // Each instruction goes on to the next one's dispatch, read mode and
    // write mode each with one of their own (write mode meets only the cells
    // inside compounds). The switches have no default: every op is listed.
#define VORKEL_READ_NEXT() \
    do {                   \
        ++in;              \
        goto read;         \
    } while (0)
#define VORKEL_WRITE_NEXT() \
    do {                    \
        ++in;               \
        goto write;         \
    } while (0)
    Term c;
    bool check = true;
read:
    switch (in->op) {
    case HeadOp::arg_first: goto r_arg_first;
    case HeadOp::arg_value: goto r_arg_value;
    case HeadOp::arg_constant: goto r_arg_constant;
    case HeadOp::arg_atom: goto r_arg_atom;
    case HeadOp::arg_compound: goto r_arg_compound;
    case HeadOp::arg_flat: goto r_arg_flat;
    case HeadOp::arg_cell: goto r_arg_cell;
    case HeadOp::first: goto r_first;
    case HeadOp::value: goto r_value;
    case HeadOp::constant: goto r_constant;
    case HeadOp::atom: goto r_atom;
    case HeadOp::compound: goto r_compound;
    case HeadOp::flat: goto r_flat;
    case HeadOp::cell: goto r_cell;
    case HeadOp::end: goto r_end;
    case HeadOp::done: return true;
    }
    __builtin_unreachable();
write:
    switch (in->op) {
    case HeadOp::first: goto w_first;
    case HeadOp::value: goto w_value;
    case HeadOp::constant:
    case HeadOp::atom: goto w_constant;
    case HeadOp::compound: goto w_compound;
    case HeadOp::flat:
    case HeadOp::cell: goto w_flat;
    case HeadOp::end: goto w_end;
    default: __builtin_unreachable();
    }

r_arg_first:
    if (!first_slot(arg(in->index), in->term, 0, check_top))
        return false;
    VORKEL_READ_NEXT();
r_first:
    if (!first_slot(level->in[in->index], in->term, 0))
        return false;
    VORKEL_READ_NEXT();
r_arg_value:
    c = arg(in->index);
    check = check_top;
    goto r_value_of_c;
r_value:
    c = level->in[in->index];
    check = true;
r_value_of_c:
    if (!unify(c, Term::make_var(base + in->term.u, in->term.logo), check))
        return false;
    VORKEL_READ_NEXT();
r_arg_constant:
    c = arg(in->index);
    check = check_top;
    goto r_constant_of_c;
r_constant:
    c = level->in[in->index];
    check = true;
r_constant_of_c:
    if (!unify(c, in->term, check))
        return false;
    VORKEL_READ_NEXT();
r_arg_atom:
    c = arg(in->index);
    check = check_top;
    goto r_atom_of_c;
r_atom:
    c = level->in[in->index];
    check = true;
r_atom_of_c: {
    // unify() of a constant that equals only its own tag and number.
    const Term& pat = in->term;
    if (check && !m_logos.compatible(c.logo, pat.logo))
        logos_differ(c, pat);
    Term x = deref(c);
    if (x.tag == Tag::var)
        bind(x.u, pat);
    else if (x.tag != pat.tag || (x.u != pat.u && pat.tag == Tag::atom))
        return false;
    VORKEL_READ_NEXT();
}
r_arg_compound:
    c = arg(in->index);
    check = check_top;
    goto r_compound_of_c;
r_compound:
    c = level->in[in->index];
    check = true;
r_compound_of_c: {
    const Term& pat = in->term;
    if (check && !m_logos.compatible(c.logo, pat.logo))
        head_logos_differ(in, 0, c, pat, base, fresh);
    Term x = deref(c);
    if (x.tag == Tag::var) {
        root = open_level();
        *root = {nullptr, start_built(pat, x), &built, false};
        VORKEL_WRITE_NEXT();
    }
    if (!x.same_functor(pat))
        return false;
    open_level()->in = x.args();
    VORKEL_READ_NEXT();
}
r_arg_flat:
    c = arg(in->index);
    check = check_top;
    goto r_flat_of_c;
r_flat:
    c = level->in[in->index];
    check = true;
r_flat_of_c: {
    const Term& pat = in->term;
    if (check && !m_logos.compatible(c.logo, pat.logo))
        head_logos_differ(in, 0, c, pat, base, fresh);
    Term x = deref(c);
    if (x.tag == Tag::var) {
        Term* n = start_built(pat, x);
        bool vars = false;
        if (!build_flat(pat, in->kinds, n, vars))
            return false;
        if (!vars)
            set_ground(built, ground_facts(built));
        if (!bind_built())
            return false;
        VORKEL_READ_NEXT();
    }
    if (!x.same_functor(pat))
        return false;
    std::uint32_t kinds = in->kinds;
    const Node* pn = pat.node;
    const Term* xa = x.node->args();
    const Term* pa = pn->args();
    for (std::uint32_t i = 0, n = pn->arity; i < n; ++i, kinds >>= 2)
        if (!read_cell(xa[i], pa[i], kinds & 3, i))
            return false;
    VORKEL_READ_NEXT();
}
r_arg_cell:
    c = arg(in->index);
    check = check_top;
    goto r_cell_of_c;
r_cell:
    c = level->in[in->index];
    check = true;
r_cell_of_c: {
    const Term& pat = in->term;
    if (check && !m_logos.compatible(c.logo, pat.logo))
        head_logos_differ(in, 0, c, pat, base, fresh);
    Term x = deref(c);
    const std::uint32_t kinds = in->kinds;
    const Term* pa = pat.cell;
    if (x.tag == Tag::var) {
        Term* n = start_built(pat, x);
        bool vars = false;
        if (!write_cell(n[0], pa[0], kinds & 3, vars) || !write_cell(n[1], pa[1], (kinds >> 2) & 3, vars))
            return false;
        if (!vars)
            set_ground(built, ground_facts(built));
        if (!bind_built())
            return false;
        VORKEL_READ_NEXT();
    }
    if (x.tag != Tag::cons)
        return false;
    const Term* xa = x.cell;
    if (!read_cell(xa[0], pa[0], kinds & 3, 0) || !read_cell(xa[1], pa[1], (kinds >> 2) & 3, 1))
        return false;
    VORKEL_READ_NEXT();
}
r_end:
    --level;
    VORKEL_READ_NEXT();

    // Write mode: only the cells inside compounds.
w_first:
    if (!write_cell(level->out[in->index], in->term, flat_first, level->vars))
        return false;
    VORKEL_WRITE_NEXT();
w_value:
    if (!write_cell(level->out[in->index], in->term, flat_value, level->vars))
        return false;
    VORKEL_WRITE_NEXT();
w_constant:
    level->out[in->index] = in->term;
    VORKEL_WRITE_NEXT();
w_compound: {
    Term* dest = &level->out[in->index];
    *dest = in->term;
    *open_level() = {nullptr, m_heap.new_like(*dest), dest, false};
    VORKEL_WRITE_NEXT();
}
w_flat: {
    const Term& pat = in->term;
    Term* dest = &level->out[in->index];
    *dest = pat;
    Term* n = m_heap.new_like(*dest);
    bool vars = false;
    if (!build_flat(pat, in->kinds, n, vars))
        return false;
    if (vars)
        level->vars = true;
    else
        set_ground(*dest, ground_facts(*dest));
    VORKEL_WRITE_NEXT();
}
w_end: {
    HeadLevel& done = *level--;
    if (!done.vars)
        set_ground(*done.holder, ground_facts(*done.holder));
    if (&done != root) {
        level->vars = level->vars || done.vars;
        VORKEL_WRITE_NEXT();
    }
    root = nullptr;
    if (!bind_built())
        return false;
    VORKEL_READ_NEXT();
}
#undef VORKEL_READ_NEXT
#undef VORKEL_WRITE_NEXT
}

}  // namespace inference
