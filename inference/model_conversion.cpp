// Runtime terms back to model trees, for everything the engine writes: trace
// lines, `put`, diagnostics and answers. Trees go into a scratch arena and are
// written by the presentation writers. All walks use explicit stacks.

#include "base/error.hpp"
#include "frontend/arena.hpp"
#include "inference/engine.hpp"
#include "printers/trace_writer.hpp"

namespace inference {

using frontend::Arena;
using frontend::Object;
using frontend::Value;
using frontend::ValueKind;

namespace {

// The arena is asked for raw storage, so every object is constructed here before a walk assigns to
// it. The walks keep pointers into the array while they allocate more, so it has to stay in place.
Object* new_objects(Arena& arena, std::size_t n) {
    auto* out = static_cast<Object*>(arena.allocate(sizeof(Object) * n, alignof(Object)));
    for (std::size_t i = 0; i < n; ++i)
        new (&out[i]) Object{};
    return out;
}

std::string digits_of(std::uint64_t value) { return std::to_string(value); }

}  // namespace

// `t` as a model object. Slots count from `base`; with `substitute`, bound
// variables are replaced by their values at every depth.
Object Engine::to_model(Term t, std::uint64_t base, bool substitute, VarStyle style, Arena& arena) {
    Object root;
    struct Item {
        Term term;
        Object* dest;
    };
    // Each item pairs a term with the place its object goes, so the order in which items are
    // popped does not affect the tree.
    std::vector<Item> stack{{t, &root}};
    while (!stack.empty()) {
        Item item = stack.back();
        stack.pop_back();
        Term x = item.term;
        // A slot is relative to its rule application and is made absolute before deref() sees it:
        // with base 100, slot 3 becomes variable 103.
        if (x.tag == Tag::slot)
            x = Term::make_var(base + x.u, x.logo);
        // Arguments are pushed as they stand and dereferenced when popped, which is how
        // substitution reaches every depth. The logo written below is then that of the value, not
        // of the variable it replaced.
        if (substitute)
            x = deref(x);
        Value* v = arena.make<Value>();
        item.dest->logo = &m_logos.logo(x.logo);
        item.dest->value = v;
        switch (x.tag) {
        case Tag::unbound:
        case Tag::slot:
        case Tag::var: {
            std::string name = fresh_name(x.u);
            if (style == VarStyle::answer)
                name = "~V" + name;
            v->kind = ValueKind::var;
            v->text = arena.copy(name);
            break;
        }
        case Tag::atom:
            // Unlike numbers and quotes, the name's text is not put into the arena, so the tree
            // depends on m_names as well as on the arena.
            v->kind = ValueKind::name;
            v->text = m_names.text(static_cast<std::uint32_t>(x.u));
            break;
        case Tag::small:
            // Sign and digits are stored apart, so a minus zero keeps its sign.
            v->kind = ValueKind::number;
            v->number = {x.sign, arena.copy(digits_of(x.u))};
            break;
        case Tag::big:
            v->kind = ValueKind::number;
            v->number = {x.big->sign(), arena.copy(x.big->magnitude_decimal())};
            break;
        case Tag::quote:
            v->kind = ValueKind::quote;
            v->text = arena.copy(x.text->view());
            break;
        case Tag::ascii:
            v->kind = ValueKind::asciicode;
            v->code = x.code;
            break;
        case Tag::scan:
            v->kind = ValueKind::scancode;
            v->code = x.code;
            break;
        case Tag::nil:
            v->kind = ValueKind::nil;
            break;
        case Tag::name:
        case Tag::cons: {
            v->kind = x.tag == Tag::name ? ValueKind::name : ValueKind::cons;
            if (x.tag == Tag::name)
                v->text = m_names.text(x.name());
            // The argument array is attached to the value before it is filled; the items pushed
            // here fill it later through their dest pointers.
            const std::uint32_t n = x.arity();
            const Term* xa = x.args();
            Object* args = new_objects(arena, n);
            v->args = {args, n};
            for (std::uint32_t i = 0; i < n; ++i)
                stack.push_back({xa[i], &args[i]});
            break;
        }
        }
    }
    return root;
}

// A source object of a rule with its variables renamed for the application at
// `base` (and, with `substitute`, their values put in).
Object Engine::source_object(const Object& object, const VarNames& vars, std::uint64_t base, bool substitute,
                             Arena& arena) {
    Object root;
    struct Item {
        const Object* source;
        Object* dest;
    };
    // Only what a variable can change is built anew. Other values are shared with the rule's
    // source tree, so the result is usable only while both that tree and the arena live.
    std::vector<Item> stack{{&object, &root}};
    while (!stack.empty()) {
        Item item = stack.back();
        stack.pop_back();
        const Value& v = *item.source->value;
        item.dest->logo = item.source->logo;
        if (v.kind == ValueKind::var) {
            auto it = vars.slots.find(v.text);
            // Every use of one variable in an application gets the same number: with base 100 and
            // slot 2 it is 102 each time. A name that vars.slots does not hold gets 0, without the
            // base.
            std::uint64_t number = it == vars.slots.end() ? 0 : base + it->second;
            Term var = Term::make_var(number, m_logos.intern(*item.source->logo));
            *item.dest = to_model(var, 0, substitute, VarStyle::trace, arena);
            // to_model() has set the logo of the variable or of its value; the logo written in the
            // rule takes its place.
            item.dest->logo = item.source->logo;
        } else if (v.kind == ValueKind::name || v.kind == ValueKind::cons) {
            if (v.args.empty()) {
                item.dest->value = &v;
                continue;
            }
            // The value is copied because its argument view is redirected to the renamed objects;
            // the rule itself must stay unchanged for its next application.
            Value* copy = arena.make<Value>(v);
            Object* args = new_objects(arena, v.args.size());
            copy->args = {args, v.args.size()};
            item.dest->value = copy;
            for (std::size_t i = 0; i < v.args.size(); ++i)
                stack.push_back({&v.args[i], &args[i]});
        } else {
            item.dest->value = &v;
        }
    }
    return root;
}

frontend::ObjectList Engine::source_objects(frontend::ObjectList objects, const VarNames& vars, std::uint64_t base,
                                            bool substitute, Arena& arena) {
    if (objects.empty())
        return {};
    Object* out = new_objects(arena, objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i)
        out[i] = source_object(objects[i], vars, base, substitute, arena);
    return {out, objects.size()};
}

// A goal of a rule body renamed and substituted for the trace. Goals nest
// only as deep as the parser allows.
frontend::Goal Engine::source_goal(const frontend::Goal& goal, const VarNames& vars, std::uint64_t base,
                                   Arena& arena) {
    // The plain copy keeps the fields that hold no objects; those with objects or inner goals are
    // then replaced one by one, always with values substituted.
    frontend::Goal out = goal;
    out.claim.args = source_objects(goal.claim.args, vars, base, true, arena);
    out.objects = source_objects(goal.objects, vars, base, true, arena);
    auto lists = [&](frontend::CondList in) -> frontend::CondList {
        if (in.empty())
            return {};
        auto* ls = static_cast<frontend::GoalList*>(
            arena.allocate(sizeof(frontend::GoalList) * in.size(), alignof(frontend::GoalList)));
        for (std::size_t i = 0; i < in.size(); ++i) {
            // One place more than there are goals, so that an empty list still asks for some
            // storage. The extra place is neither constructed nor counted in the list.
            auto* gs = static_cast<frontend::Goal*>(
                arena.allocate(sizeof(frontend::Goal) * (in[i].size() + 1), alignof(frontend::Goal)));
            for (std::size_t j = 0; j < in[i].size(); ++j)
                new (&gs[j]) frontend::Goal(source_goal(in[i][j], vars, base, arena));
            new (&ls[i]) frontend::GoalList(gs, in[i].size());
        }
        return {ls, in.size()};
    };
    out.lists = lists(goal.lists);
    out.until = lists(goal.until);
    if (goal.inner)
        out.inner = arena.make<frontend::Goal>(source_goal(*goal.inner, vars, base, arena));
    return out;
}

std::string Engine::value_text(Term t) {
    // The tree lives only as long as this arena, so it is written into a string of its own before
    // returning.
    Arena arena;
    Object o = to_model(t, 0, true, VarStyle::trace, arena);
    std::string text;
    printers::write_value(text, *o.value);
    return text;
}

std::string Engine::object_text_with_logo(Term t) {
    std::string text;
    // The logo is that of the term as passed, while value_text() follows bindings: a bound
    // variable shows its own logo with its value.
    printers::write_logo(text, m_logos.logo(t.logo));
    printers::write_punct(text, frontend::Punct::colon_);
    text += value_text(t);
    return text;
}

[[noreturn]] void Engine::logos_differ(Term a, Term b) {
    write_line("!!! [unify_objects] <object>s have different <index>s:");
    write_line("!!! OBJECT1=" + object_text_with_logo(a));
    write_line("!!! OBJECT2=" + object_text_with_logo(b));
    base::raise(base::error_abandoned);
}

// The generic term notation of the "!!! OBJECTL=" lines: alternative names
// with their fields in parentheses, lists of objects in brackets.
std::string Engine::generic_objects(frontend::ObjectList objects) {
    // A task is either an object's value still to be written or, when value is null, a piece of
    // punctuation. Logos are left out of this notation.
    struct Task {
        const Value* value = nullptr;
        std::string_view text;
    };
    std::string out = "[";
    std::vector<Task> stack;
    // Pushed from last to first, so that they pop in source order: for A and B the stack receives
    // B, the comma, then A, and the text is [A,B]. No objects give [].
    for (std::size_t i = objects.size(); i-- > 0;) {
        stack.push_back({objects[i].value, {}});
        if (i > 0)
            stack.push_back({nullptr, ","});
    }
    while (!stack.empty()) {
        Task task = stack.back();
        stack.pop_back();
        if (!task.value) {
            out += task.text;
            continue;
        }
        const Value& v = *task.value;
        switch (v.kind) {
        case ValueKind::var:
            // The prefix is added here, so names are expected without it, as VarStyle::trace
            // leaves them.
            out += "var(~V";
            out += v.text;
            out += ')';
            break;
        case ValueKind::name:
            out += "name(";
            out += v.text;
            if (!v.args.empty()) {
                out += ",[";
                // The closing text goes below the arguments on the stack and so comes out after
                // everything nested in them: f with the argument nil gives name(f,[nil]).
                stack.push_back({nullptr, "])"});
                for (std::size_t i = v.args.size(); i-- > 0;) {
                    stack.push_back({v.args[i].value, {}});
                    if (i > 0)
                        stack.push_back({nullptr, ","});
                }
            } else {
                out += ')';
            }
            break;
        case ValueKind::number:
            out += "number(";
            if (v.number.sign == frontend::Sign::minus)
                out += '-';
            out += v.number.digits;
            out += ')';
            break;
        case ValueKind::quote:
            out += "quote(\"";
            out += v.text;
            out += "\")";
            break;
        case ValueKind::asciicode:
            out += "asciicode(" + std::to_string(v.code) + ")";
            break;
        case ValueKind::scancode:
            out += "scancode(" + std::to_string(v.code) + ")";
            break;
        case ValueKind::nil:
            out += "nil";
            break;
        case ValueKind::cons:
            out += "cons(";
            // Again in reverse, so the head is written first: a list holding just 1 gives
            // cons(number(1),nil). A long list goes through the stack rather than recursion, as
            // its tail is just another task.
            stack.push_back({nullptr, ")"});
            stack.push_back({v.args[1].value, {}});
            stack.push_back({nullptr, ","});
            stack.push_back({v.args[0].value, {}});
            break;
        }
    }
    out += ']';
    return out;
}

}  // namespace inference
