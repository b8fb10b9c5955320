// Type expressions: named logos, indexes written in place, list logos, the
// specs of an index, logo lists and the mappings of `$map` statements.

#include <unordered_set>

#include "frontend/parser_core.hpp"

namespace frontend {

// The first mention of a logo name stores it without a mapping; a later `$map`
// replaces that entry. The registration stays whatever happens afterwards.
void Parser::register_logo(std::string_view name, Offset position) {
    // An entry that already exists is left alone. It may hold a real mapping from `$map`, and
    // adding a bare entry over it would make the logo undefined again.
    if (m_ctx.kb.find_logo(name))
        return;
    // The knowledge base keeps the name in the description arena. A parser that already builds
    // there can hand over its own view; one that builds elsewhere, such as a question parser, has
    // to copy the text so that the entry does not depend on the other arena.
    Arena& stored = m_ctx.kb.description_arena();
    std::string_view kept = &stored == &m_arena ? name : stored.copy(name);
    m_ctx.kb.add_logo(frontend::MapEntry{position, kept, Mapping{}});
}

// logo -> '!' name | braced_index | '*' logo_or_error
const Logo* Parser::logo() {
    Nesting level(*this);
    std::size_t start = m_pos;
    if (std::optional<Offset> bang = test_punct(Punct::bang_)) {
        if (const Token* name_token = test_kind(TokenKind::fun)) {
            std::string_view name = intern(name_token->text);
            register_logo(name, *bang);
            note(NoteKind::logo_name, *bang, *bang, name);
            // Each name gets one Logo per parser, so repeated mentions of `!a` return the same
            // pointer. The null placeholder is filled at once on the first mention.
            auto [it, fresh] = m_named_logos.try_emplace(name, nullptr);
            if (fresh)
                it->second = make_logo(Logo{LogoKind::logo, name});
            return it->second;
        }
        // A '!' without a name is not consumed: the alternatives below start from the same token,
        // and the cursor is back at the start when they fail too.
        m_pos = start;
    }
    if (at_punct(Punct::lbrace_)) {
        if (std::optional<SpecList> specs = braced_index())
            return make_logo(Logo{LogoKind::index, {}, *specs});
        m_pos = start;
    }
    // If the element is missing, the cursor stays behind the '*' and null is returned. The callers
    // rewind to their own start.
    if (test_punct(Punct::asterisk_)) {
        if (const Logo* element = logo_or_error())
            return make_logo(Logo{LogoKind::star, {}, {}, element});
    }
    return nullptr;
}

// logo_or_error -> logo | (report "<index> expected.")
const Logo* Parser::logo_or_error() {
    std::size_t start = m_pos;
    if (const Logo* found = logo())
        return found;
    // The failed attempt may have moved the cursor, and report_expected is given no position, so
    // the cursor goes back to where the logo should begin.
    m_pos = start;
    report_expected("<index>");
    return nullptr;
}

// braced_index -> '{' spec_list '}'
std::optional<SpecList> Parser::braced_index() {
    if (!test_punct(Punct::lbrace_))
        return std::nullopt;
    std::optional<SpecList> specs = spec_list();
    // `!specs` tests for failure, not for emptiness: `{}` gives an empty list and is accepted.
    if (!specs || !expect_punct(Punct::rbrace_))
        return std::nullopt;
    return specs;
}

namespace {

// Namespec names seen so far in one spec list; searched in place while the
// list is short.
class NamespecNames {
public:
    // `earlier` must be the same growing list on each call, without the candidate itself. With 15
    // entries they are scanned directly; the first call with 16 indexes entries 0 to 15, and the
    // next call adds only entry 16.
    bool seen(std::span<const Spec> earlier, std::string_view name) {
        if (earlier.size() < 16) {
            for (const Spec& s : earlier)
                if (s.kind == SpecKind::namespec && s.text == name)
                    return true;
            return false;
        }
        for (; m_indexed < earlier.size(); ++m_indexed)
            if (earlier[m_indexed].kind == SpecKind::namespec)
                m_names.insert(earlier[m_indexed].text);
        return m_names.contains(name);
    }

private:
    std::unordered_set<std::string_view> m_names;
    // Position of the first entry not yet looked at for m_names; entries of other kinds move it on
    // too.
    std::size_t m_indexed = 0;
};

}  // namespace

// spec_list -> [ spec { ';' spec } ]   each namespec name unique
std::optional<SpecList> Parser::spec_list() {
    ScratchFrame<Spec> frame(m_spec_stack);
    std::size_t start = m_pos;
    std::optional<Spec> first = spec();
    // No first spec means an empty list, not an error. A first spec that began but broke off is
    // also rewound, and then fails in braced_index, where '}' is expected.
    if (!first) {
        m_pos = start;
        return SpecList{};
    }
    frame.push(*first);
    NamespecNames names;
    while (test_punct(Punct::semicolon_)) {
        poll_break();
        // Taken before the spec is read, so a repeated name is reported at the name and not behind
        // its arguments.
        Offset at = here();
        std::size_t before = m_pos;
        std::optional<Spec> next = spec();
        if (!next) {
            m_pos = before;
            report_expected("<typespec>");
            return std::nullopt;
        }
        // Only the name counts: `{a; a(!b)}` is refused although the arguments differ.
        if (next->kind == SpecKind::namespec && names.seen(frame.items(), next->text)) {
            report_expected_at("unique <ident>", at);
            return std::nullopt;
        }
        frame.push(*next);
    }
    return m_arena.copy(frame.items());
}

// spec -> name [ logo_list ] | signed_number | string | char | scancode
//       | '$name' | '$number' | '$quote' | '$asciicode' | '$scancode' | '$term'
std::optional<Spec> Parser::spec() {
    std::size_t start = m_pos;
    if (const Token* name_token = test_kind(TokenKind::fun)) {
        std::string_view name = intern(name_token->text);
        std::optional<LogoList> logos = logo_list();
        // Null here means a broken list. A name without parentheses gets an empty list, so `a` and
        // `a()` give the same spec.
        if (!logos)
            return std::nullopt;
        return Spec{SpecKind::namespec, 0, name, {}, *logos};
    }
    if (std::optional<Number> number = signed_number())
        return Spec{SpecKind::numberspec, 0, {}, *number};
    // signed_number can consume a '-' and then find no number, so the cursor has to go back before
    // the other kinds are tried.
    m_pos = start;
    if (const Token* t = test_kind(TokenKind::str))
        return Spec{SpecKind::quotespec, 0, copy_text(t->text)};
    if (const Token* t = test_kind(TokenKind::ch1))
        return Spec{SpecKind::asciicodespec, t->code};
    if (const Token* t = test_kind(TokenKind::ch2))
        return Spec{SpecKind::scancodespec, t->code};
    static constexpr std::pair<Keyword, SpecKind> keyword_specs[] = {
        {Keyword::name_, SpecKind::name},           {Keyword::number_, SpecKind::number},
        {Keyword::quote_, SpecKind::quote},         {Keyword::asciicode_, SpecKind::asciicode},
        {Keyword::scancode_, SpecKind::scancode},   {Keyword::term_, SpecKind::term},
    };
    for (auto [keyword, kind] : keyword_specs)
        if (test_keyword(keyword))
            return Spec{kind};
    return std::nullopt;
}

// logo_list -> [ '(' [ logo { ',' logo_or_error } ] ')' ]
std::optional<LogoList> Parser::logo_list() {
    if (!test_punct(Punct::lparen_))
        return LogoList{};
    ScratchFrame<const Logo*> frame(m_logo_stack);
    std::size_t start = m_pos;
    // The first element is read with logo(), which lets `()` pass as an empty list. After a comma
    // a logo is required, hence logo_or_error() there.
    if (const Logo* first = logo()) {
        frame.push(first);
        while (test_punct(Punct::comma_)) {
            poll_break();
            const Logo* next = logo_or_error();
            if (!next)
                return std::nullopt;
            frame.push(next);
        }
    } else {
        m_pos = start;
    }
    if (!expect_punct(Punct::rparen_))
        return std::nullopt;
    return m_arena.copy(frame.items());
}

// mapping -> braced_index | '*' logo_or_error
std::optional<Mapping> Parser::mapping() {
    std::size_t start = m_pos;
    // A mapping is an index or a list logo; a bare `!b` is not accepted, so one name cannot be
    // mapped straight to another.
    if (std::optional<SpecList> specs = braced_index())
        return Mapping{MappingKind::domainspec, *specs};
    m_pos = start;
    if (test_punct(Punct::asterisk_)) {
        if (const Logo* element = logo_or_error())
            return Mapping{MappingKind::star, {}, element};
    }
    return std::nullopt;
}

}  // namespace frontend
