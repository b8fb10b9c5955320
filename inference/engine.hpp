#pragma once
// The resolution engine: a depth-first prover with chronological
// backtracking, written as one loop over an explicit goal continuation and a
// stack of choice points (no C++ recursion that grows with the proof).
//
// The binding state of the language is held in a mutable form that behaves
// exactly like the immutable one:
// - a variable is its number; the binding table holds one slot per number;
// - the counter, the heap top and the store of large numbers are saved in
//   each choice point and restored when the engine backtracks to it;
// - a binding goes on the trail, to be undone on backtracking, when its
//   variable is below the counter and the watermark of the newest choice
//   point. A variable made since is above them once the engine is back
//   there; its slot may keep a stale value, and is cleared when its number
//   is given out again. So every slot below max(counter, watermark) holds
//   the binding the immutable state has, and no live term holds a variable
//   above that;
// - renaming a rule application that starts at counter c gives slot i the
//   number c + i, and the counter moves on by the number of the rule's
//   variables when its head unifies.
// Variables with the same number are therefore the same variable, as with
// names in the immutable model (this matters after `make`, which sets the
// counter back, and for `get`, which looks names up in the renaming table).

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/error.hpp"
#include "frontend/arena.hpp"
#include "frontend/console.hpp"
#include "frontend/edit_messages.hpp"
#include "frontend/knowledge_base.hpp"
#include "inference/bindings.hpp"
#include "inference/compiled_rules.hpp"
#include "inference/heap_collector.hpp"
#include "inference/kept_args.hpp"
#include "inference/logo_table.hpp"
#include "inference/term.hpp"

namespace inference {

struct EngineLimits {
    std::size_t max_frames = std::size_t(1) << 22;
    std::size_t max_choice_points = std::size_t(1) << 23;
    // Slots of the fallback reservation (address space only, filled as used);
    // the binding table takes them only where it finds no span of its own.
    std::size_t max_variables = std::size_t(1) << 30;
    std::size_t max_heap_bytes = std::size_t(3) << 30;
    // Everything the engine allocates (terms, variable slots, long numbers,
    // frames, choice points, work stacks), in bytes; 0: default_memory_budget().
    std::size_t memory_budget = 0;
    // Variables made between two collections of unreachable slots, at least.
    std::uint64_t collection_step = std::uint64_t(1) << 18;
    // Tests: clear every unreachable slot one by one instead of giving back
    // whole pages, so that a variable wrongly taken for unreachable shows.
    bool clear_each_slot = false;
    // Tests: collect after every large number made, so that a number freed
    // while a term still holds it shows (it reads as zero afterwards).
    bool collect_every_number = false;
};

// A quarter of the physical memory, and no more than a quarter of the
// address space the process may use; at least 64 MiB. `by_address_space`
// tells whether the address space was the smaller.
std::size_t default_memory_budget(bool* by_address_space = nullptr);

// One goal list being proved: the goals, the base counter of the rule
// application they belong to, and where to go on when the list is done.
struct Frame {
    std::uint32_t refs = 1;
    std::uint32_t parent_index = 0;
    const CGoal* goals = nullptr;
    std::uint32_t count = 0;
    std::uint64_t base = 0;
    Frame* parent = nullptr;
    std::size_t barrier = 0;  // inner lists of control goals: their choice point
    std::uint32_t epoch = 0;  // the last collection that visited the frame
};

enum class ChoiceKind : std::uint8_t { rules, data, cond, if_else, non, make, repeat };

struct ExternalReader;

struct CopyItem {
    const Term* from;  // the arguments copied
    Term* to;          // ... and where they go
    std::uint32_t arity;
};

struct ChoicePoint {
    ChoiceKind kind = ChoiceKind::rules;
    std::uint32_t index = 0;  // rules: where the next rule is (see try_rules); cond: the next alternative
    Frame* frame = nullptr;   // the continuation (owned reference)
    std::uint32_t frame_index = 0;
    std::uint32_t loose = 0;  // programs with `get`: m_loose_count then
    std::uint64_t counter = 0;
    std::uint64_t watermark = 0;
    std::uint64_t peak = 0;  // make: the peak of the counter before it (see m_peak)
    std::size_t trail = 0;
    std::size_t flag_trail = 0;
    Heap::Mark heap;
    std::size_t bigs = 0;
    const CGoal* goal = nullptr;
    std::uint64_t base = 0;
    const Term* args = nullptr;  // rules, data: the call's arguments
    KeptArgs::Mark kept_args;    // m_kept_args before the arguments were kept
    ExternalReader* reader = nullptr;  // data (owned)
    // Programs with `get`: the first call made since this choice point whose
    // last rules the index skipped. When backtracking comes back here, that
    // call has failed, and its last rule's head was the last one renamed.
    const CRule* skipped_tail = nullptr;
    std::uint64_t skipped_base = 0;
};

// The table of renamed variables that a `get` consults: the rule application
// renamed last (only its head when the head did not unify) and the names that
// `get` goals added since.
struct RenamingTable {
    const VarNames* vars = nullptr;
    std::uint64_t base = 0;
    bool whole_rule = false;
    std::vector<std::pair<std::string, std::uint64_t>> extra;
};

class Engine {
public:
    Engine(KnowledgeBase& kb, frontend::Console& console, frontend::EditMessages& messages,
           EngineLimits limits = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Compiles the stored description and the given question and prepares the
    // search (the question's variables are numbered from 0 in order of first
    // occurrence). Writes the search cue and resets the flags.
    void begin(frontend::GoalList question);
    // The next answer: true when one was found, false when none is left.
    // Raises base::Error when the search is abandoned.
    bool next();

    // The question's variables: names and numbers, in order of first occurrence.
    const VarNames& question_vars() const { return m_program->question_vars(); }
    // The value of a variable with bindings applied, as a model tree in `arena`;
    // unbound variables are written "~V" + fresh name.
    const frontend::Value* answer_value(std::uint64_t variable, frontend::Arena& arena);

private:
    // ---- bindings (unify.cpp) ----
    Term deref(Term t) const {
        std::uint32_t logo = t.logo;
        while (t.tag == Tag::var) {
            const Term& s = m_slots[t.u];
            if (s.tag == Tag::unbound)
                break;
            t = s;
        }
        t.logo = logo;
        return t;
    }
    // deref() in place: the cell at the end of the chain from `t`, the
    // variable's own term when it is unbound. Its logo is not `t`'s.
    const Term& walk(const Term& t) const {
        const Term* c = &t;
        while (c->tag == Tag::var) {
            const Term& s = m_slots[c->u];
            if (s.tag == Tag::unbound)
                break;
            c = &s;
        }
        return *c;
    }
    static Term with_logo(Term t, std::uint32_t logo) { t.logo = logo; return t; }
    // The trail rule: whether backtracking must undo what is set on `var`.
    bool trailed(std::uint64_t var) const { return var < m_trail_below; }
    void bind(std::uint64_t var, Term value) {
        m_slots[var] = value;
        if (trailed(var))
            m_trail.push_back(var);
    }
    // Which bindings backtracking must undo (see engine.cpp).
    void set_trail_boundary() {
        m_trail_below = m_choices.empty() ? 0 : std::max(m_choices.back().counter, m_choices.back().watermark);
    }
    static constexpr std::uint64_t trail_every_binding = ~std::uint64_t(0);
    // New variables [base, base + n) read as unbound; only slots below
    // m_unbound_from can be stale. Those below the watermark are the
    // variables of a make's result and keep their values. (A number `get`
    // read from the renaming table of an undone rule application, with the
    // binding the get gave it, is new all the same.)
    void clear_new_slots(std::uint64_t base, std::uint64_t n) {
        std::uint64_t end = base + n;
        std::uint64_t from = m_unbound_from;
        if (base >= from) {
            m_unbound_from = end;
            return;
        }
        for (std::uint64_t v = std::max(base, m_watermark); v < end; ++v)
            m_slots[v].tag = Tag::unbound;
        if (end > from)
            m_unbound_from = end;
    }
    // The numbers [counter, count) are about to be given out: their slots
    // are mapped (see SlotTable).
    void ensure_slots(std::uint64_t count) {
        if (count > m_slots.window_end() || m_counter < m_slots.window_begin()) [[unlikely]]
            map_slots(count);
    }
    void map_slots(std::uint64_t count);
    void undo_trail(std::size_t mark);
    void undo_flags(std::size_t mark);  // known-ground flags set on older slots
    // Gives back the slots of variables that no open alternative can reach
    // (slot_collector.cpp).
    void collect_slots();
    void prune_trails(std::uint64_t top);  // after the marking of collect_slots
    std::uint64_t release_slots(std::uint64_t top);
    // At the collection cue: a memory check, a collection when one is due
    // or the budget is reached, and the end of the search (stack overflow
    // or out of memory) when the memory in use stays above the budget.
    void maintain();
    std::size_t memory_in_use() const;
    // Whether `var` occurs in the compound `t`; `ground` tells whether the
    // walk met no unbound variable at all.
    bool occurs(std::uint64_t var, Term t, bool& ground);
    struct Reached;
    Reached reach(std::uint64_t var) const;
    bool bind_checked(std::uint64_t var, Term value) {
        if (!value.compound() || value.ground()) {
            bind(var, value);
            return true;
        }
        return bind_checked_compound(var, value);
    }
    bool bind_checked_compound(std::uint64_t var, Term value);
    // Value unification of two objects; a pair with a constant or a variable
    // on one side needs no work stack.
    bool unify(Term a, Term b, bool check_top_logos = true) {
        if (check_top_logos && !m_logos.compatible(a.logo, b.logo)) [[unlikely]]
            logos_differ(a, b);
        const Term& x = walk(a);
        const Term& y = walk(b);
        if (x.compound() && y.compound())
            return unify_compound(x, y);
        return unify_values(x, a.logo, y, b.logo);
    }
    // The rows of value unification for two cells that are not both
    // compound, reached from objects of logos `xl` and `yl` (see walk()):
    // the same variable; a variable bound to the other value, the second
    // side's first; equal constants. Every binding a unification makes goes
    // through here or through a rule's head code (head_run.hpp).
    [[gnu::always_inline]] bool unify_values(const Term& x, std::uint32_t xl, const Term& y, std::uint32_t yl) {
        if (y.tag == Tag::var)
            return (x.tag == Tag::var && x.u == y.u) || bind_checked(y.u, with_logo(x, xl));
        if (x.tag == Tag::var)
            return bind_checked(x.u, with_logo(y, yl));
        if (x.tag == Tag::atom)  // the usual constant: no other tag equals one
            return y.tag == Tag::atom && x.u == y.u;
        return same_constant(x, y);
    }
    // Two compounds reached by walk(), their own logos checked.
    bool unify_compound(const Term& x, const Term& y);
    bool same_constant(const Term& x, const Term& y) const;
    // Runs a rule's head code against the call's arguments for the application
    // at `base` (head_run.hpp). With `fresh`, no live term holds a variable of
    // the application yet, so a slot met first takes the call's value as it
    // stands; `check_top` keeps the logo checks of the arguments themselves.
    template <typename ArgAt>
    bool unify_rule_head(const HeadCode& code, ArgAt arg, std::uint64_t base, bool fresh, bool check_top);
    [[noreturn, gnu::noinline, gnu::cold]] void head_logos_differ(const HeadInstr* in, std::uint32_t child,
                                                                  Term call, Term pattern, std::uint64_t base,
                                                                  bool fresh);
    bool strictly_equal(Term a, Term b);
    [[noreturn]] void logos_differ(Term a, Term b);
    Term instantiate(Term pattern, std::uint64_t base);
    // instantiate() with the common cases (a slot, a constant) inline.
    Term inst(const Term& pattern, std::uint64_t base) {
        if (pattern.tag == Tag::slot)
            return Term::make_var(base + pattern.u, pattern.logo);
        if (!pattern.compound() || pattern.no_vars())
            return pattern;
        return instantiate(pattern, base);
    }
    // Replaces the bound variables among the arguments of the new compound
    // `holder` points to by their values and marks it ground, or `holder`
    // known to be ground, when it is.
    void ground_instance(Term& holder);
    const Term* instantiate_args(const Term* args, std::uint32_t n, std::uint64_t base);
    // Also raises m_copied_vars_end above every variable the copy holds.
    Term copy_term(Term t, Heap& heap, BigStore& bigs);

    // ---- prover (engine.cpp) ----
    bool run();
    bool step(const CGoal& goal);
    bool simple_goal(const CGoal& goal, std::uint64_t base);
    void enter_inner(ChoiceKind kind, const CGoal& goal, std::uint64_t base);
    // The value of a goal's first object, dereferenced.
    Term goal_value(const CGoal& goal, std::uint64_t base) const {
        Term t = goal.args[0];
        if (t.tag == Tag::slot)
            t = deref(Term::make_var(base + t.u));
        return t;
    }
    bool unify_objects(const CGoal& goal, std::uint64_t base);
    bool light_if_else(const CGoal& goal, std::uint64_t base);
    bool light_goal_succeeds(const CGoal& goal, std::uint64_t base, bool undo);
    [[gnu::noinline, gnu::flatten]] bool trailed_goal_succeeds(const CGoal& goal, std::uint64_t base, bool undo);
    bool backtrack();
    void restore(const ChoicePoint& cp);
    // A choice point of the state as it is now (a call's sets its arguments
    // and next rule after this); inline, as a call pushes one per alternative.
    void push_choice(ChoiceKind kind, const CGoal* goal, Frame* frame, std::uint32_t index) {
        if (m_choices.size() == m_choices.capacity()) [[unlikely]]
            grow_choices();
        retain(frame);
        m_choices.push_back({.kind = kind, .frame = frame, .frame_index = index, .loose = m_loose_count,
                             .counter = m_counter, .watermark = m_watermark, .trail = m_trail.size(),
                             .flag_trail = m_flag_trail.size(), .heap = m_heap.mark(), .bigs = m_bigs.mark(),
                             .goal = goal, .base = m_frame ? m_frame->base : 0, .kept_args = m_kept_args.mark()});
        m_trail_below = std::max(m_counter, m_watermark);  // set_trail_boundary() with it the newest
    }
    [[gnu::noinline, gnu::cold]] void grow_choices();
    void pop_choice() {
        ChoicePoint& cp = m_choices.back();
        release(cp.frame);
        if (cp.reader) [[unlikely]]
            close_reader(cp);
        // The arguments stay readable for the call's last alternative, which
        // runs right after its choice point goes (nothing is kept in between).
        m_kept_args.reset(cp.kept_args);
        m_choices.pop_back();
        if (m_choices.empty()) {
            m_trail.clear();
            m_flag_trail.clear();
        }
        set_trail_boundary();
    }
    [[gnu::noinline, gnu::cold]] void close_reader(ChoicePoint& cp);
    void cut_to(std::size_t barrier);
    void set_position(Frame* frame, std::uint32_t index);
    void enter(CList list, std::uint64_t base, Frame* parent, std::uint32_t parent_index,
               std::size_t barrier = 0);
    void enter_list(CList list, std::uint64_t base, Frame* parent, std::uint32_t parent_index);
    void go_on(CList list, std::uint64_t base, Frame* parent, std::uint32_t parent_index);
    void enter_frame(CList list, std::uint64_t base, Frame* parent, std::uint32_t parent_index,
                     std::size_t barrier);
    // The branch of a light if_else its condition chooses (the condition runs).
    [[gnu::noinline, gnu::flatten]] CList light_branch(const CGoal& goal, std::uint64_t base);
    // The goals besides claims that run as the pending goal: those that
    // neither read nor move the position (simple_goal() runs them).
    static bool runs_pending(const CGoal& goal) {
        return static_cast<unsigned>(goal.op) - static_cast<unsigned>(Op::unify) <=
               static_cast<unsigned>(Op::zap) - static_cast<unsigned>(Op::unify);
    }
    // A simple goal the call's loop runs (the pending goal, or the next goal
    // of the frame), kept out of the flattened call.
    [[gnu::noinline, gnu::flatten]] bool pending_goal(const CGoal& goal, std::uint64_t base);
    void after_current(Frame*& frame, std::uint32_t& index) const;
    void leave_frame();
    void frame_pending();
    Frame* new_frame();
    void retain(Frame* f) {
        if (f)
            ++f->refs;
    }
    void release(Frame* f);
    // Holds a reference to a frame for a scope, also when an error unwinds it.
    struct Hold {
        Engine& engine;
        Frame* frame;
        Hold(Engine& e, Frame* f) : engine(e), frame(f) { engine.retain(f); }
        ~Hold() { engine.release(frame); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    };
    // At every step: a count down; every poll_steps steps the user break is
    // looked at, and every idle_polls looks Console::idle runs. The first
    // step of a search looks at once, and so does before_effect().
    void poll_break() {
        if (--m_poll_countdown == 0) [[unlikely]]
            poll_now();
    }
    [[gnu::noinline, gnu::cold]] void poll_now();
    // Before anything a goal shows or reads: a break pressed since the last
    // look ends the search first, as a look at every step would.
    void before_effect() {
        if (m_break->load(std::memory_order_relaxed))
            base::raise(base::error_user_break);
    }

    // A claim with its continuation: the frame and the index where the proof
    // goes on after it (after_current() from a frame; the position itself
    // for the pending goal).
    bool call(const CGoal& goal, std::uint64_t base, Frame* frame, std::uint32_t index);
    bool call_one(const CGoal& goal, std::uint64_t base, Frame* frame, std::uint32_t index);
    // The call's arguments from `from` on, made by its put code in `regs`
    // (room in m_kept_args).
    void put_args(const CGoal& goal, std::uint64_t base, std::uint32_t from, Term* regs);
    // The rare paths of a call stay out of the flattened call body.
    [[noreturn, gnu::noinline, gnu::cold]] void unresolved_claim(const CGoal& goal, std::uint64_t base);
    bool try_rules(ChoicePoint* cp, const CTopic& topic, std::uint32_t first, const Term* args,
                   const CGoal& goal, std::uint64_t base, Frame* frame, std::uint32_t index) {
        return try_candidates(cp, topic, candidates(topic, goal, args), first, args, goal, base, frame, index);
    }
    bool retry_rules(ChoicePoint& cp);
    // try_rules() with the call's candidate list already found. `kept`, from
    // a call with arguments: the mark of m_kept_args before them (they stay
    // kept when the call leaves a choice point).
    bool try_candidates(ChoicePoint* cp, const CTopic& topic, const std::uint32_t* list, std::uint32_t first,
                        const Term* args, const CGoal& goal, std::uint64_t base, Frame* frame,
                        std::uint32_t index, const KeptArgs::Mark* kept = nullptr);
    const std::uint32_t* candidates(const CTopic& topic, const CGoal& goal, const Term* args) const;
    std::uint32_t next_candidate(const CTopic& topic, std::uint32_t from, const Term* args) const;
    bool apply_rule(const CRule& rule, const Term* args, const CGoal& goal, std::uint64_t call_base,
                    Frame* frame, std::uint32_t index);
    // apply_rule() with `arg_at(k)` giving the call's argument k (from a
    // buffer, or made from the goal's template as the head needs it). Only
    // `Watched` writes the trace; apply_watched() is that one, out of line
    // but in one body, so that the usual application spends nothing on it.
    template <bool Watched, typename ArgAt>
    bool apply_rule_args(const CRule& rule, ArgAt arg_at, const CGoal& goal, std::uint64_t call_base,
                         Frame* frame, std::uint32_t index);
    template <typename ArgAt>
    [[gnu::noinline, gnu::flatten]] bool apply_watched(const CRule& rule, ArgAt arg_at, const CGoal& goal,
                                                       std::uint64_t call_base, Frame* frame, std::uint32_t index);
    [[gnu::noinline]] void write_trace(const std::string& call_line, const frontend::Claim& head,
                     frontend::GoalList body, const VarNames& vars, std::uint64_t base);
    [[gnu::noinline]] std::string call_line(const CGoal& goal, std::uint64_t base);
    bool finish_make(const ChoicePoint& cp);
    // Programs with `get`: the renaming table as the rules a call's index
    // skipped leave it. `last` is the candidate tried last, no_rule for none.
    // The callers leave out the usual case, the topic's last rule tried last
    // (or a topic without rules), which leaves the table as it is.
    [[gnu::noinline, gnu::cold]] void skipped_rules(const CTopic& topic, std::uint32_t last);
    // The renaming table of `rule` renamed from `base`, recorded (see
    // m_renamed_rule): the whole rule's, unless head_failed() follows.
    void note_renamed(const CRule& rule, std::uint64_t base) {
        m_renamed_rule = reinterpret_cast<std::uintptr_t>(&rule);
        m_renamed_base = base;
    }
    // Nothing reads the table between the two (one instruction; without
    // `get` the record is never read).
    void head_failed() { m_renamed_rule |= 1; }
    void show_head(const CRule& rule, std::uint64_t base) {
        note_renamed(rule, base);
        head_failed();
    }
    // The renaming table, brought up to date with the application recorded
    // last: every reader and writer of it goes through here.
    RenamingTable& renaming() {
        if (m_renamed_rule) [[unlikely]]
            rebuild_renaming();
        return m_renaming;
    }
    [[gnu::noinline, gnu::cold]] void rebuild_renaming();
    void set_flag(Flag flag, bool on);

    // ---- goals (goals_numeric.cpp, goals_io.cpp) ----
    bool numeric(const CGoal& goal, std::uint64_t base);  // engine_numeric.hpp
    bool numeric_general(const CGoal& goal, std::uint64_t base);
    bool strictly_equal_objects(const CGoal& goal, std::uint64_t base);  // engine_numeric.hpp
    [[noreturn]] void invalid_numeric(const CGoal& goal, std::uint64_t base);
    bool key(const CGoal& goal, std::uint64_t base);
    bool put(const CGoal& goal, std::uint64_t base);
    bool get(const CGoal& goal, std::uint64_t base);
    Term from_model(const frontend::Object& object);
    std::uint64_t renamed_variable(std::string_view name);
    std::uint64_t table_variable(std::uint64_t number);
    Term number_term(Num value);

    // ---- data files (external_data.cpp) ----
    // `frame`, `index`: the call's continuation, as for call().
    [[gnu::noinline]] bool call_data(const CGoal& goal, const CTopic& topic, std::uint64_t base, Frame* frame,
                                     std::uint32_t index);
    bool next_data_claim(ChoicePoint& cp);

    // ---- model trees for output (model_conversion.cpp) ----
    enum class VarStyle { trace, answer };
    frontend::Object to_model(Term t, std::uint64_t base, bool substitute, VarStyle style,
                              frontend::Arena& arena);
    frontend::Object source_object(const frontend::Object& object, const VarNames& vars,
                                   std::uint64_t base, bool substitute, frontend::Arena& arena);
    frontend::Goal source_goal(const frontend::Goal& goal, const VarNames& vars, std::uint64_t base,
                               frontend::Arena& arena);
    frontend::ObjectList source_objects(frontend::ObjectList objects, const VarNames& vars,
                                        std::uint64_t base, bool substitute, frontend::Arena& arena);
    std::string value_text(Term t);               // trace form, substituted
    std::string object_text_with_logo(Term t);    // logo ":" value
    std::string generic_objects(frontend::ObjectList objects);
    void write_line(const std::string& text);

    KnowledgeBase& m_kb;
    frontend::Console& m_console;
    frontend::EditMessages& m_messages;
    EngineLimits m_limits;
    const std::atomic<bool>* m_break = nullptr;
    static constexpr std::uint32_t poll_steps = 64;
    static constexpr std::uint32_t idle_polls = 1024;  // every 65,536 steps
    std::uint32_t m_poll_countdown = 1;
    std::uint32_t m_polls = 0;

    NameTable m_names;
    LogoTable m_logos;
    std::unique_ptr<Program> m_program;

    SlotTable m_slots;
    std::vector<std::uint64_t> m_trail;
    std::vector<std::uint64_t> m_flag_trail;  // slots flagged known-ground, to clear on backtracking
    std::vector<ChoicePoint> m_choices;
    Heap m_heap;
    BigStore m_bigs;
    // Kept in m_heap, the arguments of a call with an open alternative would
    // stay until backtracking reaches an older choice point.
    KeptArgs m_kept_args;
    Compiler m_runtime_compiler;  // data-file claims, into the runtime heap
    std::uint64_t m_counter = 0;
    std::uint64_t m_watermark = 0;  // no live term holds a variable >= max(counter, this)
    // The highest counter since the innermost make began is the greater of
    // this and the counter: it is raised only when the counter goes down.
    std::uint64_t m_peak = 0;
    std::uint64_t m_next_collect = 0;  // the counter that runs maintain(); 0 asks for a memory check
    std::uint64_t m_collect_at = 0;    // the counter of the next collection
    std::size_t m_budget = 0;
    int m_budget_error = 0;            // what reaching it is
    std::size_t m_slot_bytes = 0;      // slot memory at the last collection
    std::uint64_t m_slot_counter = 0;  // the counter then
    std::size_t m_frames_made = 0;
    // Bindings of variables below this number go on the trail: see
    // set_trail_boundary; every binding in the condition of a light if_else.
    std::uint64_t m_trail_below = 0;
    // In programs without `get`, every slot from this number on is unbound;
    // it is at or above the counter and the watermark, and grows as numbers
    // are given out.
    std::uint64_t m_unbound_from = 0;
    std::uint32_t m_epoch = 0;
    std::uint32_t m_loose_count = 0;  // see m_loose

    Frame* m_frame = nullptr;
    std::uint32_t m_index = 0;
    // A claim that runs next without a frame of its own (a body or branch of
    // that one goal), with the base of its rule application; the position is
    // then where the proof goes on after it.
    const CGoal* m_pending = nullptr;
    std::uint64_t m_pending_base = 0;
    Frame* m_free_frames = nullptr;
    std::size_t m_live_frames = 0;
    bool m_started = false;
    bool m_trace = false;  // rule applications write the trace (apply_watched)
    // The program has a `get`, which reads the renaming table: the table is
    // kept (also as the rules the index skips would leave it).
    bool m_uses_get = false;
    bool m_watched = false;  // m_uses_get or m_trace: a call checks either

    // In a program with `get`, every rule application records itself as the
    // one renamed last: the rule's address, with its low bit set when the
    // head did not unify, and the counter it was renamed from; the table is
    // built from that when it is read. 0: m_renaming shows it already (or,
    // without `get`, nothing reads it).
    // (Kept apart: side by side, GCC makes the two stores one vector store,
    // which takes more instructions.)
    std::uintptr_t m_renamed_rule = 0;
    RenamingTable m_renaming;  // read through renaming()
    std::uint64_t m_renamed_base = 0;
    Heap m_store_heap{std::size_t(3) << 30};
    BigStore m_store_bigs;
    std::vector<Term> m_make_store;
    std::uint64_t m_copied_vars_end = 0;  // see copy_term

    // Unification and strict equality: the rest of a row of argument pairs
    // while a compound pair among them is worked on.
    struct ArgRun {
        const Term* x;
        const Term* y;
        std::uint32_t next, end;
    };
    std::vector<ArgRun> m_pairs;
    std::vector<Term> m_walk;                    // occurs check work stack
    std::vector<std::uint64_t> m_walked;         // occurs check: variables whose values it walked
    std::string m_call_line;                     // its "call>" trace line
    std::vector<HeadLevel> m_head_levels;        // head code: the compounds open
    std::vector<CopyItem> m_copy_items;          // instantiation work stack
    std::vector<Term*> m_made;                   // instantiation: where each compound made is held

    // The collector's (slot_collector.cpp), kept apart from the prover's state.
    LiveSet m_live;                          // collector: the variables marked live
    HeapCompactor m_compactor;               // collector: the heap above the newest choice point
    // The heap's growth that calls for a compaction, at least: at first and
    // after one that gave back little, and after one that gave back most.
    static constexpr std::size_t compact_first = std::size_t(16) << 20;
    static constexpr std::size_t compact_step = std::size_t(4) << 20;
    std::size_t m_compact_at = compact_first;  // heap bytes in use that call for it
    // Variables a `get` read from a renaming table that backtracking left
    // behind (at or above the counter then): a binding it gives them is
    // held by nothing the collector walks, so it keeps them while bound.
    std::vector<std::uint64_t> m_stale_named;
    std::uint64_t note_named(std::uint64_t v) {
        if (v >= m_counter)
            m_stale_named.push_back(v);
        return v;
    }
    // The bindings a `get` gave such variables at or above max(counter,
    // watermark), oldest first: the first m_loose_count entries. Each choice
    // point keeps how many there were, and backtracking to it drops the later
    // ones. Bindings up there are not trailed, so a slot there may hold one
    // of a proof undone since: where `get` reads such a number (or takes
    // it), the slot is set from here.
    struct LooseBinding {
        std::uint64_t var;
        Term value;
    };
    std::vector<LooseBinding> m_loose;
    std::span<LooseBinding> loose_bindings() { return {m_loose.data(), m_loose_count}; }
    std::span<const LooseBinding> loose_bindings() const { return {m_loose.data(), m_loose_count}; }
    Term loose_value(std::uint64_t v) const;
    // The slots [from, to), all at or above max(counter, watermark), as the
    // state has them: unbound, or bound by a `get` (m_loose).
    void reset_stale_slots(std::uint64_t from, std::uint64_t to);
    std::vector<std::uint64_t> m_mark_vars;  // collector: work stacks
    std::vector<ArgSpan> m_mark_nodes;
};

}  // namespace inference
