// The reference prover's renaming (names made from a digit-list counter,
// through the table of renamed variables) and substitution under binding lists.

#include "reference_engine.hpp"

namespace reference {

namespace {

// Counts in decimal on strings: nines turn to zero and carry to the right, and a digit is appended
// when every place was a nine. "91" (nineteen) becomes "02" (twenty), "99" becomes "001".
std::string add_one(const std::string& counter) {
    std::string out = counter;
    for (char& c : out) {
        if (c != '9') {
            ++c;
            return out;
        }
        c = '0';
    }
    out.push_back('1');
    return out;
}

}  // namespace

// One table entry per source name: the first meeting takes the counter's value as the new name and
// advances the counter, later meetings return that same name. This keeps the occurrences of a
// variable in one rule together, as long as the table lives from head to body; nothing here
// empties it.
std::string ReferenceEngine::fresh(std::string_view name, std::string& counter) {
    for (const auto& [source, renamed] : m_table)
        if (source == name)
            return renamed;
    std::string renamed = counter;
    m_table.emplace_back(std::string(name), renamed);
    counter = add_one(counter);
    return renamed;
}

// Puts a null binding in front of each loose one, so that lookup finds the name unbound. The old
// list stays as it was for the states that still hold it. The loop ends on equality, so `to` must
// be reachable by counting up from `from`.
Bindings ReferenceEngine::renew(Bindings b, const std::string& from, const std::string& to) {
    for (std::string name = from; name != to; name = add_one(name)) {
        const Binding* p = b.get();
        while (p && p->name != name)
            p = p->next.get();
        // Only the innermost binding of a name counts: once a null or taken entry shadows a loose
        // one, the name is left alone.
        if (p && p->loose)
            b = std::make_shared<const Binding>(Binding{name, nullptr, b});
    }
    return b;
}

// Rebinds each loose name to the same value with `loose` left false, so a later renew passes over
// it and the value survives. A `to` at or under `from` changes nothing, since the loop tests order
// and not equality.
Bindings ReferenceEngine::take(Bindings b, const std::string& from, const std::string& to) {
    for (std::string name = from; below(name, to); name = add_one(name)) {
        const Binding* p = b.get();
        while (p && p->name != name)
            p = p->next.get();
        if (p && p->loose)
            b = std::make_shared<const Binding>(Binding{name, p->value, b});
    }
    return b;
}

std::string ReferenceEngine::add_one_to(const std::string& name) { return add_one(name); }

// Digits least significant first, without high zeros.
bool ReferenceEngine::below(const std::string& a, const std::string& b) const {
    // Without high zeros the longer string is the larger number: "9" is below "01", which is ten.
    // At equal length the last character weighs most, so the comparison runs from the back.
    if (a.size() != b.size())
        return a.size() < b.size();
    for (std::size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i])
            return a[i] < b[i];
    return false;
}

Object ReferenceEngine::rename_object(const Object& o, std::string& counter) {
    const Value& v = *o.value;
    if (v.kind == ValueKind::var) {
        Value* out = m_arena.make<Value>(v);
        // fresh returns a temporary string, so its text is copied into the arena, where it lasts
        // as long as the value that refers to it.
        out->text = m_arena.copy(fresh(v.text, counter));
        return {o.logo, out};
    }
    // A value without arguments holds no variable and is shared instead of copied.
    if (v.args.empty())
        return o;
    Value* out = m_arena.make<Value>(v);
    out->args = rename_objects(v.args, counter);
    return {o.logo, out};
}

ObjectList ReferenceEngine::rename_objects(ObjectList os, std::string& counter) {
    if (os.empty())
        return {};
    auto* out = static_cast<Object*>(m_arena.allocate(sizeof(Object) * os.size(), alignof(Object)));
    for (std::size_t i = 0; i < os.size(); ++i)
        out[i] = rename_object(os[i], counter);
    return {out, os.size()};
}

GoalList ReferenceEngine::rename_goals(GoalList gs, std::string& counter) {
    if (gs.empty())
        return {};
    auto* out = static_cast<Goal*>(m_arena.allocate(sizeof(Goal) * gs.size(), alignof(Goal)));
    // The arena gives raw memory, so each goal is constructed in place.
    for (std::size_t i = 0; i < gs.size(); ++i)
        new (&out[i]) Goal(rename_goal(gs[i], counter));
    return {out, gs.size()};
}

// Copies the goal, then replaces just the parts its kind uses. The visiting order decides the
// numbers, since a variable gets its name where it is first met.
Goal ReferenceEngine::rename_goal(const Goal& g, std::string& counter) {
    Goal out = g;
    auto alts = [&](CondList in) -> CondList {
        if (in.empty())
            return {};
        auto* ls = static_cast<GoalList*>(m_arena.allocate(sizeof(GoalList) * in.size(), alignof(GoalList)));
        for (std::size_t i = 0; i < in.size(); ++i)
            new (&ls[i]) GoalList(rename_goals(in[i], counter));
        return {ls, in.size()};
    };
    switch (g.kind) {
    case GoalKind::claim: out.claim.args = rename_objects(g.claim.args, counter); break;
    case GoalKind::make: {
        auto* os = static_cast<Object*>(m_arena.allocate(sizeof(Object) * 2, alignof(Object)));
        // Numbers go to the first object, then the claim's arguments, then the second object. In
        // `$make({$term}: X, @p(X), L)` from counter "0", X becomes "0" and L becomes "1".
        os[0] = rename_object(g.objects[0], counter);
        out.claim.args = rename_objects(g.claim.args, counter);
        os[1] = rename_object(g.objects[1], counter);
        out.objects = {os, 2};
        break;
    }
    case GoalKind::if_else:
    case GoalKind::cond: out.lists = alts(g.lists); break;
    case GoalKind::repeat_until:
        out.lists = alts(g.lists);
        out.until = alts(g.until);
        break;
    case GoalKind::non: out.inner = m_arena.make<Goal>(rename_goal(*g.inner, counter)); break;
    default: out.objects = rename_objects(g.objects, counter); break;
    }
    return out;
}

// The newest binding wins. Null means either that the name was never bound or that renew unbound
// it again.
const Value* ReferenceEngine::lookup(std::string_view name, const Bindings& b) const {
    for (const Binding* p = b.get(); p; p = p->next.get())
        if (p->name == name)
            return p->value;
    return nullptr;
}

const Value* ReferenceEngine::substitute(const Value* v, const Bindings& b) {
    if (v->kind == ValueKind::var) {
        const Value* bound = lookup(v->text, b);
        // Follows chains to the end: with X bound to g(Y) and Y to a, X gives g(a). The recursion
        // ends only if no variable is bound to a term containing itself.
        return bound ? substitute(bound, b) : v;
    }
    if (v->args.empty())
        return v;
    Value* out = m_arena.make<Value>(*v);
    out->args = substitute(v->args, b);
    return out;
}

Object ReferenceEngine::substitute(const Object& o, const Bindings& b) { return {o.logo, substitute(o.value, b)}; }

ObjectList ReferenceEngine::substitute(ObjectList os, const Bindings& b) {
    if (os.empty())
        return {};
    auto* out = static_cast<Object*>(m_arena.allocate(sizeof(Object) * os.size(), alignof(Object)));
    for (std::size_t i = 0; i < os.size(); ++i)
        out[i] = substitute(os[i], b);
    return {out, os.size()};
}

// Unlike rename_goal this goes through every field whatever the kind, as empty lists come back
// empty and a null inner goal is skipped.
Goal ReferenceEngine::substitute(const Goal& g, const Bindings& b) {
    Goal out = g;
    out.claim.args = substitute(g.claim.args, b);
    out.objects = substitute(g.objects, b);
    auto alts = [&](CondList in) -> CondList {
        if (in.empty())
            return {};
        auto* ls = static_cast<GoalList*>(m_arena.allocate(sizeof(GoalList) * in.size(), alignof(GoalList)));
        for (std::size_t i = 0; i < in.size(); ++i) {
            // The extra element keeps the request above zero bytes when an alternative has no
            // goals.
            auto* gs = static_cast<Goal*>(m_arena.allocate(sizeof(Goal) * (in[i].size() + 1), alignof(Goal)));
            for (std::size_t j = 0; j < in[i].size(); ++j)
                new (&gs[j]) Goal(substitute(in[i][j], b));
            new (&ls[i]) GoalList(gs, in[i].size());
        }
        return {ls, in.size()};
    };
    out.lists = alts(g.lists);
    out.until = alts(g.until);
    if (g.inner)
        out.inner = m_arena.make<Goal>(substitute(*g.inner, b));
    return out;
}

}  // namespace reference
