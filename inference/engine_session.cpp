// The engine's life and its session with the search: making and ending it,
// starting a question, asking for the next answer, the flags a question sets
// and the lines it writes.

#include "inference/engine.hpp"
#include "inference/engine_frames.hpp"

#include "base/error.hpp"

namespace inference {

using frontend::Arena;

Engine::Engine(KnowledgeBase& kb, frontend::Console& console, frontend::EditMessages& messages,
               EngineLimits limits)
    : m_kb(kb),
      m_console(console),
      m_messages(messages),
      m_limits(limits),
      m_break(&console.user_break()),
      m_slots(limits.max_variables),
      m_heap(limits.max_heap_bytes),
      m_runtime_compiler(m_heap, m_bigs, m_names, m_logos) {
    // A budget the address space sets is the memory there is: reaching it is
    // exhausted memory. One of the physical memory or of the user's is the
    // engine's own limit on a proof.
    bool by_address_space = false;
    m_budget = m_limits.memory_budget ? m_limits.memory_budget : default_memory_budget(&by_address_space);
    m_budget_error = by_address_space ? base::error_out_of_memory : base::error_stack_overflow;
    m_heap.set_limit(std::min(m_limits.max_heap_bytes, m_budget), m_budget_error);
    m_store_heap.set_limit(std::min(m_limits.max_heap_bytes, m_budget), m_budget_error);
    m_heap.set_pressure_cue(&m_next_collect);
    m_store_heap.set_pressure_cue(&m_next_collect);
}

Engine::~Engine() {
    while (!m_choices.empty())
        pop_choice();
    release(m_frame);
    m_frame = nullptr;
    while (m_free_frames) {
        Frame* next = m_free_frames->parent;
        delete m_free_frames;
        m_free_frames = next;
    }
}

void Engine::begin(frontend::GoalList question) {
    m_kb.clear_flag(Flag::show_trace);
    m_kb.clear_flag(Flag::pause_after_answers);
    m_kb.set_flag(Flag::pause_after_answers);
    m_trace = false;
    m_console.show_search_cue(true);
    // The table stays as the last search left it, built while its rules
    // are there; a search without `get` left no record to read.
    if (m_uses_get)
        renaming();
    m_renamed_rule = 0;
    m_program = std::make_unique<Program>(m_kb, question, m_names, m_logos);
    m_uses_get = m_program->uses_get();
    m_watched = m_uses_get;
    m_counter = m_program->question_vars().names.size();
    m_peak = m_counter;
    ensure_slots(m_counter + 1);
    for (std::uint64_t v = 0; v < m_counter; ++v)
        m_slots[v].tag = Tag::unbound;
    m_unbound_from = std::max(m_unbound_from, m_counter);
    m_loose_count = 0;
    set_trail_boundary();
    enter_list(m_program->question(), 0, nullptr, 0);  // next() runs even a condition
    m_started = false;
}

bool Engine::next() {
    bool found = true;
    if (m_started)
        found = backtrack();
    m_started = true;
    if (found)
        found = run();
    before_effect();  // the answer line, or the count, is shown next
    return found;
}

const frontend::Value* Engine::answer_value(std::uint64_t variable, Arena& arena) {
    return to_model(Term::make_var(variable), 0, true, VarStyle::answer, arena).value;
}

void Engine::set_flag(Flag flag, bool on) {
    before_effect();
    if (on)
        m_kb.set_flag(flag);
    else
        m_kb.clear_flag(flag);
    if (flag == Flag::show_trace) {
        m_trace = on;
        m_watched = m_uses_get || on;
    } else {
        m_console.show_search_cue(on);
    }
}

void Engine::write_line(const std::string& text) {
    before_effect();
    m_console.write(text);
    m_console.newline();
}

}  // namespace inference
