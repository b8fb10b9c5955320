// The variable checks: fresh names for `#`, occurrences and logo conflicts,
// the retyping of tested objects, the singleton warnings and the make checks.

#include <unordered_set>

#include "base/error.hpp"
#include "frontend/message_text.hpp"
#include "frontend/parser_core.hpp"

namespace frontend {

namespace {

// The variables of an object in text order: a variable itself, the arguments
// of a name from left to right, the head of a list cell before its tail.
std::vector<std::string_view> variables_of(const Object& object) {
    std::vector<std::string_view> names;
    std::vector<const Object*> pending{&object};
    while (!pending.empty()) {
        const Object* current = pending.back();
        pending.pop_back();
        const Value& value = *current->value;
        if (value.kind == ValueKind::var)
            names.push_back(value.text);
        else if (value.kind == ValueKind::name || value.kind == ValueKind::cons)
            for (std::size_t i = value.args.size(); i-- > 0;)
                pending.push_back(&value.args[i]);
    }
    return names;
}

std::vector<std::string_view> variables_of(ObjectList objects) {
    std::vector<std::string_view> names;
    for (const Object& object : objects) {
        std::vector<std::string_view> more = variables_of(object);
        names.insert(names.end(), more.begin(), more.end());
    }
    return names;
}

std::string with_name(std::string_view text, std::string_view name) {
    std::string out(text);
    out += name;
    return out;
}

}  // namespace

// "?" and the digits of the counter, least significant first: ?0 ... ?9, ?01, ?11.
std::string_view Parser::fresh_name() {
    std::uint64_t n = m_vars->state().counter++;
    m_digits = "?";
    do {
        m_digits += static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    return intern(m_digits);
}

// Records one occurrence of a variable at a place of the given logo; a second
// occurrence must be at a place of an equal logo.
bool Parser::add_occurrence(Offset position, std::string_view name, const Logo& logo) {
    vorkel_assert(m_vars != nullptr);
    std::optional<std::size_t> index = m_vars->find(name);
    if (!index) {
        m_vars->append(VarEntry{position, name, &logo, Instance::first_instance});
        return true;
    }
    m_vars->mark_seen_again(*index);
    const Logo& first = *m_vars->entry(*index).logo;
    if (logos_equal(logo, first))
        return true;
    std::string message = text_of_logo(logo);
    message += ':';
    message += name;
    message += " conflicts with precedent: ";
    message += text_of_logo(first);
    message += ':';
    message += name;
    set_message(message, position);
    return false;
}

// tested_object -> '(' object ')'
// The object is read as {$term} with a table of its own, then every variable in
// it takes the logo the rule gave it before.
std::optional<Object> Parser::tested_object() {
    if (!expect_punct(Punct::lparen_))
        return std::nullopt;
    VarTable& rule_vars = *m_vars;
    ParseState temp_state;
    temp_state.counter = rule_vars.state().counter;
    VarTable temp(temp_state);
    m_vars = &temp;
    std::size_t first_note = m_ctx.notes ? m_ctx.notes->notes.size() : 0;
    std::optional<Object> read = object(term_logo());
    m_vars = &rule_vars;
    if (!read)
        return std::nullopt;
    std::optional<Object> typed = retype(*read, temp);
    if (!typed)
        return std::nullopt;
    // The notes of the object's variables get the logos retype gave them.
    for (std::size_t i = first_note; m_ctx.notes && i < m_ctx.notes->notes.size(); ++i) {
        ParseNote& n = m_ctx.notes->notes[i];
        if (n.kind == NoteKind::object && !n.name.empty())
            if (std::optional<std::size_t> index = m_vars->find(n.name))
                n.logo = m_vars->entry(*index).logo;
    }
    rule_vars.state().counter = temp_state.counter;
    if (!expect_punct(Punct::rparen_))
        return std::nullopt;
    return typed;
}

// Rebuilds a tested object with the rule's logos for its variables. Recurses
// into arguments and list heads (as deep as the parse nesting allows) and
// walks list tails with a loop.
std::optional<Object> Parser::retype(const Object& object, VarTable& temp) {
    const Value& value = *object.value;
    switch (value.kind) {
    case ValueKind::var: {
        if (std::optional<std::size_t> index = m_vars->find(value.text)) {
            m_vars->mark_seen_again(*index);
            return Object{m_vars->entry(*index).logo, object.value};
        }
        std::string message = with_name("<index> not known: ", value.text);
        m_ctx.console.write(message);
        m_ctx.console.newline();
        std::optional<std::size_t> seen = temp.find(value.text);
        if (!seen)
            internal_error(with_name("!!! [lookup_cursor] undefined <ident>: ", value.text));
        set_message(message, temp.entry(*seen).position);
        return std::nullopt;
    }
    case ValueKind::name: {
        if (value.args.empty())
            return object;
        ScratchFrame<Object> frame(m_object_stack);
        for (const Object& arg : value.args) {
            std::optional<Object> typed = retype(arg, temp);
            if (!typed)
                return std::nullopt;
            frame.push(*typed);
        }
        return Object{object.logo, make_value(Value{ValueKind::name, 0, value.text, {},
                                                    m_arena.copy(frame.items())})};
    }
    case ValueKind::cons: {
        ScratchFrame<Object> heads(m_object_stack);
        std::vector<const Logo*> logos;
        Object current = object;
        while (current.value->kind == ValueKind::cons) {
            std::optional<Object> head = retype(current.value->args[0], temp);
            if (!head)
                return std::nullopt;
            heads.push(*head);
            logos.push_back(current.logo);
            current = current.value->args[1];
        }
        std::optional<Object> last = retype(current, temp);
        if (!last)
            return std::nullopt;
        Object tail = *last;
        for (std::size_t i = heads.size(); i-- > 0;) {
            Object* pair = static_cast<Object*>(m_arena.allocate(2 * sizeof(Object), alignof(Object)));
            pair[0] = heads[i];
            pair[1] = tail;
            tail = Object{logos[i], make_value(Value{ValueKind::cons, 0, {}, {}, ObjectList(pair, 2)})};
        }
        return tail;
    }
    default: return object;
    }
}

// At the end of a rule: every variable seen once is shown to the user, who may
// go on (status 0) or ask to edit (status 1), which fails the rule.
bool Parser::singleton_check() {
    const std::vector<VarEntry>& vars = m_vars->state().vars;
    for (std::size_t i = 0; i < vars.size(); ++i) {
        const VarEntry& entry = vars[i];
        if (entry.instance != Instance::first_instance)
            continue;
        bool dummy = !entry.name.empty() && entry.name.front() == '?';
        if (!(dummy ? m_switches.dummyvars : m_switches.singleton_variables))
            continue;
        std::string message = with_name("Caution: <variable> `", entry.name);
        message += "' occurs only once in this <rule>.";
        set_message(message, entry.position);
        if (m_ctx.console.singleton_prompt() == 1) {
            set_message(message, entry.position);
            return false;
        }
    }
    return true;
}

// The template's own variables must occur in the claim, and the result must
// share no variable with the claim or the template.
bool Parser::make_checks(Offset position, const Object& templ, const Claim& claim,
                         const Object& result) {
    std::vector<std::string_view> template_vars = variables_of(templ);
    std::vector<std::string_view> claim_list = variables_of(claim.args);
    std::vector<std::string_view> result_vars = variables_of(result);
    std::unordered_set<std::string_view> claim_vars(claim_list.begin(), claim_list.end());
    std::unordered_set<std::string_view> base_vars(template_vars.begin(), template_vars.end());
    for (std::string_view name : template_vars) {
        std::optional<std::size_t> index = m_vars->find(name);
        if (index && m_vars->entry(*index).instance == Instance::first_instance &&
            !claim_vars.contains(name)) {
            set_message(with_name("non-global <variable> in <base> does not occur in <claim>: ", name),
                        position);
            return false;
        }
    }
    for (std::string_view name : result_vars) {
        if (claim_vars.contains(name)) {
            set_message(with_name("<variable> in <target> also occurs in <claim>: ", name), position);
            return false;
        }
    }
    for (std::string_view name : result_vars) {
        if (base_vars.contains(name)) {
            set_message(with_name("<variable> in <target> also occurs in <base>: ", name), position);
            return false;
        }
    }
    return true;
}

}  // namespace frontend
