// Claims: the topic's paragraph, the rules tried in order (skipping those
// whose first head argument cannot match), head
// unification of the renamed rule, and the trace of each rule application.

#include "base/error.hpp"
#include "inference/engine.hpp"
#include "inference/engine_frames.hpp"
#include "printers/trace_writer.hpp"

namespace inference {

using frontend::Arena;

// A call with everything it runs (rule choice, head unification, entering
// the body) compiled into one body: the deterministic path then makes no
// function calls.
[[gnu::flatten]] bool Engine::call(const CGoal& g, std::uint64_t base) {
    const CTopic* topic = g.topic;
    if (!topic || topic->entry->paragraph.kind == frontend::ParagraphKind::nil_paragraph) [[unlikely]]
        unresolved_claim(g, base);
    const Paragraph& p = topic->entry->paragraph;
    if (p.kind == frontend::ParagraphKind::filename)
        return call_data(g, *topic, base);
    Frame* f = nullptr;
    std::uint32_t fi = 0;
    // A call with one candidate rule reads its arguments straight from the
    // goal's templates as the head needs them; only the first is made first,
    // for the rule choice.
    Term first;
    const std::uint32_t* list = nullptr;
    if (g.nargs > 0) {
        first = inst(g.args[0], base);
        list = candidates(*topic, g, &first);
        if (list && list[0] != no_rule && list[1] == no_rule) {
            if (m_uses_get) [[unlikely]]
                skipped_rules(*topic, list[0]);
            after_current(f, fi);
            auto arg_at = [&](std::uint32_t k) { return k == 0 ? first : inst(g.args[k], base); };
            return apply_rule_args(topic->rules[list[0]], arg_at, g, base, f, fi);
        }
    }
    // Otherwise the arguments go to a scratch buffer; only an open alternative
    // needs them kept in the heap.
    if (m_call_args.size() < g.nargs)
        m_call_args.resize(g.nargs);
    for (std::uint32_t i = 0; i < g.nargs; ++i)
        m_call_args[i] = i == 0 ? first : inst(g.args[i], base);
    after_current(f, fi);
    if (g.nargs == 0)
        return try_rules(nullptr, *topic, 0, nullptr, g, base, f, fi);
    return try_candidates(nullptr, *topic, list, 0, m_call_args.data(), g, base, f, fi);
}

// A claim whose verb has no topic, or whose topic has a nil paragraph:
// reported, and the search abandoned.
void Engine::unresolved_claim(const CGoal& g, std::uint64_t base) {
    Arena arena;
    if (!g.topic) {
        write_line("!!! [resolve_claim] undefined <ident>: ");
        write_line("!!! IDENT=" + std::string(g.verb));
        write_line("!!! OBJECTL=" + generic_objects(source_objects(g.claim->args, *g.vars, base, false, arena)));
        base::raise(base::error_abandoned);
    }
    std::string line = "Reference to nil <paragraph>: ";
    printers::write_claim(line, g.verb, source_objects(g.claim->args, *g.vars, base, false, arena));
    write_line(line);
    write_line("<query> abandoned.");
    base::raise(base::error_abandoned);
}

namespace {

// Whether a head argument can match the call's (dereferenced) first argument;
// false only when head unification would surely fail at the top pair.
bool may_match(const Term& a, const Term& head) {
    if (head.tag == Tag::slot || a.tag == Tag::var)
        return true;
    switch (head.tag) {
    case Tag::atom: return a.tag == Tag::atom && a.u == head.u;
    case Tag::nil: return a.tag == Tag::nil;
    case Tag::cons: return a.tag == Tag::cons;
    case Tag::name:
        return a.tag == Tag::name && a.node->name == head.node->name && a.node->arity == head.node->arity;
    case Tag::small:
        return a.tag == Tag::small ? (a.u == head.u && (a.u == 0 || a.sign == head.sign)) : false;
    case Tag::big: return a.tag == Tag::big;
    case Tag::quote: return a.tag == Tag::quote;
    case Tag::ascii: return a.tag == Tag::ascii && a.code == head.code;
    case Tag::scan: return a.tag == Tag::scan && a.code == head.code;
    default: return true;
    }
}

}  // namespace

// The candidate list for a call: the rules that may match its first argument,
// in paragraph order; null when the rules are found by next_candidate. With
// a `get`, skipped_rules() keeps the renaming table as the skipped rules
// would have left it.
inline const std::uint32_t* Engine::index_candidates(const CTopic& topic, const CGoal& goal,
                                                     const Term* args) const {
    if (!args)
        return topic.index.all();
    Term a = deref(args[0]);
    if (a.tag == Tag::var)
        return topic.index.all();
    if (!goal.indexed)
        return nullptr;
    return topic.index.find(a);
}

// Programs with `get` take their own path: the flattened call then keeps the
// code of the usual one as it was.
const std::uint32_t* Engine::candidates(const CTopic& topic, const CGoal& goal, const Term* args) const {
    if (m_uses_get || !args)
        return get_candidates(topic, goal, args);
    return index_candidates(topic, goal, args);
}

const std::uint32_t* Engine::get_candidates(const CTopic& topic, const CGoal& goal, const Term* args) const {
    return index_candidates(topic, goal, args);
}

// The next rule from `from` on that may match, checked one by one.
std::uint32_t Engine::next_candidate(const CTopic& topic, std::uint32_t from, const Term* args) const {
    auto count = static_cast<std::uint32_t>(topic.rules.size());
    if (from >= count)
        return no_rule;
    Term a = deref(args[0]);
    for (std::uint32_t k = from; k < count; ++k) {
        const CRule& r = topic.rules[k];
        if (r.nargs == 0 || !m_logos.compatible(args[0].logo, r.head[0].logo) || may_match(a, r.head[0]))
            return k;
    }
    return no_rule;
}

// Head unification driven by the rule's template: `call` is the goal's
// argument, `pattern` the head argument with slots counted from `base`. With
// `fresh`, no live term holds a variable of this application yet, so a slot
// met for the first time is bound to the call's value without an occurs check.
bool Engine::unify_head(Term call, Term pattern, std::uint64_t base, bool fresh) {
    std::vector<HeadPair>& stack = m_head_pairs;
    std::size_t bottom = stack.size();
    // The pair in hand is worked on directly; only the later arguments of a
    // compound wait on the stack.
    for (;;) {
        const Term& pat = pattern;
        bool ok = true;
        if (pat.tag == Tag::slot) {
            if (fresh && pat.code) {
                if (!m_logos.compatible(call.logo, pat.logo)) {
                    stack.resize(bottom);
                    logos_differ(call, Term::make_var(base + pat.u, pat.logo));
                }
                bind(base + pat.u, deref(call));
            } else {
                ok = unify(call, Term::make_var(base + pat.u, pat.logo));
            }
        } else if (!pat.compound() || pat.node->ground) {
            ok = unify(call, pat);
        } else {
            if (!m_logos.compatible(call.logo, pat.logo)) {
                stack.resize(bottom);
                logos_differ(call, instantiate(pat, base));
            }
            Term x = deref(call);
            if (x.tag == Tag::var) {
                ok = bind_checked(x.u, instantiate(pat, base));
            } else if (x.tag != pat.tag || x.node->name != pat.node->name || x.node->arity != pat.node->arity) {
                ok = false;
            } else {
                const Node* pn = pat.node;
                const Node* xn = x.node;
                // Leading arguments that are fresh slots met first are bound in
                // place, as the general step below would bind them.
                std::uint32_t first = 0;
                while (fresh && first < pn->arity) {
                    const Term& a = pn->args()[first];
                    const Term& c = xn->args()[first];
                    if (a.tag != Tag::slot || !a.code || !m_logos.compatible(c.logo, a.logo))
                        break;
                    bind(base + a.u, deref(c));
                    ++first;
                }
                if (first == pn->arity) {
                    if (stack.size() == bottom)
                        return true;
                    call = stack.back().call;
                    pattern = stack.back().pattern;
                    stack.pop_back();
                    continue;
                }
                for (std::uint32_t i = pn->arity; i-- > first + 1;)
                    stack.push_back({xn->args()[i], pn->args()[i]});
                call = xn->args()[first];
                pattern = pn->args()[first];
                continue;
            }
        }
        if (!ok) {
            stack.resize(bottom);
            return false;
        }
        if (stack.size() == bottom)
            return true;
        call = stack.back().call;
        pattern = stack.back().pattern;
        stack.pop_back();
    }
}

// unify_head() for a fresh application, a compound pattern whose top logo
// agrees with the call's: the pair in hand is taken apart here and only the
// arguments that are neither fresh slots met first nor flat go on to the
// general walk, one by one from the left, which is the order of that walk.
bool Engine::unify_compound_head(Term call, Term pattern, std::uint64_t base) {
    const Node* pn = pattern.node;
    // Stores of terms may alias node headers as far as the compiler knows: the
    // arity is read once.
    const std::uint32_t arity = pn->arity;
    Term x = deref(call);
    if (x.tag == Tag::var) {
        // The instance is built as the template is read. Its first-met slots
        // are new variables, which can hold neither `x` nor anything else:
        // only the other slots need looking at for the occurs check. A bound
        // slot is replaced by its value (as instantiate() does).
        Node* top = m_heap.new_node(pn->name, arity);
        Term value = pattern;
        value.node = top;
        bool flat = true;
        bool occurs_here = false;
        bool new_variable = false;
        for (std::uint32_t i = 0; i < arity; ++i) {
            const Term& a = pn->args()[i];
            if (a.tag == Tag::slot) {
                Term var = Term::make_var(base + a.u, a.logo);
                top->args()[i] = var;
                if (a.code) {
                    new_variable = true;
                    continue;
                }
                Term v = deref(var);
                if (v.tag == Tag::var)
                    occurs_here = occurs_here || v.u == x.u;
                else if (v.compound() && !v.node->ground && !(v.flags & Term::known_ground))
                    flat = false;
            } else if (a.compound() && !a.node->ground) {
                top->args()[i] = instantiate(a, base);
                flat = false;
            } else {
                top->args()[i] = a;
            }
        }
        if (occurs_here)
            return false;
        // An instance without a new variable may be ground: its bound slots
        // are replaced by their values (as instantiate() does).
        if (!new_variable)
            ground_instance(top, value);
        if (flat) {
            bind(x.u, value);
            return true;
        }
        return bind_checked(x.u, value);
    }
    if (x.tag != pattern.tag || x.node->name != pn->name || x.node->arity != arity)
        return false;
    const Node* xn = x.node;
    for (std::uint32_t i = 0; i < arity; ++i) {
        const Term& a = pn->args()[i];
        const Term& c = xn->args()[i];
        if (a.tag == Tag::slot && a.code && m_logos.compatible(c.logo, a.logo)) {
            bind(base + a.u, deref(c));
            continue;
        }
        if (!unify_head(c, a, base, true))
            return false;
    }
    return true;
}

// Applies the first candidate rule from `first` on, leaving a choice point
// when another remains. `first` counts in the call's candidate list, or in
// the paragraph when there is none (the same holds again on backtracking, as
// the binding state is then the call's).
bool Engine::try_candidates(ChoicePoint* cp, const CTopic& topic, const std::uint32_t* list, std::uint32_t first,
                            const Term* args, const CGoal& goal, std::uint64_t base, Frame* frame,
                            std::uint32_t index) {
    std::uint32_t r = no_rule;
    std::uint32_t later = no_rule;
    std::uint32_t resume = 0;  // where `later` is found again
    if (list) {
        r = list[first];
        if (r != no_rule)
            later = list[first + 1];
        resume = first + 1;
    } else {
        r = next_candidate(topic, first, args);
        if (r != no_rule)
            later = next_candidate(topic, r + 1, args);
        resume = later;
    }
    if (r == no_rule) {
        if (cp)
            pop_choice();
        if (m_uses_get) [[unlikely]]
            skipped_rules(topic, no_rule);
        return false;
    }
    // From a call, `frame` is reached from the current frame, which holds
    // it; from a choice point, popping it may drop the last reference.
    std::optional<Hold> hold;
    if (cp)
        hold.emplace(*this, frame);
    if (cp) {
        if (later == no_rule)
            pop_choice();
        else
            cp->index = resume;
    }
    if (later == no_rule && m_uses_get) [[unlikely]]
        skipped_rules(topic, r);
    if (!cp && later != no_rule) {
        KeptArgs::Mark before = m_kept_args.mark();
        if (goal.nargs > 0)
            args = m_kept_args.keep(args, goal.nargs);
        push_choice(ChoiceKind::rules, &goal, frame, index);
        ChoicePoint& c = m_choices.back();
        c.kept_args = before;
        c.index = resume;
        c.args = args;
        c.base = base;
    }
    return apply_rule(topic.rules[r], args, goal, base, frame, index);
}

// `arg_at(k)` gives the call's argument k (from a buffer, or made from the
// goal's template on demand).
template <typename ArgAt>
bool Engine::apply_rule_args(const CRule& rule, ArgAt arg_at, const CGoal& goal, std::uint64_t call_base,
                             Frame* frame, std::uint32_t index) {
    std::uint64_t base = m_counter;
    // Only a `get` reads the renaming table.
    if (m_uses_get) {
        m_renaming.vars = rule.vars;
        m_renaming.base = base;
        m_renaming.whole_rule = false;
        if (!m_renaming.extra.empty())
            m_renaming.extra.clear();
    }
    ensure_slots(base + rule.nvars + 1);
    if (rule.nargs != goal.nargs)
        return false;
    clear_new_slots(base, rule.nvars);
    if (m_trace) [[unlikely]]
        m_call_line = call_line(goal, call_base);
    bool fresh = base >= m_watermark;
    for (std::uint32_t k = 0; k < rule.nargs; ++k) {
        const Term& pat = rule.head[k];
        const Term arg = arg_at(k);
        // A fresh variable met first: bound to the call's value, no check needed
        // beyond the logos.
        if (fresh && pat.tag == Tag::slot && pat.code && m_logos.compatible(arg.logo, pat.logo)) {
            bind(base + pat.u, deref(arg));
            continue;
        }
        if (fresh && pat.compound() && !pat.node->ground && m_logos.compatible(arg.logo, pat.logo)) {
            if (!unify_compound_head(arg, pat, base))
                return false;
            continue;
        }
        if (!unify_head(arg, pat, base, fresh))
            return false;
    }
    m_counter = base + rule.nvars;
    if (m_counter > m_peak)
        m_peak = m_counter;
    if (m_uses_get)
        m_renaming.whole_rule = true;
    if (m_trace)
        write_trace(m_call_line, rule.source->head, rule.source->body, *rule.vars, base);
    enter(rule.body, base, frame, index);
    return true;
}

bool Engine::apply_rule(const CRule& rule, const Term* args, const CGoal& goal, std::uint64_t call_base,
                        Frame* frame, std::uint32_t index) {
    return apply_rule_args(rule, [args](std::uint32_t k) { return args[k]; }, goal, call_base, frame, index);
}

std::string Engine::call_line(const CGoal& goal, std::uint64_t base) {
    Arena arena;
    std::string line = "call>";
    printers::write_claim(line, goal.verb, source_objects(goal.claim->args, *goal.vars, base, true, arena));
    return line;
}

void Engine::write_trace(const std::string& call, const frontend::Claim& head, frontend::GoalList body,
                         const VarNames& vars, std::uint64_t base) {
    Arena arena;
    write_line(call);
    std::string line = "rule>";
    printers::write_claim(line, head.verb, source_objects(head.args, vars, base, true, arena));
    printers::write_keyword(line, frontend::Keyword::if_);
    std::vector<frontend::Goal> goals;
    goals.reserve(body.size());
    for (const frontend::Goal& g : body)
        goals.push_back(source_goal(g, vars, base, arena));
    printers::write_goal_list(line, goals);
    write_line(line);
}

}  // namespace inference
