/*
 * A plain prover that resolves goals by recursion with continuations. run renames the question and
 * hands it to solve, which takes the goals in turn through resolve_goal; claims go on to
 * resolve_claim and arithmetic to numeric. A continuation gets the next state and returns true to
 * end the search or false to ask for another solution. New bindings are put in front of an
 * unchanged chain, so going back means using the older state again. The table of renamed
 * variables, the flags and the output live outside the state and are not undone.
 */
#include "reference_engine.hpp"

#include "base/error.hpp"
#include "digit_list_reference.hpp"
#include "frontend/parser.hpp"
#include "frontend/scanner.hpp"
#include "printers/canonical_printer.hpp"
#include "printers/trace_writer.hpp"

namespace reference {

namespace {

bool is_number_logo(const Logo& logo) {
    return logo.kind == LogoKind::index && logo.specs.size() == 1 && logo.specs[0].kind == SpecKind::number;
}

std::string number_text(const frontend::Number& n) {
    return (n.sign == Sign::minus ? "-" : "") + std::string(n.digits);
}

}  // namespace

void ReferenceEngine::line(const std::string& text) {
    m_console.write(text);
    m_console.newline();
}

// Callers count on this not returning: resolve_claim goes on to use the topic right after the
// branch that found none.
void ReferenceEngine::abandon() { base::raise(base::error_abandoned); }

// Puts the flags into a known state first, as trace and pause goals of an earlier search leave
// them changed in the knowledge base. Without a question there are no answers.
void ReferenceEngine::run(std::size_t max_answers, std::vector<std::string>& answers) {
    m_kb.clear_flag(frontend::Flag::show_trace);
    m_kb.clear_flag(frontend::Flag::pause_after_answers);
    m_kb.set_flag(frontend::Flag::pause_after_answers);
    m_console.show_search_cue(true);
    const GoalList* question = m_kb.question();
    if (!question)
        return;
    m_table.clear();
    std::string counter = "0";
    GoalList renamed = rename_goals(*question, counter);
    std::vector<std::pair<std::string, std::string>> vars;
    for (const auto& entry : m_table)
        if (entry.first[0] != '?' && entry.first[0] != '_')
            vars.push_back(entry);
    m_table.clear();  // the engine's own table starts empty
    solve(renamed, 0, State{counter, nullptr}, [&](const State& s) {
        std::string text;
        if (vars.empty())
            text = "Yes.";
        for (std::size_t i = 0; i < vars.size(); ++i) {
            if (i > 0)
                text += ", ";
            text += vars[i].first + "->";
            Value var{ValueKind::var};
            var.text = vars[i].second;
            // Unbound variables are written "~V" + their name.
            std::function<const Value*(const Value*)> rename_free = [&](const Value* v) -> const Value* {
                // The prefix goes on a copy in the arena, as the value may be shared with bindings
                // that later answers are read from.
                if (v->kind == ValueKind::var) {
                    Value* out = m_arena.make<Value>(*v);
                    out->text = m_arena.copy("~V" + std::string(v->text));
                    return out;
                }
                if (v->args.empty())
                    return v;
                Value* out = m_arena.make<Value>(*v);
                auto* args = static_cast<Object*>(m_arena.allocate(sizeof(Object) * v->args.size(), alignof(Object)));
                for (std::size_t j = 0; j < v->args.size(); ++j)
                    args[j] = Object{v->args[j].logo, rename_free(v->args[j].value)};
                out->args = {args, v->args.size()};
                return out;
            };
            printers::print_value(text, *rename_free(substitute(&var, s.bindings)));
        }
        answers.push_back(text);
        return answers.size() >= max_answers;
    });
}

// The rest of the list runs inside the continuation of the current goal, so it is tried anew with
// each solution of that goal. An empty list succeeds at once.
bool ReferenceEngine::solve(GoalList goals, std::size_t from, const State& s, const Next& k) {
    if (from == goals.size())
        return k(s);
    return resolve_goal(goals[from], s, [&](const State& s1) { return solve(goals, from + 1, s1, k); });
}

// The result says whether the search is to end, not whether the goal succeeded: a goal that
// succeeds but whose k returns false also gives false. Where success matters it is noted in a
// variable, like first, got and any below.
bool ReferenceEngine::resolve_goal(const Goal& g, const State& s, const Next& k) {
    if (m_console.user_break().load())
        base::raise(base::error_user_break);
    switch (g.kind) {
    case GoalKind::claim:
        return resolve_claim(g.claim.verb, g.claim.args, s, k);
    case GoalKind::if_else: {
        std::optional<State> first;
        // Returning true keeps the first solution of the condition and drops the others. The
        // branch runs outside this search, so going back does not reopen the condition. The else
        // branch starts from s: after $div(7, 2, Q, 5) has bound Q to 3 and failed on the
        // remainder 1, Q is free again.
        solve(g.lists[0], 0, s, [&](const State& s1) {
            first = s1;
            return true;
        });
        return first ? solve(g.lists[1], 0, *first, k) : solve(g.lists[2], 0, s, k);
    }
    // Each round starts again from s, so a failed round leaves no bindings, and a later one can
    // differ just through effects outside the state, such as lines read. The first body solution
    // that satisfies an until list ends the loop, and going back does not resume it.
    case GoalKind::repeat_until:
        for (;;) {
            if (m_console.user_break().load())
                base::raise(base::error_user_break);
            std::optional<State> got;
            for (GoalList body : g.lists) {
                bool stop = solve(body, 0, s, [&](const State& s1) {
                    for (GoalList until : g.until)
                        if (solve(until, 0, s1, [&](const State& s2) {
                                got = s2;
                                return true;
                            }))
                            return true;
                    return false;
                });
                if (stop)
                    break;
            }
            if (got)
                return k(*got);
        }
    // Unlike if_else, this commits to no alternative: k runs inside each one, so a later
    // alternative still gives its solutions after an earlier one has succeeded.
    case GoalKind::cond:
        for (GoalList alt : g.lists)
            if (solve(alt, 0, s, k))
                return true;
        return false;
    case GoalKind::unify: {
        auto b = unify_objects(g.objects[0], g.objects[1], s.bindings);
        return b && k(State{s.counter, *b, s.taken});
    }
    case GoalKind::numeric:
        return numeric(g, s, k);
    case GoalKind::var:
    case GoalKind::name:
    case GoalKind::number:
    case GoalKind::quote:
    case GoalKind::asciicode:
    case GoalKind::scancode: {
        const Value* v = substitute(g.objects[0].value, s.bindings);
        // The table follows the order of the goal kinds from var to scancode, as the goal's
        // distance from var is the index into it.
        static const ValueKind kinds[] = {ValueKind::var, ValueKind::name, ValueKind::number,
                                          ValueKind::quote, ValueKind::asciicode, ValueKind::scancode};
        ValueKind want = kinds[static_cast<int>(g.kind) - static_cast<int>(GoalKind::var)];
        return v->kind == want && k(s);
    }
    case GoalKind::eeq:
        return strictly_equal(g.objects[0], g.objects[1], s.bindings) && k(s);
    case GoalKind::yes:
        return k(s);
    case GoalKind::zap:
        return false;
    case GoalKind::get: {
        // The line is read against the object's logo and renamed through the
        // table as the last rule application left it.
        Object o = substitute(g.objects[0], s.bindings);
        std::string prompt;
        printers::write_logo(prompt, *o.logo);
        printers::write_punct(prompt, Punct::colon_);
        m_console.write(prompt);
        std::optional<std::string> text = m_console.read_line();
        if (!text)
            return false;
        TokenList tokens;
        if (!frontend::scan_text(*text, tokens, m_arena, m_messages))
            return false;
        ParseState state;
        ParseContext ctx{m_kb, m_messages, m_console, m_arena};
        std::optional<ObjectRead> read = frontend::parse_object(tokens, *o.logo, state, ctx);
        // The whole line must be one object; tokens left over make the goal fail.
        if (!read || read->consumed != tokens.size())
            return false;
        std::string counter = s.counter;
        Object renamed = rename_object(read->object, counter);
        Bindings before = renew(s.bindings, s.counter, counter);
        auto b = unify_objects(g.objects[0], renamed, before);
        if (!b)
            return false;
        // A name of an undone rule application read as the whole object is
        // loose (unless it is taken already); read inside a term, it is held
        // there and taken, with every name from the counter up to it (as the
        // engine's watermark).
        const Value* v = renamed.value;
        std::string name(v->text);
        if (v->kind == ValueKind::var && !below(name, counter) && !below(name, s.taken) && lookup(name, *b))
            b = std::make_shared<const Binding>(Binding{name, lookup(name, *b), *b, true});
        // Ends up one past the highest variable name inside the term: with counter 5 and the names
        // 8 and 6, the 8 raises it to 9 and the 6 leaves it there. A variable that is the whole
        // object is not counted, as walk looks at arguments alone.
        std::string taken = counter;
        std::function<void(const Value*)> walk = [&](const Value* w) {
            for (const Object& o : w->args) {
                if (o.value->kind == ValueKind::var) {
                    std::string name(o.value->text);
                    if (!below(name, taken))
                        taken = add_one_to(name);
                } else {
                    walk(o.value);
                }
            }
        };
        walk(v);
        *b = take(*b, counter, taken);
        return k(State{counter, *b, below(taken, s.taken) ? s.taken : taken});
    }
    // The text goes out at once and stays written if a later goal fails and the search goes back.
    case GoalKind::put: {
        Object o = substitute(g.objects[0], s.bindings);
        std::string text;
        if (g.mode == IndexMode::indexes) {
            printers::write_logo(text, *o.logo);
            printers::write_punct(text, Punct::colon_);
        }
        printers::write_value(text, *o.value);
        m_console.write(text);
        return k(s);
    }
    case GoalKind::nl:
        m_console.newline();
        return k(s);
    case GoalKind::make: {
        const Object& tmpl = g.objects[0];
        m_store.clear();
        // Returning false asks for the next solution until there are none. The template is filled
        // in at each one, because the bindings of that solution are gone once the search moves on.
        resolve_claim(g.claim.verb, g.claim.args, s, [&](const State& s1) {
            m_store.push_back(substitute(tmpl, s1.bindings));
            return false;
        });
        Logo* star = m_arena.make<Logo>(LogoKind::star, std::string_view{}, SpecList{}, tmpl.logo);
        Object list{star, m_arena.make<Value>(ValueKind::nil)};
        // Built from the back so that the list keeps the order in which the solutions were found;
        // with none it stays nil.
        for (std::size_t i = m_store.size(); i-- > 0;) {
            Value* cell = m_arena.make<Value>(ValueKind::cons);
            auto* args = static_cast<Object*>(m_arena.allocate(sizeof(Object) * 2, alignof(Object)));
            args[0] = m_store[i];
            args[1] = list;
            cell->args = {args, 2};
            list = Object{star, cell};
        }
        m_store.clear();
        auto b = unify_objects(g.objects[1], list, s.bindings);
        return b && k(State{s.counter, *b, s.taken});
    }
    // The flag lives in the knowledge base and not in the state, so going back over this goal does
    // not undo it. The same holds for the three goals that follow.
    case GoalKind::trace:
        m_kb.set_flag(frontend::Flag::show_trace);
        return k(s);
    case GoalKind::no_trace:
        m_kb.clear_flag(frontend::Flag::show_trace);
        return k(s);
    case GoalKind::pause:
        m_kb.set_flag(frontend::Flag::pause_after_answers);
        m_console.show_search_cue(true);
        return k(s);
    case GoalKind::no_pause:
        m_kb.clear_flag(frontend::Flag::pause_after_answers);
        m_console.show_search_cue(false);
        return k(s);
    case GoalKind::non: {
        bool any = false;
        // One solution is enough to decide, so the inner search stops there. k then goes on from
        // s, without bindings made inside.
        resolve_goal(*g.inner, s, [&](const State&) {
            any = true;
            return true;
        });
        return !any && k(s);
    }
    }
    return false;
}

// Tries the rules for the verb in order and runs k inside the body of each that matches, until k
// returns true. An unknown verb or a nil paragraph ends the search with an error instead of
// counting as failure.
bool ReferenceEngine::resolve_claim(std::string_view verb, ObjectList objects, const State& s, const Next& k) {
    const frontend::TopicEntry* topic = m_kb.find_topic(verb);
    if (!topic) {
        line("!!! [resolve_claim] undefined <ident>: ");
        line("!!! IDENT=" + std::string(verb));
        line("!!! OBJECTL=" + generic(objects));
        abandon();
    }
    if (topic->paragraph.kind == ParagraphKind::nil_paragraph) {
        std::string text = "Reference to nil <paragraph>: ";
        printers::write_claim(text, verb, objects);
        line(text);
        line("<query> abandoned.");
        abandon();
    }
    if (topic->paragraph.kind == ParagraphKind::filename)
        base::raise(9998);
    for (const Rule& rule : topic->paragraph.rules) {
        if (rule.head.verb != verb)
            continue;
        // Each rule starts with an empty table and the caller's counter. Head and body are renamed
        // through the same table, so a variable found in both gets one name; the table is then
        // left filled, as a get goal in the body reads through it.
        m_table.clear();
        std::string counter = s.counter;
        ObjectList head = rename_objects(rule.head.args, counter);
        auto b = unify_lists(objects, head, renew(s.bindings, s.counter, counter));
        if (!b)
            continue;
        std::string head_counter = counter;
        GoalList body = rename_goals(rule.body, counter);
        b = renew(*b, head_counter, counter);
        if (m_kb.test_flag(frontend::Flag::show_trace)) {
            std::string call = "call>";
            printers::write_claim(call, verb, substitute(objects, s.bindings));
            line(call);
            std::string text = "rule>";
            printers::write_claim(text, verb, substitute(head, *b));
            printers::write_keyword(text, Keyword::if_);
            std::vector<Goal> goals;
            for (const Goal& g : body)
                goals.push_back(substitute(g, *b));
            printers::write_goal_list(text, goals);
            line(text);
        }
        if (solve(body, 0, State{counter, *b, s.taken}, k))
            return true;
    }
    return false;
}

bool ReferenceEngine::numeric(const Goal& g, const State& s, const Next& k) {
    // Both tables are indexed by the opcode and must keep its order.
    static const char* const names[] = {"add", "sub", "mul", "div", "lt", "neg", "key"};
    static const std::size_t counts[] = {3, 3, 3, 4, 2, 2, 1};
    // Written from the goal as it stands, not from the substituted objects, so a bound variable
    // appears in the message by its name.
    auto invalid = [&]() {
        if (g.op == Opcode::sub) {
            std::string text = "[xeq_sub] invalid arguments: ";
            printers::write_goal(text, g);
            line(text);
        } else {
            line(std::string("!!! [xeq_") + names[static_cast<int>(g.op)] + "] invalid arguments!");
            line("!!! OBJECTL=" + generic(g.objects));
        }
        abandon();
    };
    if (g.op == Opcode::key)
        base::raise(9997);
    if (g.objects.size() != counts[static_cast<int>(g.op)])
        invalid();
    ObjectList os = substitute(g.objects, s.bindings);
    // An operand must be a number by now: a variable still free is an invalid argument that ends
    // the search, not a goal that fails.
    auto number_object = [&](std::size_t i) {
        return is_number_logo(*os[i].logo) && os[i].value->kind == ValueKind::number;
    };
    auto value = [&](const Number& n) {
        Value* v = m_arena.make<Value>(ValueKind::number);
        std::string text = text_of(n);
        bool minus = text[0] == '-';
        v->number = {minus ? Sign::minus : Sign::plus, m_arena.copy(minus ? text.substr(1) : text)};
        return v;
    };
    // The object is substituted again under b, which matters for $div: in $div(7, 2, Q, Q) the
    // quotient binds Q to 3, then the remainder 1 meets 3 and the goal fails.
    auto unify_result = [&](std::size_t i, const Value* v, const Bindings& b) {
        return unify_values(substitute(os[i].value, b), v, b);
    };
    if (g.op == Opcode::neg) {
        if (!number_object(0) || !logos_identical(*os[1].logo, *os[0].logo))
            invalid();
        auto b = unify_result(1, value(neg(number_of(number_text(os[0].value->number)))), s.bindings);
        return b && k(State{s.counter, *b, s.taken});
    }
    if (!number_object(0) || !number_object(1))
        invalid();
    Number x = number_of(number_text(os[0].value->number));
    Number y = number_of(number_text(os[1].value->number));
    if (g.op == Opcode::lt)
        return lt(x, y) && k(s);
    for (std::size_t i = 2; i < os.size(); ++i)
        if (!is_number_logo(*os[i].logo))
            invalid();
    if (g.op == Opcode::div) {
        // Looks at the digits alone, so -0 counts as zero too. This case fails without an error,
        // and the search goes on with other solutions.
        if (y.digits == Digits{0}) {
            line("Attempt to divide by zero!");
            return false;
        }
        auto [q, r] = div(x, y);
        auto b = unify_result(2, value(q), s.bindings);
        if (b)
            b = unify_result(3, value(r), *b);
        return b && k(State{s.counter, *b, s.taken});
    }
    Number z = g.op == Opcode::add ? add(x, y) : g.op == Opcode::sub ? sub(x, y) : mul(x, y);
    auto b = unify_result(2, value(z), s.bindings);
    return b && k(State{s.counter, *b, s.taken});
}

// ---- unification ------------------------------------------------------------------

bool ReferenceEngine::occurs(std::string_view name, const Value* v) const {
    // Compares names without looking up bindings, so v must have been substituted before.
    if (v->kind == ValueKind::var)
        return v->text == name;
    for (const Object& a : v->args)
        if (occurs(name, a.value))
            return true;
    return false;
}

// Different logos end the search with an error instead of failing. Both values are substituted
// here, which unify_values relies on.
std::optional<Bindings> ReferenceEngine::unify_objects(const Object& a, const Object& b, const Bindings& bs) {
    if (!logos_equal(*a.logo, *b.logo)) {
        auto text = [&](const Object& o) {
            std::string t;
            printers::write_logo(t, *o.logo);
            printers::write_punct(t, Punct::colon_);
            printers::write_value(t, *substitute(o.value, bs));
            return t;
        };
        line("!!! [unify_objects] <object>s have different <index>s:");
        line("!!! OBJECT1=" + text(a));
        line("!!! OBJECT2=" + text(b));
        abandon();
    }
    return unify_values(substitute(a.value, bs), substitute(b.value, bs), bs);
}

std::optional<Bindings> ReferenceEngine::unify_values(const Value* a, const Value* b, const Bindings& bs) {
    // The new entry points to bs and leaves it as it was, which lets a failed branch go back
    // without undoing anything. A variable is not bound to a term that contains it, as it would
    // have no finite value.
    auto bind = [&](std::string_view name, const Value* v) -> std::optional<Bindings> {
        if (occurs(name, v))
            return std::nullopt;
        return std::make_shared<const Binding>(Binding{std::string(name), v, bs});
    };
    // Has to come before the binding below, where the occurs check would refuse to bind a variable
    // to itself and X = X would fail.
    if (a->kind == ValueKind::var && b->kind == ValueKind::var && a->text == b->text)
        return bs;
    // With two free variables it is b's that is bound. resolve_claim passes the rule head as b, so
    // the rule's variable then points to the caller's, which stays free.
    if (b->kind == ValueKind::var)
        return bind(b->text, a);
    if (a->kind == ValueKind::var)
        return bind(a->text, b);
    if (a->kind != b->kind)
        return std::nullopt;
    switch (a->kind) {
    case ValueKind::name:
        if (a->text != b->text)
            return std::nullopt;
        return unify_lists(a->args, b->args, bs);
    case ValueKind::number:
        return numbers_equal(a->number, b->number) ? std::optional<Bindings>(bs) : std::nullopt;
    case ValueKind::quote:
        return a->text == b->text ? std::optional<Bindings>(bs) : std::nullopt;
    case ValueKind::asciicode:
    case ValueKind::scancode:
        return a->code == b->code ? std::optional<Bindings>(bs) : std::nullopt;
    case ValueKind::nil:
        return bs;
    case ValueKind::cons: {
        auto b1 = unify_objects(a->args[0], b->args[0], bs);
        if (!b1)
            return std::nullopt;
        return unify_objects(a->args[1], b->args[1], *b1);
    }
    default:
        return std::nullopt;
    }
}

std::optional<Bindings> ReferenceEngine::unify_lists(ObjectList a, ObjectList b, const Bindings& bs) {
    if (a.size() != b.size())
        return std::nullopt;
    Bindings current = bs;
    // Each pair sees the bindings of those before it: (X, X) against (1, 2) binds X to 1, then
    // meets 1 with 2 and fails.
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto next = unify_objects(a[i], b[i], current);
        if (!next)
            return std::nullopt;
        current = *next;
    }
    return current;
}

// Unlike in unify_objects, different logos just give false here, and no binding is made.
bool ReferenceEngine::strictly_equal(const Object& a, const Object& b, const Bindings& bs) {
    if (!logos_equal(*a.logo, *b.logo))
        return false;
    return equal_values(substitute(a.value, bs), substitute(b.value, bs));
}

// Two free variables are equal if they have the same name; a free variable and a number differ, as
// their kinds do. Logos are compared again for the arguments at each level.
bool ReferenceEngine::equal_values(const Value* a, const Value* b) {
    if (a->kind != b->kind)
        return false;
    switch (a->kind) {
    case ValueKind::var:
    case ValueKind::quote: return a->text == b->text;
    case ValueKind::number: return numbers_equal(a->number, b->number);
    case ValueKind::asciicode:
    case ValueKind::scancode: return a->code == b->code;
    case ValueKind::nil: return true;
    case ValueKind::name:
    case ValueKind::cons:
        if (a->text != b->text || a->args.size() != b->args.size())
            return false;
        for (std::size_t i = 0; i < a->args.size(); ++i)
            if (!logos_equal(*a->args[i].logo, *b->args[i].logo) ||
                !equal_values(a->args[i].value, b->args[i].value))
                return false;
        return true;
    }
    return false;
}

// ---- texts ------------------------------------------------------------------------

std::string ReferenceEngine::value_text(const Value* v) const {
    // Variables are written by name without looking up their bindings. f(1) gives
    // name(f,[number(1)]), and the list of 1 and 2 gives cons(number(1),cons(number(2),nil)).
    switch (v->kind) {
    case ValueKind::var: return "var(~V" + std::string(v->text) + ")";
    case ValueKind::name: {
        std::string out = "name(" + std::string(v->text);
        if (!v->args.empty())
            out += "," + generic(v->args);
        return out + ")";
    }
    case ValueKind::number: return "number(" + number_text(v->number) + ")";
    case ValueKind::quote: return "quote(\"" + std::string(v->text) + "\")";
    case ValueKind::asciicode: return "asciicode(" + std::to_string(v->code) + ")";
    case ValueKind::scancode: return "scancode(" + std::to_string(v->code) + ")";
    case ValueKind::nil: return "nil";
    case ValueKind::cons: return "cons(" + value_text(v->args[0].value) + "," + value_text(v->args[1].value) + ")";
    }
    return "";
}

// Logos are left out of the text; an empty list gives [].
std::string ReferenceEngine::generic(ObjectList objects) const {
    std::string out = "[";
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (i > 0)
            out += ',';
        out += value_text(objects[i].value);
    }
    return out + "]";
}

}  // namespace reference
