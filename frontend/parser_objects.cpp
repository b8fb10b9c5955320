// Objects read against the logo they are expected to have: variables, values
// chosen by the specs of the logo, lists, numbers and argument lists.

#include "frontend/message_text.hpp"
#include "frontend/parser_core.hpp"

namespace frontend {

namespace {

// Shared by every empty list and by the end of each list closed without '|', so it needs no arena
// space and must stay unchanged.
const Value nil_value{ValueKind::nil};

}  // namespace

// object -> parse_object | (report "<term> with <index> L expected.")
std::optional<Object> Parser::object(const Logo& logo) {
    // Saved before reading, so the message points at the start of the object even when the failure
    // lies deep inside it.
    Offset at = here();
    Mark start = mark();
    if (std::optional<Object> found = parse_object(logo))
        return found;
    restore(start);
    report_expected_at("<term> with <index> " + text_of_logo(logo), at);
    return std::nullopt;
}

// parse_object -> '#' | var | value_of_logo
std::optional<Object> Parser::parse_object(const Logo& logo) {
    Nesting level(*this);
    poll_break();
    const Token* t = peek();
    // Recorded before the outcome is known, so objects that fail are listed as well. Offset -1
    // stands for the end of the input.
    if (m_ctx.notes)
        m_ctx.notes->attempts.push_back(ObjectAttempt{t ? t->position : Offset{-1}, &logo});
    // Variables are taken before the logo is looked into, so they fit any logo, even one that has
    // no mapping yet. A dummy variable gets a generated name and then follows the same path as a
    // named one.
    if (t && (t->kind == TokenKind::dummyvar || t->kind == TokenKind::var)) {
        ++m_pos;
        std::string_view name = t->kind == TokenKind::dummyvar ? fresh_name() : intern(t->text);
        if (!add_occurrence(t->position, name, logo))
            return std::nullopt;
        note(NoteKind::object, t->position, t->position, name, &logo);
        return Object{&logo, var_value(name)};
    }
    Offset begin = t ? t->position : Offset{};
    const Value* value = value_of_logo(logo);
    if (!value)
        return std::nullopt;
    note(NoteKind::object, begin, begin, {}, &logo);
    return Object{&logo, value};
}

// A value of a named logo is read by its mapping; an index tries its specs in
// order; a list logo reads a list.
const Value* Parser::value_of_logo(const Logo& logo) {
    switch (logo.kind) {
    case LogoKind::logo: {
        // The Logo holds only its name and the mapping is looked up at each use. A topic may
        // therefore mention `!a` before the `$map` for it, as long as the mapping is there when a
        // value is read.
        const frontend::MapEntry* entry = m_ctx.kb.find_logo(logo.name);
        // logo() registers each name it reads, so a missing entry is an internal error and not a
        // mistake in the input. The call must not come back here, since `entry` is dereferenced
        // next.
        if (!entry) {
            std::string text = "!!! [s_logo_nonvar] invalid <logo> <ident>: ";
            text += logo.name;
            internal_error(text);
        }
        Mapping map = entry->mapping;
        switch (map.kind) {
        case MappingKind::nil_mapping:
            set_message("undefined <logo>: " + text_of_logo_name(logo.name), here());
            return nullptr;
        // The named logo itself is passed on, so a list read under `$term` in this mapping has
        // elements and tails of that same logo. An index written in place passes term_logo()
        // instead.
        case MappingKind::domainspec: return value_by_specs(map.specs, logo);
        case MappingKind::star: return list(*map.element, logo);
        }
        return nullptr;
    }
    case LogoKind::index: return value_by_specs(logo.specs, term_logo());
    case LogoKind::star: return list(*logo.element, logo);
    }
    return nullptr;
}

// The first spec that matches wins, and later ones are not tried even if the text after the value
// does not fit. With `{$name; a(!b)}` the input `a(1)` is read by `$name`, its argument as a plain
// term. Each failure restores the mark, because value_by_spec may leave tokens consumed.
const Value* Parser::value_by_specs(SpecList specs, const Logo& list_logo) {
    Mark start = mark();
    for (const Spec& spec : specs) {
        if (const Value* value = value_by_spec(spec, list_logo))
            return value;
        restore(start);
    }
    return nullptr;
}

// One spec of a logo against the next tokens; `list_logo` is the logo of the
// elements and tails of a list read under `$term`.
const Value* Parser::value_by_spec(const Spec& spec, const Logo& list_logo) {
    switch (spec.kind) {
    case SpecKind::namespec: {
        const Token* t = test_kind(TokenKind::fun);
        if (!t || t->text != spec.text)
            return nullptr;
        // The logos of the spec fix the number of arguments and the logo of each. With no logos,
        // both `a` and `a()` come out as an atom.
        std::optional<ObjectList> args = arguments(spec.logos);
        if (!args)
            return nullptr;
        if (args->empty())
            return atom_value(spec.text);
        return make_value(Value{ValueKind::name, 0, spec.text, {}, *args});
    }
    case SpecKind::numberspec: {
        std::optional<Number> number = signed_number();
        if (!number || !numbers_equal(*number, spec.number))
            return nullptr;
        // The value carries the number of the spec, not the one just read; the two only have to
        // compare equal.
        return number_value(spec.number);
    }
    case SpecKind::quotespec: {
        const Token* t = test_kind(TokenKind::str);
        if (!t || t->text != spec.text)
            return nullptr;
        return make_value(Value{ValueKind::quote, 0, spec.text});
    }
    case SpecKind::asciicodespec: {
        const Token* t = test_kind(TokenKind::ch1);
        if (!t || t->code != spec.code)
            return nullptr;
        return code_value(ValueKind::asciicode, spec.code);
    }
    case SpecKind::scancodespec: {
        const Token* t = test_kind(TokenKind::ch2);
        if (!t || t->code != spec.code)
            return nullptr;
        return code_value(ValueKind::scancode, spec.code);
    }
    case SpecKind::name: return any_name();
    case SpecKind::number: {
        std::optional<Number> number = signed_number();
        return number ? number_value(*number) : nullptr;
    }
    case SpecKind::quote: {
        const Token* t = test_kind(TokenKind::str);
        // The text comes from a token here and is copied, while a quotespec reuses the text
        // already kept in its spec.
        return t ? make_value(Value{ValueKind::quote, 0, copy_text(t->text)}) : nullptr;
    }
    case SpecKind::asciicode: {
        const Token* t = test_kind(TokenKind::ch1);
        return t ? code_value(ValueKind::asciicode, t->code) : nullptr;
    }
    case SpecKind::scancode: {
        const Token* t = test_kind(TokenKind::ch2);
        return t ? code_value(ValueKind::scancode, t->code) : nullptr;
    }
    case SpecKind::term: {
        // The plain kinds are tried by calling this method again with a bare spec. `$term` is not
        // among them, so this recursion goes one level deep. A list is tried last.
        static constexpr SpecKind simple[] = {SpecKind::name, SpecKind::number, SpecKind::quote,
                                              SpecKind::asciicode, SpecKind::scancode};
        Mark start = mark();
        for (SpecKind kind : simple) {
            if (const Value* value = value_by_spec(Spec{kind}, list_logo))
                return value;
            restore(start);
        }
        return list(list_logo, list_logo);
    }
    }
    return nullptr;
}

// any_name -> name [ '(' [ parse_object { ',' object } ] ')' ]   arguments of {$term}
const Value* Parser::any_name() {
    const Token* t = test_kind(TokenKind::fun);
    if (!t)
        return nullptr;
    std::string_view name = intern(t->text);
    if (!test_punct(Punct::lparen_))
        return atom_value(name);
    ScratchFrame<Object> frame(m_object_stack);
    Mark start = mark();
    // parse_object is used for the first argument because it may be absent: `a()` is an atom.
    // After a failure the cursor returns to just behind '(', where only ')' is accepted. After a
    // comma an argument is required, so object() reports a missing one.
    if (std::optional<Object> first = parse_object(term_logo())) {
        frame.push(*first);
        while (test_punct(Punct::comma_)) {
            std::optional<Object> next = object(term_logo());
            if (!next)
                return nullptr;
            frame.push(*next);
        }
    } else {
        restore(start);
    }
    if (!expect_punct(Punct::rparen_))
        return nullptr;
    if (frame.size() == 0)
        return atom_value(name);
    return make_value(Value{ValueKind::name, 0, name, {}, m_arena.copy(frame.items())});
}

// list -> '[' ']' | '[' object { ',' object } [ '|' object ] ']'
// Elements have logo `element`, every tail has logo `tail`. Read with a loop,
// so a long list costs no recursion.
const Value* Parser::list(const Logo& element, const Logo& tail_logo) {
    if (!test_punct(Punct::lbracket_))
        return nullptr;
    if (test_punct(Punct::rbracket_))
        return &nil_value;
    ScratchFrame<Object> frame(m_object_stack);
    std::optional<Object> first = object(element);
    if (!first)
        return nullptr;
    frame.push(*first);
    Object tail;
    while (true) {
        poll_break();
        if (test_punct(Punct::rbracket_)) {
            // A list closed without '|' ends in nil, which carries the tail logo just as a written
            // tail would.
            tail = Object{&tail_logo, &nil_value};
            break;
        }
        if (test_punct(Punct::comma_)) {
            std::optional<Object> next = object(element);
            if (!next)
                return nullptr;
            frame.push(*next);
            continue;
        }
        // After '|' exactly one object may follow, then ']'. It is read under the tail logo, so it
        // may be a variable or another list, as in `[1|[2]]`.
        if (test_punct(Punct::fence_)) {
            std::optional<Object> rest = object(tail_logo);
            if (!rest || !expect_punct(Punct::rbracket_))
                return nullptr;
            tail = *rest;
            break;
        }
        return nullptr;
    }
    const Value* cell = nullptr;
    // Cells are built from the last element to the first, since each needs its tail ready. For
    // `[1,2]`, i = 1 makes the cell (2, nil), then i = 0 makes (1, that cell), which is returned.
    // The frame holds at least the first element, so `cell` is never null.
    for (std::size_t i = frame.size(); i-- > 0;) {
        Object* pair = static_cast<Object*>(m_arena.allocate(2 * sizeof(Object), alignof(Object)));
        pair[0] = frame[i];
        pair[1] = tail;
        cell = make_value(Value{ValueKind::cons, 0, {}, {}, ObjectList(pair, 2)});
        tail = Object{&tail_logo, cell};
    }
    return cell;
}

// signed_number -> [ '-' ] num
std::optional<Number> Parser::signed_number() {
    // A '-' without a number after it stays consumed, so callers that try something else must
    // rewind first.
    if (test_punct(Punct::hyphen_)) {
        const Token* t = test_kind(TokenKind::num);
        if (!t)
            return std::nullopt;
        return number_of(*t, Sign::minus);
    }
    const Token* t = test_kind(TokenKind::num);
    if (!t)
        return std::nullopt;
    return number_of(*t, Sign::plus);
}

// arguments -> [ '(' [ object { ',' object } ] ')' ]   one object per logo
std::optional<ObjectList> Parser::arguments(LogoList logos) {
    if (!test_punct(Punct::lparen_)) {
        // The parentheses may be left out only when no arguments are wanted.
        if (logos.empty())
            return ObjectList{};
        return std::nullopt;
    }
    ScratchFrame<Object> frame(m_object_stack);
    for (std::size_t i = 0; i < logos.size(); ++i) {
        // The loop runs over the logos, not the input. With two logos, `(1)` fails where ',' is
        // expected, and `(1,2,3)` fails after the loop where ')' is expected.
        if (i > 0 && !expect_punct(Punct::comma_))
            return std::nullopt;
        std::optional<Object> arg = object(*logos[i]);
        if (!arg)
            return std::nullopt;
        frame.push(*arg);
    }
    if (!expect_punct(Punct::rparen_))
        return std::nullopt;
    return m_arena.copy(frame.items());
}

}  // namespace frontend
