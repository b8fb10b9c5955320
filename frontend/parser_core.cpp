/*
 * Moves the cursor over the token stream, reports what was missing there, and takes back what a
 * failed alternative did. The test functions step past a token only when it matches; the expect
 * functions also add an "expected." message at the cursor on a mismatch. Parser::mark() gathers
 * the cursor, the variable table's mark and the number of notes, and restore() puts them back
 * together, so a mark is of use only until commit() lets go of the tokens after it. Names and leaf
 * values pass through maps into the arena, so a repeated one costs a lookup, not a copy.
 */
#include "frontend/parser_core.hpp"

#include "base/error.hpp"

namespace frontend {

// ---- fixed logos ------------------------------------------------------------

const Logo& term_logo() {
    // Static as well, because the logo's list is built from the address of this spec: it has to
    // exist before the logo and live as long.
    static const Spec spec{SpecKind::term};
    static const Logo logo{LogoKind::index, {}, SpecList(&spec, 1)};
    return logo;
}

const Logo& number_logo() {
    static const Spec spec{SpecKind::number};
    static const Logo logo{LogoKind::index, {}, SpecList(&spec, 1)};
    return logo;
}

const Logo& key_logo() {
    static const Spec specs[] = {Spec{SpecKind::asciicode}, Spec{SpecKind::scancode}};
    static const Logo logo{LogoKind::index, {}, SpecList(specs, 2)};
    return logo;
}

// ---- variable table -----------------------------------------------------------

namespace {
// A table of 24 entries is still scanned from the front; the 25th makes append() build the index
// over all of them. The index then stays in use even if restore() shrinks the table again.
constexpr std::size_t index_threshold = 24;
}

VarTable::VarTable(ParseState& state) : m_state(state) {
    if (m_state.vars.size() > index_threshold)
        index_from(0);
}

void VarTable::index_from(std::size_t first) {
    // emplace() leaves a name that is already there alone, so the index gives the first position
    // of a name, as the scan in find() does.
    for (std::size_t i = first; i < m_state.vars.size(); ++i)
        m_index.emplace(m_state.vars[i].name, i);
    m_indexed = true;
}

std::optional<std::size_t> VarTable::find(std::string_view name) const {
    if (m_indexed) {
        auto it = m_index.find(name);
        if (it == m_index.end())
            return std::nullopt;
        return it->second;
    }
    for (std::size_t i = 0; i < m_state.vars.size(); ++i)
        if (m_state.vars[i].name == name)
            return i;
    return std::nullopt;
}

void VarTable::append(const VarEntry& entry) {
    m_state.vars.push_back(entry);
    if (m_indexed)
        m_index.emplace(entry.name, m_state.vars.size() - 1);
    else if (m_state.vars.size() > index_threshold)
        index_from(0);
}

void VarTable::mark_seen_again(std::size_t index) {
    VarEntry& entry = m_state.vars[index];
    // Only a real change goes on the trail. If an entry already seen twice before a mark were
    // pushed again, restore() would wrongly turn it back into a first instance.
    if (entry.instance == Instance::not_first_instance)
        return;
    entry.instance = Instance::not_first_instance;
    m_trail.push_back(index);
}

void VarTable::restore(const Mark& mark) {
    // With a mark of size 2 and trail 0, then entry 0 seen again and a third variable appended,
    // this loop makes entry 0 a first instance again and the next one drops the third.
    while (m_trail.size() > mark.trail) {
        std::size_t index = m_trail.back();
        m_trail.pop_back();
        if (index < m_state.vars.size())
            m_state.vars[index].instance = Instance::first_instance;
    }
    while (m_state.vars.size() > mark.size) {
        // The erase comes before the pop because the key is read from the entry about to go.
        if (m_indexed)
            m_index.erase(m_state.vars.back().name);
        m_state.vars.pop_back();
    }
    m_state.counter = mark.counter;
}

// ---- cursor and primitives -----------------------------------------------------

Parser::Parser(TokenStream& tokens, ParseContext& ctx)
    : m_tokens(tokens), m_ctx(ctx), m_arena(ctx.arena) {}

bool Parser::at_punct(Punct punct) const {
    const Token* t = peek();
    return t && t->kind == TokenKind::punct && t->punct == punct;
}

bool Parser::at_keyword(Keyword keyword) const {
    const Token* t = peek();
    return t && t->kind == TokenKind::keyword && t->keyword == keyword;
}

std::optional<Offset> Parser::test_punct(Punct punct) {
    if (!at_punct(punct))
        return std::nullopt;
    return m_tokens.at(m_pos++)->position;
}

std::optional<Offset> Parser::test_keyword(Keyword keyword) {
    if (!at_keyword(keyword))
        return std::nullopt;
    return m_tokens.at(m_pos++)->position;
}

const Token* Parser::test_kind(TokenKind kind) {
    const Token* t = peek();
    if (!t || t->kind != kind)
        return nullptr;
    ++m_pos;
    return t;
}

// The arrow is two tokens, `-` and `>`; on a mismatch nothing is consumed.
bool Parser::test_arrow() {
    if (!at_punct(Punct::hyphen_))
        return false;
    // Looks one token past the cursor without moving it, so a lone hyphen is still there for the
    // caller to report or read otherwise.
    const Token* next = m_tokens.at(m_pos + 1);
    if (!next || next->kind != TokenKind::punct || next->punct != Punct::rcaret_)
        return false;
    m_pos += 2;
    return true;
}

bool Parser::expect_punct(Punct punct) {
    if (test_punct(punct))
        return true;
    std::optional<char> c = punct_char(punct);
    report_expected(std::string_view(&*c, 1));
    return false;
}

bool Parser::expect_keyword(Keyword keyword) {
    if (test_keyword(keyword))
        return true;
    std::string what = "$";
    what += keyword_text(keyword).value_or("");
    report_expected(what);
    return false;
}

void Parser::report_expected(std::string_view what) { report_expected_at(what, here()); }

void Parser::report_expected_at(std::string_view what, Offset position) {
    std::string message(what);
    message += " expected.";
    m_ctx.messages.add(m_ctx.console, message, position);
}

// Goes to messages.set() without the console, unlike report_expected_at(), which calls
// messages.add() with it.
void Parser::set_message(std::string_view message, Offset position) {
    m_ctx.messages.set(message, position);
}

// Internal faults that well-formed input cannot cause: the line goes to the
// console and the whole parse is given up.
void Parser::internal_error(std::string_view text) {
    m_ctx.console.write(text);
    m_ctx.console.newline();
    throw ParseAbandoned{};
}

void Parser::enter_level() {
    // Level 1000 is still accepted and level 1001 gives up the whole text, which bounds the
    // recursion of the rule functions.
    if (++m_depth > max_nesting) {
        set_message("Nesting too deep.", here());
        throw ParseAbandoned{};
    }
}

// Every 1,024 ticks the user break is looked at, every 16,384 the console's
// idle hook runs: a long text reads no keys, and the hook is where the size
// notice's Ctrl+Q is read and what was written is drawn.
void Parser::poll_break() {
    if ((++m_ticks & 0x3ff) != 0)
        return;
    if (m_ctx.user_break && m_ctx.user_break->load())
        base::raise(base::error_user_break);
    if ((m_ticks & 0x3fff) == 0)
        m_ctx.console.idle();
}

Parser::Mark Parser::mark() const {
    Mark m;
    m.pos = m_pos;
    if (m_vars)
        m.vars = m_vars->mark();
    // Only the notes are counted. The object attempts have no mark, as they are kept when a
    // reading fails.
    if (m_ctx.notes)
        m.notes = m_ctx.notes->notes.size();
    return m;
}

void Parser::restore(const Mark& mark) {
    m_pos = mark.pos;
    if (m_ctx.notes && m_ctx.notes->notes.size() > mark.notes)
        m_ctx.notes->notes.resize(mark.notes);
    if (m_vars)
        m_vars->restore(mark.vars);
}

void Parser::add_note(NoteKind kind, Offset begin, Offset at, std::string_view name, const Logo* logo) {
    // The construct's last token is the one before the cursor, so with nothing read there is none
    // to record.
    if (m_pos == 0)
        return;
    const Token* last = m_tokens.at(m_pos - 1);
    m_ctx.notes->notes.push_back(ParseNote{kind, begin, last ? last->position : begin, at, name, logo});
}

// Names are copied into the arena once per parse; every later use shares them.
std::string_view Parser::intern(std::string_view text) {
    auto it = m_names.find(text);
    if (it != m_names.end())
        return it->second;
    std::string_view copy = m_arena.copy(text);
    // The key is the arena copy and not the argument, whose characters may go away with their
    // token while the map lives on.
    m_names.emplace(copy, copy);
    return copy;
}

const Value* Parser::var_value(std::string_view name) {
    // The map keeps the view it is given as its key, so `name` must stay valid as long as the
    // parser, as an interned name does.
    auto [it, fresh] = m_var_values.try_emplace(name, nullptr);
    if (fresh)
        it->second = make_value(Value{ValueKind::var, 0, name});
    return it->second;
}

const Value* Parser::atom_value(std::string_view name) {
    auto [it, fresh] = m_atom_values.try_emplace(name, nullptr);
    if (fresh)
        it->second = make_value(Value{ValueKind::name, 0, name});
    return it->second;
}

const Value* Parser::number_value(const Number& number) {
    // The sign picks the map, so 5 and -5 have the same digits as key but get separate values.
    auto& values = m_number_values[number.sign == Sign::minus ? 1 : 0];
    auto [it, fresh] = values.try_emplace(number.digits, nullptr);
    if (fresh)
        it->second = make_value(Value{ValueKind::number, 0, {}, number});
    return it->second;
}

const Value* Parser::code_value(ValueKind kind, std::uint8_t code) {
    // Every kind but scancode lands in the first row, so only the two code kinds may be passed. A
    // std::uint8_t cannot run past the 256 slots.
    const Value*& slot = m_code_values[kind == ValueKind::scancode ? 1 : 0][code];
    if (!slot)
        slot = make_value(Value{kind, code});
    return slot;
}

Number Parser::number_of(const Token& token, Sign sign) {
    return Number{sign, token.text.empty() ? std::string_view("0") : intern(token.text)};
}

}  // namespace frontend
