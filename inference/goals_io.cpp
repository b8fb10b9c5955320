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
    if (const VarNames* vars = m_renaming.vars) {
        auto it = vars->slots.find(name);
        if (it != vars->slots.end() && (m_renaming.whole_rule || it->second < vars->head_count))
            return note_named(m_renaming.base + it->second);
    }
    for (const auto& [text, number] : m_renaming.extra)
        if (text == name)
            return note_named(number);
    std::uint64_t number = m_counter++;
    ensure_slots(m_counter + 1);
    clear_new_slots(number, 1);
    if (m_counter > m_peak)
        m_peak = m_counter;
    m_renaming.extra.emplace_back(std::string(name), number);
    return number;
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
    if (!unify(object, value))
        return false;
    ++m_index;
    return true;
}

}  // namespace inference
