// Claims: the topic's paragraph, the rules tried in order (skipping those
// whose first head argument cannot match), the head code that unifies the
// renamed head with the call's arguments, and the trace of each rule
// application.

#include "base/error.hpp"
#include "inference/engine.hpp"
#include "inference/engine_frames.hpp"
#include "inference/engine_numeric.hpp"
#include "inference/head_run.hpp"
#include "printers/trace_writer.hpp"

namespace inference {

using frontend::Arena;

// A call with everything it runs (rule choice, head unification, entering
// the body) compiled into one body: the deterministic path then makes no
// function calls. `frame` and `index` are where the proof goes on after the
// call. What comes next runs in the same loop, as run() would run it (one
// poll a step), while the memory check is not due (run() takes that): the
// claim a rule's body of one claim leaves pending (its continuation is the
// position enter() left), a pending simple goal, and then the claims and
// simple goals of the current frame. Any other goal, and a frame with
// nothing left, go back to run().
[[gnu::flatten]] bool Engine::call(const CGoal& goal, std::uint64_t base, Frame* frame, std::uint32_t index) {
    const CGoal* g = &goal;
    for (;;) {
        if (!call_one(*g, base, frame, index))
            return false;
        if (m_counter >= m_next_collect) [[unlikely]]
            return true;
        if (m_pending) {
            poll_break();
            g = m_pending;
            base = m_pending_base;
            m_pending = nullptr;
            frame = m_frame;
            index = m_index;
            if (g->callee != Callee::rules && g->op != Op::claim) [[unlikely]] {
                if (!pending_goal(*g, base))
                    return false;
                if (m_counter >= m_next_collect) [[unlikely]]
                    return true;
            } else {
                continue;
            }
        }
        Frame* f;
        for (;;) {
            f = m_frame;
            if (!f || m_index == f->count)
                return true;
            g = &f->goals[m_index];
            if (g->op == Op::claim)
                break;
            if (!runs_pending(*g))
                return true;
            poll_break();
            if (!(g->op == Op::numeric ? numeric(*g, f->base) : pending_goal(*g, f->base)))
                return false;
            ++m_index;
            if (m_counter >= m_next_collect) [[unlikely]]
                return true;
        }
        poll_break();
        base = f->base;
        after_current(frame, index);
    }
}

bool Engine::call_one(const CGoal& g, std::uint64_t base, Frame* f, std::uint32_t fi) {
    const CTopic* topic = g.topic;
    if (g.callee != Callee::rules) [[unlikely]] {
        if (g.callee == Callee::none)
            unresolved_claim(g, base);
        return call_data(g, *topic, base, f, fi);
    }
    // A call with one candidate rule gives the head its arguments straight
    // from the goal's templates as the head code reads them; only the first
    // is made first, for the rule choice.
    Term first;
    const std::uint32_t* list = nullptr;
    if (g.nargs > 0) {
        first = inst(g.args[0], base);
        list = candidates(*topic, g, &first);
        if (list && list[0] != no_rule && list[1] == no_rule) {
            auto arg_at = [&](std::uint32_t k) { return k == 0 ? first : inst(g.args[k], base); };
            const CRule& rule = topic->rules[list[0]];
            if (m_watched) [[unlikely]] {
                if (m_uses_get && list[0] != topic->last_rule)
                    skipped_rules(*topic, list[0]);
                if (m_trace)
                    return apply_watched(rule, arg_at, g, base, f, fi);
            }
            return apply_rule_args<false>(rule, arg_at, g, base, f, fi);
        }
    }
    if (g.nargs == 0)
        return try_rules(nullptr, *topic, 0, nullptr, g, base, f, fi);
    // Otherwise the arguments are made by the claim's put code where a
    // choice point keeps them; try_candidates() gives the room back when
    // the call leaves none.
    KeptArgs::Mark before = m_kept_args.mark();
    Term* regs = m_kept_args.allot(g.nargs);
    regs[0] = first;
    put_args(g, base, 1, regs);
    return try_candidates(nullptr, *topic, list, 0, regs, g, base, f, fi, &before);
}

// Runs the claim's put code for the application at `base`, from argument
// `from` on, into `regs`.
void Engine::put_args(const CGoal& g, std::uint64_t base, std::uint32_t from, Term* regs) {
    const PutArg* p = g.put.args;
    for (std::uint32_t k = from; k < g.nargs; ++k) {
        Term t = p[k].term;
        t.u += base & p[k].base_mask;
        regs[k] = t;
    }
    for (std::uint32_t i = 0; i < g.put.nbuilds; ++i) {
        std::uint32_t k = g.put.builds[i];
        if (k >= from)
            regs[k] = instantiate(p[k].term, base);
    }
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
const std::uint32_t* Engine::candidates(const CTopic& topic, const CGoal& goal, const Term* args) const {
    if (!args)
        return topic.index.all();
    Term a = deref(args[0]);
    if (a.tag == Tag::var)
        return topic.index.all();
    if (!goal.indexed)
        return nullptr;
    return topic.index.find(a);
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

// Applies the first candidate rule from `first` on, leaving a choice point
// when another remains. `first` counts in the call's candidate list, or in
// the paragraph when there is none (the same holds again on backtracking, as
// the binding state is then the call's).
bool Engine::try_candidates(ChoicePoint* cp, const CTopic& topic, const std::uint32_t* list, std::uint32_t first,
                            const Term* args, const CGoal& goal, std::uint64_t base, Frame* frame,
                            std::uint32_t index, const KeptArgs::Mark* kept) {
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
    // Arguments kept for a choice point the call does not leave stay
    // readable for its one rule (nothing is kept before the head is done).
    if (kept && later == no_rule)
        m_kept_args.reset(*kept);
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
    if (later == no_rule && m_uses_get && r != topic.last_rule) [[unlikely]]
        skipped_rules(topic, r);
    if (!cp && later != no_rule) {
        KeptArgs::Mark before = kept ? *kept : m_kept_args.mark();
        push_choice(ChoiceKind::rules, &goal, frame, index);
        ChoicePoint& c = m_choices.back();
        c.kept_args = before;
        c.index = resume;
        c.args = args;
        c.base = base;
    }
    return apply_rule(topic.rules[r], args, goal, base, frame, index);
}

// Backtracking to a call's choice point: the next candidate, with its
// application compiled in as into call().
[[gnu::flatten]] bool Engine::retry_rules(ChoicePoint& cp) {
    const CGoal& g = *cp.goal;
    return try_rules(&cp, *g.topic, cp.index, cp.args, g, cp.base, cp.frame, cp.frame_index);
}

template <bool Watched, typename ArgAt>
bool Engine::apply_rule_args(const CRule& rule, ArgAt arg_at, const CGoal& goal, std::uint64_t call_base,
                             Frame* frame, std::uint32_t index) {
    std::uint64_t base = m_counter;
    ensure_slots(base + rule.nvars + 1);
    if (m_uses_get)  // only a `get` reads the renaming table
        note_renamed(rule, base);
    if (rule.nargs != goal.nargs) {
        head_failed();
        return false;
    }
    // In a fresh application the head writes the head's slots itself.
    bool fresh = base >= m_watermark;
    std::uint32_t written = fresh ? rule.code.shape.slots : 0;
    clear_new_slots(base + written, rule.nvars - written);
    if constexpr (Watched) {
        if (m_trace)
            m_call_line = call_line(goal, call_base);
    }
    if (goal.plain_heads && fresh) {
        // Distinct variables whose logos agree with the call's: each takes
        // its argument's value as it stands.
        bind(base, deref(arg_at(0)));
        for (std::uint32_t k = 1; k < rule.nargs; ++k)
            bind(base + k, deref(arg_at(k)));
    } else if (!unify_rule_head(rule.code, arg_at, base, fresh, !goal.head_logos)) {
        head_failed();
        return false;
    }
    m_counter = base + rule.nvars;
    if constexpr (Watched) {
        if (m_trace)
            write_trace(m_call_line, rule.source->head, rule.source->body, *rule.vars, base);
    }
    enter(rule.body, base, frame, index);
    return true;
}

template <typename ArgAt>
bool Engine::apply_watched(const CRule& rule, ArgAt arg_at, const CGoal& goal, std::uint64_t call_base,
                           Frame* frame, std::uint32_t index) {
    return apply_rule_args<true>(rule, arg_at, goal, call_base, frame, index);
}

bool Engine::apply_rule(const CRule& rule, const Term* args, const CGoal& goal, std::uint64_t call_base,
                        Frame* frame, std::uint32_t index) {
    auto arg_at = [args](std::uint32_t k) { return args[k]; };
    if (m_trace) [[unlikely]]
        return apply_watched(rule, arg_at, goal, call_base, frame, index);
    return apply_rule_args<false>(rule, arg_at, goal, call_base, frame, index);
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
