#pragma once
// The machinery shared by the parser's rule files: the token cursor with its
// test-and-skip and expect helpers, error reporting, marks that undo a failed
// alternative, the nesting guard, name interning, and the variable table.
//
// Conventions: every rule function returns false (or nullopt) when it does not
// apply. A failed rule may leave the cursor anywhere; whoever goes on after a
// failure restores a mark taken before the attempt. Reports already made and
// entries already stored are never undone.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "frontend/parser.hpp"
#include "frontend/token_stream.hpp"

namespace frontend {

// Thrown inside the parser when it gives up the whole text (nesting too deep,
// internal fault); the entry points catch it and fail.
struct ParseAbandoned {};

// The forms a goal may take (parser_goals.cpp), tried in their fixed order.
enum class GoalForm : std::uint8_t;

// Depth of nested rules (objects, logos, goals) the parser takes before it
// stops with "Nesting too deep.".
inline constexpr int max_nesting = 1000;

// The variable table of one rule, question or external claim, over a
// ParseState, with an undo trail so that a failed alternative can be undone.
// Small tables are searched in place; large ones get a hash index.
class VarTable {
public:
    explicit VarTable(ParseState& state);

    struct Mark {
        std::uint64_t counter = 0;
        std::size_t size = 0;
        std::size_t trail = 0;
    };
    Mark mark() const { return {m_state.counter, m_state.vars.size(), m_trail.size()}; }
    void restore(const Mark& mark);

    ParseState& state() { return m_state; }
    const VarEntry& entry(std::size_t index) const { return m_state.vars[index]; }
    std::optional<std::size_t> find(std::string_view name) const;
    void append(const VarEntry& entry);
    // Marks the entry as seen at least twice (undoable).
    void mark_seen_again(std::size_t index);

private:
    void index_from(std::size_t first);

    ParseState& m_state;
    std::vector<std::size_t> m_trail;  // entries whose instance was changed
    std::unordered_map<std::string_view, std::size_t> m_index;
    bool m_indexed = false;
};

// A scratch stack shared by nested productions: each frame pushes above the
// frames below it and drops its items when it ends.
template <class T>
class ScratchFrame {
public:
    explicit ScratchFrame(std::vector<T>& stack) : m_stack(stack), m_base(stack.size()) {}
    ScratchFrame(const ScratchFrame&) = delete;
    ScratchFrame& operator=(const ScratchFrame&) = delete;
    ~ScratchFrame() { m_stack.resize(m_base); }

    void push(const T& item) { m_stack.push_back(item); }
    std::size_t size() const { return m_stack.size() - m_base; }
    std::span<const T> items() const { return {m_stack.data() + m_base, size()}; }
    const T& operator[](std::size_t i) const { return m_stack[m_base + i]; }

private:
    std::vector<T>& m_stack;
    std::size_t m_base;
};

// The two switches that steer the singleton warnings of the rules that follow.
struct WarnSwitches {
    bool singleton_variables = true;
    bool dummyvars = false;
};

class Parser {
public:
    Parser(TokenStream& tokens, ParseContext& ctx);

    // ---- entry rules (parser_statements.cpp) ----
    bool description();
    bool question();
    std::optional<Claim> external_claim(std::string_view verb, LogoList logos);
    std::optional<Object> object_entry(const Logo& logo, ParseState& state);
    std::size_t consumed() const { return m_pos; }

private:
    struct Mark {
        std::size_t pos = 0;
        VarTable::Mark vars;
        std::size_t notes = 0;
    };

    class Nesting {
    public:
        explicit Nesting(Parser& parser) : m_parser(parser) { parser.enter_level(); }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;
        ~Nesting() { --m_parser.m_depth; }

    private:
        Parser& m_parser;
    };

    // ---- cursor and primitives (parser_core.cpp) ----
    const Token* peek() const { return m_tokens.at(m_pos); }
    Offset here() const {
        const Token* t = peek();
        return t ? t->position : Offset{0};
    }
    // The parser never goes back before the cursor again: the tokens before
    // it may be dropped.
    void commit() { m_tokens.release_before(m_pos); }
    bool at_punct(Punct punct) const;
    bool at_keyword(Keyword keyword) const;
    std::optional<Offset> test_punct(Punct punct);
    std::optional<Offset> test_keyword(Keyword keyword);
    const Token* test_kind(TokenKind kind);
    bool test_arrow();
    bool expect_punct(Punct punct);
    bool expect_keyword(Keyword keyword);
    void report_expected(std::string_view what);
    void report_expected_at(std::string_view what, Offset position);
    void set_message(std::string_view message, Offset position);
    [[noreturn]] void internal_error(std::string_view text);
    void enter_level();
    void poll_break();
    // Records a construct that ends at the last token read (when notes are kept).
    void note(NoteKind kind, Offset begin, Offset at, std::string_view name, const Logo* logo = nullptr) {
        if (m_ctx.notes)
            add_note(kind, begin, at, name, logo);
    }
    void add_note(NoteKind kind, Offset begin, Offset at, std::string_view name, const Logo* logo);

    Mark mark() const;
    void restore(const Mark& mark);

    std::string_view intern(std::string_view text);
    std::string_view copy_text(std::string_view text) { return m_arena.copy(text); }
    Number number_of(const Token& token, Sign sign);
    const Logo* make_logo(const Logo& logo) { return m_arena.make<Logo>(logo); }
    const Value* make_value(const Value& value) { return m_arena.make<Value>(value); }
    // Leaf values are immutable, so equal ones are shared within one parse.
    const Value* var_value(std::string_view name);
    const Value* atom_value(std::string_view name);
    const Value* number_value(const Number& number);
    const Value* code_value(ValueKind kind, std::uint8_t code);

    // ---- statements (parser_statements.cpp) ----
    bool statement();
    bool directive();
    bool map_statement();
    bool topic_declaration();
    bool paragraph();
    bool rule(std::string_view verb, LogoList logos, std::vector<Rule>& rules);
    std::optional<Claim> head(std::string_view verb, LogoList logos);
    std::optional<std::string_view> verb_name(Offset& position);
    void leftover_check(Offset position);

    // ---- logos (parser_logos.cpp) ----
    const Logo* logo();
    const Logo* logo_or_error();
    std::optional<SpecList> braced_index();
    std::optional<SpecList> spec_list();
    std::optional<Spec> spec();
    std::optional<LogoList> logo_list();
    std::optional<Mapping> mapping();
    void register_logo(std::string_view name, Offset position);

    // ---- objects (parser_objects.cpp) ----
    std::optional<Object> object(const Logo& logo);
    std::optional<Object> parse_object(const Logo& logo);
    const Value* value_of_logo(const Logo& logo);
    const Value* value_by_specs(SpecList specs, const Logo& list_logo);
    const Value* value_by_spec(const Spec& spec, const Logo& list_logo);
    const Value* any_name();
    const Value* list(const Logo& element, const Logo& tail);
    std::optional<Number> signed_number();
    std::optional<ObjectList> arguments(LogoList logos);

    // ---- goals (parser_goals.cpp) ----
    std::optional<GoalList> goal_list();
    std::optional<GoalList> goal_sequence();
    std::optional<Goal> goal();
    std::optional<Goal> try_goal_form(GoalForm form);
    std::optional<Claim> claim();
    std::optional<Goal> numeric_goal();
    std::optional<Goal> type_test(Keyword keyword, GoalKind kind);
    std::optional<Goal> equation(GoalKind kind);
    std::optional<Goal> if_else();
    std::optional<Goal> repeat_until();
    std::optional<CondList> cond();
    std::optional<Goal> get_goal();
    std::optional<Goal> put_goal();
    std::optional<Goal> make_goal();

    // ---- variables (parser_variables.cpp) ----
    std::string_view fresh_name();
    bool add_occurrence(Offset position, std::string_view name, const Logo& logo);
    std::optional<Object> tested_object();
    std::optional<Object> retype(const Object& object, VarTable& temp);
    bool singleton_check();
    bool make_checks(Offset position, const Object& templ, const Claim& claim, const Object& result);

    TokenStream& m_tokens;
    std::size_t m_pos = 0;
    ParseContext& m_ctx;
    Arena& m_arena;
    VarTable* m_vars = nullptr;
    WarnSwitches m_switches;
    int m_depth = 0;
    unsigned m_ticks = 0;
    std::unordered_map<std::string_view, std::string_view> m_names;
    std::unordered_map<std::string_view, const Logo*> m_named_logos;
    std::unordered_map<std::string_view, const Value*> m_var_values;
    std::unordered_map<std::string_view, const Value*> m_atom_values;
    std::unordered_map<std::string_view, const Value*> m_number_values[2];  // by sign
    const Value* m_code_values[2][256] = {};  // asciicode, scancode
    std::string m_digits;  // scratch for fresh names

    std::vector<Goal> m_goal_stack;
    std::vector<GoalList> m_list_stack;
    std::vector<Object> m_object_stack;
    std::vector<Spec> m_spec_stack;
    std::vector<const Logo*> m_logo_stack;
};

}  // namespace frontend
