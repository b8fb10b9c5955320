// The goals that talk to the user: put, get and key (nl is a plain newline).
// `get` reads its answer with the language's own scanner and object parser
// and renames the object it read through the engine's table of renamed
// variables, as it stands after the rule application renamed last.

#include "base/error.hpp"
#include "frontend/parser.hpp"
#include "frontend/scanner.hpp"
#include "inference/engine.hpp"
#include "printers/trace_writer.hpp"

namespace inference {

using frontend::Arena;

bool Engine::put(const CGoal& g, std::uint64_t base) {
    Term t = inst(g.args[0], base);
    std::string text;
    if (g.mode == frontend::IndexMode::indexes) {
        printers::write_logo(text, m_logos.logo(t.logo));
        printers::write_punct(text, frontend::Punct::colon_);
    }
    text += value_text(t);
    before_effect();
    m_console.write(text);
    ++m_index;
    return true;
}

bool Engine::key(const CGoal& g, std::uint64_t base) {
    if (g.nargs != 1 || !m_logos.compatible(g.args[0].logo, m_logos.key_logo())) {
        Arena arena;
        write_line("!!! [xeq_key] invalid arguments!");
        write_line("!!! OBJECTL=" +
                   generic_objects(source_objects(g.source->objects, *g.vars, base, false, arena)));
        base::raise(base::error_abandoned);
    }
    Term object = instantiate(g.args[0], base);
    before_effect();
    frontend::Key k = m_console.read_key();
    Term value;
    value.logo = object.logo;
    if (k.code != 0) {
        value.tag = Tag::ascii;
        value.code = k.code;
    } else {
        value.tag = Tag::scan;
        value.code = k.scan;
    }
    return unify(object, value, false);
}

// The variable number a name read by `get` stands for: an entry of the
// renaming table, or a fresh variable appended to it.
std::uint64_t Engine::renamed_variable(std::string_view name) {
    RenamingTable& table = renaming();
    if (const VarNames* vars = table.vars) {
        auto it = vars->slots.find(name);
        if (it != vars->slots.end() && (table.whole_rule || it->second < vars->head_count))
            return note_named(table_variable(table.base + it->second));
    }
    for (const auto& [text, number] : table.extra)
        if (text == name)
            return note_named(table_variable(number));
    std::uint64_t number = m_counter++;
    ensure_slots(m_counter + 1);
    clear_new_slots(number, 1);
    if (m_counter > m_peak)
        m_peak = m_counter;
    table.extra.emplace_back(std::string(name), number);
    return number;
}

// A number from the table may be one of a rule application that
// backtracking undid, at or above the counter, or of a head the index did
// not try: its slot is mapped, and may come to hold a binding, so the slots
// from it on are no longer all unbound. At or above the watermark too, no
// term holds it, and its slot may keep a binding of the undone proof.
std::uint64_t Engine::table_variable(std::uint64_t number) {
    ensure_slots(number + 1);
    if (number >= m_unbound_from)
        m_unbound_from = number + 1;
    if (number >= std::max(m_counter, m_watermark))
        m_slots[number] = loose_value(number);
    return number;
}

Term Engine::loose_value(std::uint64_t v) const {
    std::span<const LooseBinding> loose = loose_bindings();
    for (std::size_t k = loose.size(); k-- > 0;)
        if (loose[k].var == v)
            return loose[k].value;
    return Term{};
}

void Engine::reset_stale_slots(std::uint64_t from, std::uint64_t to) {
    for (std::uint64_t v = from; v < to; ++v)
        m_slots[v].tag = Tag::unbound;
    for (const LooseBinding& b : loose_bindings())
        if (b.var >= from && b.var < to)
            m_slots[b.var] = b.value;
}

// One past the highest variable at or above `from` that a term read by `get`
// holds below its top (0 for none): a number of an undone rule application
// that the term, once bound, keeps alive.
static std::uint64_t highest_below_top(const Term& t, std::uint64_t from) {
    std::uint64_t highest = 0;
    std::vector<ArgSpan> nodes;
    if (t.compound())
        nodes.push_back(arg_span(t));
    while (!nodes.empty()) {
        ArgSpan n = nodes.back();
        nodes.pop_back();
        for (std::uint32_t i = 0; i < n.arity; ++i) {
            const Term& a = n.args[i];
            if (a.tag == Tag::var && a.u >= from)
                highest = std::max(highest, a.u + 1);
            else if (a.compound() && !a.no_vars())
                nodes.push_back(arg_span(a));
        }
    }
    return highest;
}

// A model object as a runtime term in the runtime heap; variables are
// renamed in the order renaming meets them (depth first, left to right).
Term Engine::from_model(const frontend::Object& object) {
    return m_runtime_compiler.convert_object(object, [this](std::string_view name, std::uint32_t logo) {
        return Term::make_var(renamed_variable(name), logo);
    });
}

bool Engine::get(const CGoal& g, std::uint64_t base) {
    Term object = instantiate(g.args[0], base);
    const frontend::Logo& logo = m_logos.logo(object.logo);
    std::string prompt;
    printers::write_logo(prompt, logo);
    printers::write_punct(prompt, frontend::Punct::colon_);
    before_effect();
    m_console.write(prompt);
    std::optional<std::string> line = m_console.read_line();
    if (!line)
        return false;
    Arena arena;
    frontend::TokenList tokens;
    if (!frontend::scan_text(*line, tokens, arena, m_messages, m_break))
        return false;
    frontend::ParseState state;
    frontend::ParseContext ctx{m_kb, m_messages, m_console, arena, m_break};
    std::optional<frontend::ObjectRead> read = frontend::parse_object(tokens, logo, state, ctx);
    if (!read || read->consumed != tokens.size())
        return false;
    Term value = from_model(read->object);
    // Such a variable is taken: when the counter gives its number out again,
    // it is this variable (checked and kept, as after a make), not a new one.
    // So are the numbers below it, whose slots must then hold what the
    // state has.
    std::uint64_t top = std::max(m_counter, m_watermark);
    if (std::uint64_t taken = highest_below_top(value, top)) {
        reset_stale_slots(top, taken);
        m_watermark = taken;
        top = taken;
    }
    // A variable read whole from an undone application is held by nothing:
    // the binding the unification gives it is kept apart, as its slot may be
    // overwritten, untrailed, by a proof that backtracking undoes.
    bool loose = value.tag == Tag::var && value.u >= top && m_slots[value.u].tag == Tag::unbound;
    if (!unify(object, value))
        return false;
    if (loose && m_slots[value.u].tag != Tag::unbound) {
        m_loose.resize(m_loose_count);
        m_loose.push_back({value.u, m_slots[value.u]});
        ++m_loose_count;
    }
    ++m_index;
    return true;
}

}  // namespace inference
