// Unification, strict equality, the occurs check and the copying of terms,
// all with explicit work stacks. Both sides are dereferenced as they are met,
// which gives the same result as substituting them first: a bound variable is
// never bound again until backtracking undoes it.

#include <cstring>

#include "base/error.hpp"
#include "inference/engine.hpp"
#include "inference/engine_numeric.hpp"

namespace inference {

// Where a variable argument leads: the unbound variable at the end of its
// chain, or the value and the variable whose slot holds it.
struct Engine::Reached {
    const Term* value;        // null: unbound
    std::uint64_t variable;   // the unbound variable, or the value's holder
};

Engine::Reached Engine::reach(std::uint64_t v) const {
    for (;;) {
        const Term& s = m_slots[v];
        if (s.tag == Tag::unbound)
            return {nullptr, v};
        if (s.tag != Tag::var)
            return {&s, v};
        v = s.u;
    }
}

bool Engine::occurs(std::uint64_t var, Term t, bool& ground) {
    // t is compound: its arguments are looked at in place; only compound
    // arguments that may hold a variable wait on the stack. The variables
    // whose values are walked are kept in m_walked.
    m_walk.clear();
    ground = true;
    for (;;) {
        if (!t.no_vars()) {
            const Term* args = t.args();
            for (std::uint32_t i = 0, n = t.arity(); i < n; ++i) {
                const Term& a = args[i];
                if (a.tag == Tag::var) {
                    Reached r = reach(a.u);
                    if (!r.value) {
                        if (r.variable == var)
                            return true;
                        ground = false;
                    } else if (r.value->compound() && !r.value->ground()) {
                        m_walk.push_back(*r.value);
                        m_walked.push_back(r.variable);
                    }
                } else if (a.compound() && !a.ground()) {
                    m_walk.push_back(a);
                }
            }
        }
        if (m_walk.empty())
            return false;
        t = m_walk.back();
        m_walk.pop_back();
    }
}

// bind_checked() of a compound value that may hold variables. The first
// level is looked at in place: a cell whose arguments are constants,
// variables or ground terms (the usual list cell) needs no walk. When the
// check meets no unbound variable, the value is bound as known to be ground,
// and so are the values of the variables it walked through (their flags go
// on a trail of their own when backtracking could undo what is below them),
// so that no later check walks them again.
bool Engine::bind_checked_compound(std::uint64_t var, Term value) {
    const Term* args = value.args();
    bool deeper = false;
    bool ground = true;
    m_walked.clear();
    for (std::uint32_t i = 0, n = value.arity(); i < n; ++i) {
        const Term& a = args[i];
        if (a.tag == Tag::var) {
            Reached r = reach(a.u);
            if (!r.value) {
                if (r.variable == var)
                    return false;
                ground = false;
            } else if (r.value->compound() && !r.value->ground()) {
                deeper = true;
            }
        } else if (a.compound() && !a.ground()) {
            deeper = true;
        }
    }
    if (deeper) {
        bool below = true;
        if (occurs(var, value, below))
            return false;
        ground = ground && below;
    }
    if (ground) {
        value.flags |= Term::known_ground;
        for (std::uint64_t v : m_walked) {
            m_slots[v].flags |= Term::known_ground;
            if (trailed(v))
                m_flag_trail.push_back(v);
        }
    }
    bind(var, value);
    return true;
}

void Engine::undo_flags(std::size_t mark) {
    while (m_flag_trail.size() > mark) {
        m_slots[m_flag_trail.back()].flags &= static_cast<std::uint8_t>(~Term::known_ground);
        m_flag_trail.pop_back();
    }
}

namespace {

bool same_number(const Term& a, const Term& b) {
    if (a.tag == Tag::small && b.tag == Tag::small)
        return small_numbers::small_equal(a, b);
    if (a.tag == Tag::big && b.tag == Tag::big)
        return equal(*a.big, *b.big);
    return false;  // a small and a large magnitude never meet in normal form
}

bool is_number(const Term& t) { return t.tag == Tag::small || t.tag == Tag::big; }

}  // namespace

// Whether two dereferenced objects that are not both compound are equal
// values (the constant rows of value unification).
bool Engine::same_constant(const Term& x, const Term& y) const {
    if (x.tag != y.tag)
        return is_number(x) && is_number(y) && same_number(x, y);
    switch (x.tag) {
    case Tag::atom: return x.u == y.u;
    case Tag::small:
    case Tag::big: return same_number(x, y);
    case Tag::quote: return x.text->view() == y.text->view();
    case Tag::ascii:
    case Tag::scan: return x.code == y.code;
    case Tag::nil: return true;
    default: return false;
    }
}

// Two compounds, dereferenced, their own logos checked (unify() in the
// header takes the pairs that are not both compound). The pairs are met
// depth first and left to right, each with its logo check before it is
// looked at: the arguments of a compound pair are worked on in place, and a
// compound argument pair is entered at once, the rest of its row waiting on
// the stack as the two argument arrays and where to go on (nothing waits for
// the last argument, so a list's tail takes no stack). Neither this nor
// strictly_equal() runs inside the other: the stack is all this one's (what
// an error that ended an earlier one left there goes first).
bool Engine::unify_compound(const Term& x, const Term& y) {
    if (x.object() == y.object() && x.no_vars())
        return true;
    if (!x.same_functor(y))
        return false;
    m_pairs.clear();
    const Term* xa = x.args();
    const Term* ya = y.args();
    std::uint32_t i = 0;
    std::uint32_t n = x.arity();
    for (;;) {
        while (i < n) {
            const Term& p = xa[i];
            const Term& q = ya[i];
            ++i;
            if (!m_logos.compatible(p.logo, q.logo)) [[unlikely]] {
                m_pairs.clear();
                logos_differ(p, q);
            }
            const Term& cx = walk(p);
            const Term& cy = walk(q);
            if (cx.compound() && cy.compound()) {
                if (cx.object() == cy.object() && cx.no_vars())
                    continue;
                if (!cx.same_functor(cy))
                    goto fail;
                if (i < n)
                    m_pairs.push_back({xa, ya, i, n});
                xa = cx.args();
                ya = cy.args();
                i = 0;
                n = cx.arity();
            } else if (!unify_values(cx, p.logo, cy, q.logo)) {
                goto fail;
            }
        }
        if (m_pairs.empty())
            return true;
        const ArgRun& r = m_pairs.back();
        xa = r.x;
        ya = r.y;
        i = r.next;
        n = r.end;
        m_pairs.pop_back();
    }
fail:
    m_pairs.clear();
    return false;
}

// Strict equality in the same order; a pair that differs ends it.
bool Engine::strictly_equal(Term a, Term b) {
    const std::size_t bottom = m_pairs.size();
    const Term* xa = &a;
    const Term* ya = &b;
    std::uint32_t i = 0;
    std::uint32_t n = 1;
    for (;;) {
        while (i < n) {
            const Term& p = xa[i];
            const Term& q = ya[i];
            ++i;
            bool ok = m_logos.compatible(p.logo, q.logo);
            Term x = deref(p);
            Term y = deref(q);
            if (!ok) {
            } else if (x.tag != y.tag) {
                ok = is_number(x) && is_number(y) && same_number(x, y);
            } else {
                switch (x.tag) {
                case Tag::var:
                case Tag::atom: ok = x.u == y.u; break;
                case Tag::small:
                case Tag::big: ok = same_number(x, y); break;
                case Tag::quote: ok = x.text->view() == y.text->view(); break;
                case Tag::ascii:
                case Tag::scan: ok = x.code == y.code; break;
                case Tag::nil: break;
                case Tag::name:
                case Tag::cons:
                    if (!x.same_functor(y)) {
                        ok = false;
                        break;
                    }
                    if (i < n)
                        m_pairs.push_back({xa, ya, i, n});
                    xa = x.args();
                    ya = y.args();
                    i = 0;
                    n = x.arity();
                    break;
                default: ok = false; break;
                }
            }
            if (!ok) {
                m_pairs.resize(bottom);
                return false;
            }
        }
        if (m_pairs.size() == bottom)
            return true;
        const ArgRun& r = m_pairs.back();
        xa = r.x;
        ya = r.y;
        i = r.next;
        n = r.end;
        m_pairs.pop_back();
    }
}

// A template with its slots made variables of the application at `base`.
// Ground parts are shared, not copied; a slot whose variable is bound is
// replaced by its value, so that a cell made from bound variables is known
// to be ground and no occurs check walks it again.
Term Engine::instantiate(Term pattern, std::uint64_t base) {
    if (pattern.tag == Tag::slot)
        return Term::make_var(base + pattern.u, pattern.logo);
    if (!pattern.compound() || pattern.no_vars())
        return pattern;
    // deref() of the variable of a slot.
    auto slot_value = [&](const Term& slot) {
        const Term& s = m_slots[base + slot.u];
        return s.tag == Tag::unbound ? Term::make_var(base + slot.u, slot.logo) : with_logo(walk(s), slot.logo);
    };
    Term root = pattern;
    const Term* from = pattern.args();
    const std::uint32_t arity = pattern.arity();
    Term* top = m_heap.new_like(root);
    // Flat templates (the common case) need no stack. Their other arguments
    // are constants and ground compounds: only the slots decide the flags.
    bool flat = true;
    GroundFacts facts;
    for (std::uint32_t i = 0; i < arity; ++i) {
        Term a = from[i];
        if (a.tag == Tag::slot) {
            a = slot_value(a);
            if (a.tag == Tag::var) {
                facts = {false, false};
            } else if (a.compound() && !a.no_vars()) {
                facts.ground = false;
                if (!(a.flags & Term::known_ground))
                    facts.known = false;
            }
        } else if (a.compound() && !a.no_vars()) {
            flat = false;
            break;
        }
        top[i] = a;
    }
    if (flat) {
        set_ground(root, facts);
        return root;
    }
    std::vector<CopyItem>& stack = m_copy_items;
    std::size_t bottom = stack.size();
    m_made.clear();
    m_made.push_back(&root);
    stack.push_back({from, top, arity});
    while (stack.size() > bottom) {
        CopyItem it = stack.back();
        stack.pop_back();
        for (std::uint32_t i = 0; i < it.arity; ++i) {
            Term a = it.from[i];
            if (a.tag == Tag::slot) {
                a = slot_value(a);
            } else if (a.compound() && !a.no_vars()) {
                const Term* args = a.args();
                std::uint32_t n = a.arity();
                stack.push_back({args, m_heap.new_like(a), n});
                m_made.push_back(&it.to[i]);
            }
            it.to[i] = a;
        }
    }
    // Every compound is made after the one that holds it: going backwards,
    // the arguments of each are final when it is looked at.
    for (std::size_t k = m_made.size(); k-- > 0;)
        set_ground(*m_made[k], ground_facts(*m_made[k]));
    return root;
}

void Engine::ground_instance(Term& holder) {
    Term* args = const_cast<Term*>(holder.args());
    for (std::uint32_t i = 0, n = holder.arity(); i < n; ++i) {
        Term& a = args[i];
        if (a.tag == Tag::var)
            a = deref(a);
    }
    set_ground(holder, ground_facts(holder));
}

const Term* Engine::instantiate_args(const Term* args, std::uint32_t n, std::uint64_t base) {
    if (n == 0)
        return nullptr;
    auto* out = static_cast<Term*>(m_heap.allocate(sizeof(Term) * n));
    for (std::uint32_t i = 0; i < n; ++i)
        new (&out[i]) Term(instantiate(args[i], base));
    return out;
}

// A substituted copy of `t` in another heap (the make store, or back into the
// runtime heap); variables keep their numbers. A copy holds no bound
// variable, so its compounds without a variable are marked ground.
Term Engine::copy_term(Term t, Heap& heap, BigStore& bigs) {
    auto copy_leaf = [&](Term x) {
        if (x.tag == Tag::big)
            x.big = bigs.add(*x.big);
        else if (x.tag == Tag::quote)
            x.text = heap.new_text(x.text->view());
        return x;
    };
    Term root = deref(t);
    root.flags = 0;
    if (root.tag == Tag::var)
        m_copied_vars_end = std::max(m_copied_vars_end, root.u + 1);
    if (!root.compound())
        return copy_leaf(root);
    std::vector<CopyItem> stack;
    std::vector<Term*> made;
    const Term* from = root.args();
    std::uint32_t arity = root.arity();
    stack.push_back({from, heap.new_like(root), arity});
    made.push_back(&root);
    while (!stack.empty()) {
        CopyItem it = stack.back();
        stack.pop_back();
        for (std::uint32_t i = 0; i < it.arity; ++i) {
            Term a = deref(it.from[i]);
            a.flags = 0;
            if (a.compound()) {
                const Term* args = a.args();
                std::uint32_t n = a.arity();
                stack.push_back({args, heap.new_like(a), n});
                made.push_back(&it.to[i]);
            } else {
                if (a.tag == Tag::var)
                    m_copied_vars_end = std::max(m_copied_vars_end, a.u + 1);
                a = copy_leaf(a);
            }
            it.to[i] = a;
        }
    }
    // Every compound is made after the one that holds it. A copy holds no
    // bound variable: only the structural fact is set.
    for (std::size_t k = made.size(); k-- > 0;)
        if (ground_facts(*made[k]).ground)
            set_ground(*made[k], {true, true});
    return root;
}

}  // namespace inference
