// The prover loop: goals run one at a time from the current frame; a goal
// that fails sends the engine back to the newest choice point.

#include "inference/engine.hpp"
#include "inference/engine_frames.hpp"
#include "inference/engine_numeric.hpp"

#include "base/error.hpp"
#include "inference/external_data.hpp"
#include "printers/trace_writer.hpp"

namespace inference {

using frontend::Arena;

void Engine::poll_now() {
    m_poll_countdown = poll_steps;
    if (m_break->load(std::memory_order_relaxed))
        base::raise(base::error_user_break);
    if (++m_polls % idle_polls == 0)
        m_console.idle();
}

// ---- frames -------------------------------------------------------------------

// ---- choice points ---------------------------------------------------------------

// The stack of choice points is full: it doubles, but never past the limit
// on their number, which is therefore reached only here.
void Engine::grow_choices() {
    std::size_t n = m_choices.size();
    if (n >= m_limits.max_choice_points)
        base::raise(base::error_stack_overflow);
    if (memory_in_use() + m_choices.capacity() * sizeof(ChoicePoint) > m_budget)
        base::raise(m_budget_error);
    m_choices.reserve(std::min(n == 0 ? std::size_t(1) : 2 * n, m_limits.max_choice_points));
}

void Engine::close_reader(ChoicePoint& cp) {
    delete cp.reader;
    cp.reader = nullptr;
}

// Which bindings backtracking must undo (set_trail_boundary): back at the
// newest choice point, a variable at or above its counter and its watermark
// is one that no term of that state holds (and that no older choice point
// knows either); its number is given out again later and its slot cleared
// then. The renaming table a `get` reads may still name such a variable (of
// a rule application undone, or a head that did not unify): the get sets its
// slot as the state has it (see table_variable).

void Engine::cut_to(std::size_t barrier) {
    while (m_choices.size() > barrier)
        pop_choice();
}

void Engine::undo_trail(std::size_t mark) {
    const std::uint64_t* end = m_trail.data() + m_trail.size();
    for (const std::uint64_t* v = m_trail.data() + mark; v != end; ++v)
        m_slots[*v].tag = Tag::unbound;
    m_trail.resize(mark);
}

void Engine::restore(const ChoicePoint& cp) {
    undo_trail(cp.trail);
    if (m_flag_trail.size() > cp.flag_trail) [[unlikely]]
        undo_flags(cp.flag_trail);
    // Most alternatives make no long number, and many no term: nothing to
    // give back then.
    if (m_heap.mark() != cp.heap)
        m_heap.reset(cp.heap);
    if (m_bigs.mark() != cp.bigs)
        m_bigs.reset(cp.bigs);
    m_peak = std::max(m_peak, m_counter);
    m_counter = cp.counter;
    m_watermark = cp.watermark;
    if (m_loose_count > cp.loose) [[unlikely]]
        m_loose_count = cp.loose;
}

// ---- the loop ----------------------------------------------------------------------

// The steps are compiled into the loop (flatten), which saves a call and
// its register traffic per goal.
[[gnu::flatten]] bool Engine::run() {
    for (;;) {
        if (m_pending) {
            poll_break();
            if (m_counter >= m_next_collect) [[unlikely]] {
                frame_pending();
                maintain();
                continue;
            }
            // The pending goal's continuation is the position itself; the
            // call sets the position, or fails.
            const CGoal& g = *m_pending;
            m_pending = nullptr;
            bool ok = g.op == Op::claim ? call(g, m_pending_base, m_frame, m_index) : simple_goal(g, m_pending_base);
            if (!ok && !backtrack())
                return false;
            continue;
        }
        while (m_frame && m_index == m_frame->count)
            leave_frame();
        if (!m_frame)
            return true;
        poll_break();
        if (m_counter >= m_next_collect) [[unlikely]]
            maintain();
        if (!step(m_frame->goals[m_index]) && !backtrack())
            return false;
    }
}

bool Engine::backtrack() {
    for (;;) {
        if (m_choices.empty()) {
            set_position(nullptr, 0);
            return false;
        }
        poll_break();
        ChoicePoint& cp = m_choices.back();
        restore(cp);
        if (cp.skipped_tail) [[unlikely]] {
            show_head(*cp.skipped_tail, cp.skipped_base);
            cp.skipped_tail = nullptr;
        }
        Frame* f = cp.frame;
        std::uint32_t fi = cp.frame_index;
        const CGoal& g = *cp.goal;
        std::uint64_t base = cp.base;
        switch (cp.kind) {
        case ChoiceKind::rules:
            if (retry_rules(cp))
                return true;
            continue;
        case ChoiceKind::data:
            if (next_data_claim(cp))
                return true;
            continue;
        case ChoiceKind::cond: {
            std::uint32_t k = cp.index;
            Hold hold(*this, f);
            if (k + 1 >= g.nalts)
                pop_choice();
            else
                cp.index = k + 1;
            enter(g.alts[k], base, f, fi);
            return true;
        }
        case ChoiceKind::if_else: {
            Hold hold(*this, f);
            pop_choice();
            enter(g.lists[1], base, f, fi);
            return true;
        }
        case ChoiceKind::non: {
            Hold hold(*this, f);
            pop_choice();
            set_position(f, fi);
            return true;
        }
        case ChoiceKind::make:
            if (finish_make(cp))
                return true;
            continue;
        case ChoiceKind::repeat:
            enter(g.lists[0], base, f, fi, m_choices.size() - 1);
            return true;
        }
    }
}

namespace {

using small_numbers::no_variable;

bool is_number(const Term& t) { return t.tag == Tag::small || t.tag == Tag::big; }

// The simple goals that never bind a variable, whatever their objects.
bool binds_nothing(const CGoal& g) {
    switch (g.op) {
    case Op::eeq:
    case Op::test_var:
    case Op::test_name:
    case Op::test_number:
    case Op::test_quote:
    case Op::test_ascii:
    case Op::test_scan:
    case Op::yes:
    case Op::zap:
        return true;
    case Op::numeric:
        return g.opcode == frontend::Opcode::lt;
    default:
        return false;
    }
}

// One object of a unification goal read in place: an unbound variable (`var`,
// with `term` the variable term that names it in the table, or null when the
// goal's own slot is unbound) or a value that is not compound (`term`: the
// goal's constant or the table's value). False for anything else.
struct Side {
    std::uint64_t var = no_variable;
    const Term* term = nullptr;
};

bool read_side(const SlotTable& slots, const Term& pattern, std::uint64_t base, Side& side) {
    if (pattern.tag != Tag::slot) {
        if (pattern.compound() || pattern.tag == Tag::var || pattern.tag == Tag::unbound)
            return false;
        side.term = &pattern;
        return true;
    }
    std::uint64_t v = base + pattern.u;
    const Term* named = nullptr;
    for (;;) {
        const Term& s = slots[v];
        if (s.tag == Tag::unbound) {
            side.var = v;
            side.term = named;
            return true;
        }
        if (s.tag != Tag::var)
            break;
        named = &s;
        v = s.u;
    }
    const Term& value = slots[v];
    if (value.compound())
        return false;
    side.term = &value;
    return true;
}

// The dereferenced object a side stands for, with the object's logo.
Term side_term(const Side& side, std::uint32_t logo) {
    Term t = side.term ? *side.term : Term::make_var(side.var);
    t.logo = logo;
    return t;
}

}  // namespace

// A unification goal whose objects are variables or constants binds or
// compares in place; compound objects and logos that differ take unify().
bool Engine::unify_objects(const CGoal& g, std::uint64_t base) {
    const Term& a = g.args[0];
    const Term& b = g.args[1];
    Side x;
    Side y;
    if (!read_side(m_slots, a, base, x) || !read_side(m_slots, b, base, y) || !m_logos.compatible(a.logo, b.logo))
        return unify(inst(a, base), inst(b, base));
    if (y.var != no_variable) {
        if (x.var != y.var)
            bind(y.var, side_term(x, a.logo));
        return true;
    }
    if (x.var != no_variable) {
        bind(x.var, side_term(y, b.logo));
        return true;
    }
    return same_constant(*x.term, *y.term);
}

// The goal's own case does all of its work: the kind is tested once.
bool Engine::step(const CGoal& g) {
    std::uint64_t base = m_frame->base;
    switch (g.op) {
    case Op::claim: {
        Frame* f = nullptr;
        std::uint32_t fi = 0;
        after_current(f, fi);
        return call(g, base, f, fi);
    }
    case Op::if_else:
        if (g.light)
            return light_if_else(g, base);
        enter_inner(ChoiceKind::if_else, g, base);
        return true;
    case Op::non:
        if (!g.light) {
            enter_inner(ChoiceKind::non, g, base);
            return true;
        }
        if (light_goal_succeeds(g.lists[0].goals[0], base, true))
            return false;
        break;
    case Op::repeat_until:
        enter_inner(ChoiceKind::repeat, g, base);
        return true;
    case Op::make: {
        Frame* f = nullptr;
        std::uint32_t fi = 0;
        after_current(f, fi);
        push_choice(ChoiceKind::make, &g, f, fi);
        m_choices.back().peak = std::max(m_peak, m_counter);
        m_peak = m_counter;
        m_make_store.clear();
        m_store_heap.clear();
        m_store_bigs.reset(0);
        enter(g.lists[0], base, f, fi, m_choices.size() - 1);
        return true;
    }
    case Op::cond: {
        if (g.nalts == 0)
            return false;
        Frame* f = nullptr;
        std::uint32_t fi = 0;
        after_current(f, fi);
        if (g.nalts > 1) {
            push_choice(ChoiceKind::cond, &g, f, fi);
            m_choices.back().index = 1;
        }
        enter(g.alts[0], base, f, fi);
        return true;
    }
    case Op::commit_if:
        cut_to(m_frame->barrier);
        enter(g.lists[0], base, m_frame->parent, m_frame->parent_index);
        return true;
    case Op::commit_non:
        cut_to(m_frame->barrier);
        return false;
    case Op::commit_repeat:
        cut_to(m_frame->barrier);
        set_position(m_frame->parent, m_frame->parent_index);
        return true;
    case Op::make_collect:
        m_make_store.push_back(copy_term(instantiate(g.args[0], base), m_store_heap, m_store_bigs));
        return false;
    case Op::unify:
        if (!unify_objects(g, base))
            return false;
        break;
    case Op::eeq:
        if (!strictly_equal_objects(g, base))
            return false;
        break;
    case Op::numeric:
        if (!numeric(g, base))
            return false;
        break;
    case Op::test_var:
        if (goal_value(g, base).tag != Tag::var)
            return false;
        break;
    case Op::test_name: {
        Tag t = goal_value(g, base).tag;
        if (t != Tag::atom && t != Tag::name)
            return false;
        break;
    }
    case Op::test_number:
        if (!is_number(goal_value(g, base)))
            return false;
        break;
    case Op::test_quote:
        if (goal_value(g, base).tag != Tag::quote)
            return false;
        break;
    case Op::test_ascii:
        if (goal_value(g, base).tag != Tag::ascii)
            return false;
        break;
    case Op::test_scan:
        if (goal_value(g, base).tag != Tag::scan)
            return false;
        break;
    case Op::yes:
        break;
    case Op::zap:
        return false;
    case Op::get:
        return get(g, base);
    case Op::put:
        return put(g, base);
    case Op::nl:
        before_effect();
        m_console.newline();
        break;
    case Op::trace:
        set_flag(Flag::show_trace, true);
        break;
    case Op::no_trace:
        set_flag(Flag::show_trace, false);
        break;
    case Op::pause:
        set_flag(Flag::pause_after_answers, true);
        break;
    case Op::no_pause:
        set_flag(Flag::pause_after_answers, false);
        break;
    default:
        __builtin_unreachable();  // every kind has its case: no range check
    }
    ++m_index;
    return true;
}

// A control goal whose inner list runs under a choice point of its own: the
// list's commit step cuts back to it.
void Engine::enter_inner(ChoiceKind kind, const CGoal& g, std::uint64_t base) {
    Frame* f = nullptr;
    std::uint32_t fi = 0;
    after_current(f, fi);
    push_choice(kind, &g, f, fi);
    enter(g.lists[0], base, f, fi, m_choices.size() - 1);
}

// The goals that never open an alternative nor change the counter, as the
// condition of a light if_else or non runs them, or as the pending goal.
bool Engine::simple_goal(const CGoal& g, std::uint64_t base) {
    switch (g.op) {
    case Op::unify:
        return unify_objects(g, base);
    case Op::eeq:
        return strictly_equal_objects(g, base);
    case Op::numeric:
        return numeric(g, base);
    case Op::yes:
        return true;
    case Op::zap:
        return false;
    default: {
        Term t = goal_value(g, base);
        switch (g.op) {
        case Op::test_var: return t.tag == Tag::var;
        case Op::test_name: return t.tag == Tag::atom || t.tag == Tag::name;
        case Op::test_number: return is_number(t);
        case Op::test_quote: return t.tag == Tag::quote;
        case Op::test_ascii: return t.tag == Tag::ascii;
        default: return t.tag == Tag::scan;
        }
    }
    }
}

bool Engine::pending_goal(const CGoal& g, std::uint64_t base) {
    return simple_goal(g, base);
}

// Runs a simple goal with every binding trailed; the bindings are undone
// when it fails, or always with `undo`.
bool Engine::light_goal_succeeds(const CGoal& goal, std::uint64_t base, bool undo) {
    // A comparison or a test leaves nothing to undo.
    if (binds_nothing(goal))
        return simple_goal(goal, base);
    return trailed_goal_succeeds(goal, base, undo);
}

// A simple goal opens and closes no choice point: the boundary it saves is
// still right after it.
bool Engine::trailed_goal_succeeds(const CGoal& goal, std::uint64_t base, bool undo) {
    std::size_t mark = m_trail.size();
    std::size_t flag_mark = m_flag_trail.size();
    std::uint64_t below = m_trail_below;
    m_trail_below = trail_every_binding;
    bool ok;
    try {
        ok = simple_goal(goal, base);
    } catch (...) {
        m_trail_below = below;
        throw;
    }
    m_trail_below = below;
    if (!ok || undo) {
        undo_trail(mark);
        undo_flags(flag_mark);
    } else if (m_choices.empty()) {
        m_trail.resize(mark);
        m_flag_trail.resize(flag_mark);
    }
    return ok;
}

// An if_else whose condition is one simple goal: the condition runs in place
// and the then or the else branch goes on, as the general form would. A non
// of one simple goal likewise runs it in place and keeps no binding.
bool Engine::light_if_else(const CGoal& g, std::uint64_t base) {
    Frame* f = nullptr;
    std::uint32_t fi = 0;
    after_current(f, fi);
    enter(light_branch(g, base), base, f, fi);
    return true;
}

CList Engine::light_branch(const CGoal& g, std::uint64_t base) {
    if (light_goal_succeeds(g.lists[0].goals[0], base, false))
        return g.lists[0].goals[1].lists[0];
    return g.lists[1];
}

// A call whose index skipped rules after the one it tried last leaves, when
// it fails, the renaming table of its topic's last rule, whose head was
// renamed from the call's counter and did not unify. That happens when
// backtracking reaches the choice point that was the newest one at the call
// (calls cut away by a commit never fail). With no candidate at all it is
// now; with no choice point the search ends on failure and nothing reads it.
void Engine::skipped_rules(const CTopic& topic, std::uint32_t last) {
    if (last == topic.last_rule)
        return;
    if (last == no_rule) {
        show_head(topic.rules.back(), m_counter);
        return;
    }
    if (m_choices.empty() || m_choices.back().skipped_tail)
        return;  // an earlier call fails after this one and shows its own
    m_choices.back().skipped_tail = &topic.rules.back();
    m_choices.back().skipped_base = m_counter;
}

// The renaming table of the application recorded last: its rule's names
// from its counter on (the head's only when the head did not unify), and no
// names a `get` added before it.
void Engine::rebuild_renaming() {
    static_assert(alignof(CRule) > 1, "the low bit of a rule's address is free");
    const auto* rule = reinterpret_cast<const CRule*>(m_renamed_rule & ~std::uintptr_t(1));
    m_renaming.vars = rule->vars;
    m_renaming.base = m_renamed_base;
    m_renaming.whole_rule = (m_renamed_rule & 1) == 0;
    m_renaming.extra.clear();
    m_renamed_rule = 0;
}

// The end of a make: every solution of the claim has been collected and the
// binding state is back to the one the make started from.
bool Engine::finish_make(const ChoicePoint& cp) {
    const CGoal& g = *cp.goal;
    std::uint64_t base = cp.base;
    Frame* f = cp.frame;
    std::uint32_t fi = cp.frame_index;
    std::uint64_t saved_peak = cp.peak;
    Hold hold(*this, f);
    pop_choice();
    std::uint64_t inner_peak = std::max(m_peak, m_counter);
    m_peak = std::max(saved_peak, inner_peak);
    // The inner proof's variables were not trailed; the result names some of
    // them, unbound in the state the make started from. (A binding a `get`
    // gave one of those numbers before the make goes too: the proofs gave
    // the number out again, which makes a variable new.) Reading first
    // spares the pages the slot collector gave back.
    for (std::uint64_t v = std::max(m_counter, m_watermark); v < inner_peak; ++v)
        if (m_slots[v].tag != Tag::unbound)
            m_slots[v].tag = Tag::unbound;
    Term list;
    list.tag = Tag::nil;
    list.logo = g.star_logo;
    m_copied_vars_end = 0;
    for (std::size_t k = m_make_store.size(); k-- > 0;) {
        Term* c = m_heap.new_cell();
        Term element = copy_term(m_make_store[k], m_heap, m_bigs);
        element.logo = g.args[0].logo;
        c[0] = element;
        c[1] = list;
        bool ground = element.ground() && list.ground();
        list.tag = Tag::cons;
        list.cell = c;
        list.flags = ground ? Term::cell_ground : 0;
    }
    // Numbers from the counter on are given out again; those of the result's
    // variables must keep naming them (so their slots are not cleared and a
    // head binding them is occurs-checked), the others are new again. With a
    // `get`, the renaming table may still name any variable of the proofs.
    if (m_uses_get)
        m_watermark = std::max(m_watermark, inner_peak);
    else
        m_watermark = std::max(m_watermark, m_copied_vars_end);
    m_make_store.clear();
    m_store_heap.clear();
    m_store_bigs.reset(0);
    bool ok = unify(instantiate(g.args[1], base), list);
    if (ok)
        set_position(f, fi);
    return ok;
}

}  // namespace inference
