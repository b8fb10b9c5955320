/*
 * Runs a text through the parser twice and turns the result into strings that tests can compare.
 * check_case hands a table row to a Workbench, whose run method parses from a token list and then
 * directly from the text, and expects both ways to agree. Each pass is summed up in an Outcome
 * holding console output, the stored message and its position. The dump functions call one another
 * down the tree, from knowledge base to goals, claims, objects and values. A question relies on
 * the knowledge base that an earlier description filled.
 */
#pragma once
// Helpers for the parser tests: scan and parse texts against one knowledge
// base, and dump stored trees in a compact form that shows every logo.

#include <gtest/gtest.h>

#include <deque>
#include <ostream>
#include <string>
#include <string_view>

#include "frontend/knowledge_base.hpp"
#include "frontend/message_text.hpp"
#include "frontend/parser.hpp"
#include "frontend/scanner.hpp"
#include "tests/support/memory_console.hpp"

namespace parse_fixture {

using namespace frontend;

// An object as logo:value; lists as [head|tail] with both objects in full.
inline std::string dump_object(const Object& object);

inline std::string dump_objects(ObjectList objects) {
    std::string out;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (i)
            out += ',';
        out += dump_object(objects[i]);
    }
    return out;
}

// Codes are written as decimal numbers, so 'a' comes out as '97', unlike the text of a spec, which
// shows the character.
inline std::string dump_value(const Value& value) {
    switch (value.kind) {
    case ValueKind::var: return std::string(value.text);
    case ValueKind::name:
        return value.args.empty() ? std::string(value.text)
                                  : std::string(value.text) + "(" + dump_objects(value.args) + ")";
    case ValueKind::number: return text_of_number(value.number);
    case ValueKind::quote: return "\"" + std::string(value.text) + "\"";
    case ValueKind::asciicode: return "'" + std::to_string(value.code) + "'";
    case ValueKind::scancode: return "^" + std::to_string(value.code) + "^";
    case ValueKind::nil: return "[]";
    // args[0] is the head and args[1] the tail. The tail is dumped by recursion, so stack use
    // grows with the length of the list.
    case ValueKind::cons: return "[" + dump_object(value.args[0]) + "|" + dump_object(value.args[1]) + "]";
    }
    return "?";
}

inline std::string dump_object(const Object& object) {
    // Both pointers are dereferenced unchecked, so an object must have its logo and its value set.
    return text_of_logo(*object.logo) + ":" + dump_value(*object.value);
}

inline std::string dump_claim(const Claim& claim) {
    std::string out = "@" + std::string(claim.verb);
    if (!claim.args.empty())
        out += "(" + dump_objects(claim.args) + ")";
    return out;
}

// Declared ahead because goals contain alternatives, which are goal lists again.
inline std::string dump_goals(GoalList goals);

// An empty list adds no text but keeps its semicolon, so three empty lists give ";;".
inline std::string dump_conds(CondList lists) {
    std::string out;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        if (i)
            out += ';';
        out += dump_goals(lists[i]);
    }
    return out;
}

inline std::string dump_goal(const Goal& goal) {
    // Indexed by the numeric value of the goal's kind, so the order must follow GoalKind; the
    // table of operations below depends on its enum in the same way. A new enumerator needs an
    // entry at the matching place.
    static const char* const names[] = {
        "claim", "if_else", "repeat_until", "cond", "unify", "numeric", "var", "name",
        "number", "quote", "asciicode", "scancode", "eeq", "yes", "zap", "get", "put", "nl",
        "make", "trace", "no_trace", "pause", "no_pause", "non"};
    static const char* const ops[] = {"add", "sub", "mul", "div", "lt", "neg", "key"};
    // Looked up before the switch, so even kinds that never print this name need an entry.
    std::string kind = names[static_cast<int>(goal.kind)];
    switch (goal.kind) {
    case GoalKind::claim: return dump_claim(goal.claim);
    case GoalKind::if_else:
    case GoalKind::cond: return kind + "(" + dump_conds(goal.lists) + ")";
    case GoalKind::repeat_until:
        return kind + "(" + dump_conds(goal.lists) + "/" + dump_conds(goal.until) + ")";
    case GoalKind::numeric: return std::string(ops[static_cast<int>(goal.op)]) + "(" + dump_objects(goal.objects) + ")";
    case GoalKind::put:
        return std::string(goal.mode == IndexMode::indexes ? "put_indexed" : "put") + "(" +
               dump_objects(goal.objects) + ")";
    case GoalKind::make:
        // The claim is kept apart from the objects and is put back between them:
        // make(!a:X,@q(!a:X),*!a:L).
        return kind + "(" + dump_object(goal.objects[0]) + "," + dump_claim(goal.claim) + "," +
               dump_object(goal.objects[1]) + ")";
    case GoalKind::non: return kind + "(" + dump_goal(*goal.inner) + ")";
    default:
        return goal.objects.empty() ? kind : kind + "(" + dump_objects(goal.objects) + ")";
    }
}

inline std::string dump_goals(GoalList goals) {
    std::string out;
    for (std::size_t i = 0; i < goals.size(); ++i) {
        if (i)
            out += ',';
        out += dump_goal(goals[i]);
    }
    return out;
}

inline std::string dump_mapping(const Mapping& mapping) {
    switch (mapping.kind) {
    case MappingKind::nil_mapping: return "nil";
    case MappingKind::domainspec: {
        // A domain has the same specs as an index, so a temporary index logo lets text_of_logo
        // write the braces and separators.
        Logo index{LogoKind::index, {}, mapping.specs};
        return text_of_logo(index);
    }
    case MappingKind::star: return "*" + text_of_logo(*mapping.element);
    }
    return "?";
}

// Every stored entry, one per line, in table order.
inline std::string dump_knowledge(const frontend::KnowledgeBase& kb) {
    std::string out;
    for (const frontend::MapEntry* e : kb.logos())
        out += "map " + std::to_string(e->position.value) + " !" + std::string(e->name) + " " +
               dump_mapping(e->mapping) + "\n";
    for (const frontend::TopicEntry* e : kb.topics()) {
        out += "topic " + std::to_string(e->position.value) + " " + text_of_signature(e->verb, e->logos);
        switch (e->paragraph.kind) {
        case ParagraphKind::nil_paragraph: out += " nil"; break;
        case ParagraphKind::filename: out += " file \"" + std::string(e->paragraph.filename) + "\""; break;
        case ParagraphKind::content:
            out += " content";
            for (const Rule& r : e->paragraph.rules) {
                out += "\n  " + dump_claim(r.head);
                // A rule without a body is written as its head alone.
                if (!r.body.empty())
                    out += " :- " + dump_goals(r.body);
            }
            break;
        }
        out += "\n";
    }
    if (const GoalList* q = kb.question())
        out += "question " + dump_goals(*q) + "\n";
    return out;
}

// The result of compiling one text: success, what was written, what is stored.
struct Outcome {
    bool ok = false;
    std::string output;
    std::string message;
    int position = -1;  // -1 when no message is stored
};

// The knowledge base lives as long as the bench, so a question can follow a description. Output
// and messages are cleared before each pass and so describe the latest one only.
class Workbench {
public:
    frontend::KnowledgeBase kb;
    EditMessages messages;
    test_support::MemoryConsole console;

    Outcome description(std::string_view text) { return run(text, true); }
    Outcome question(std::string_view text) { return run(text, false); }

    // Scans a text whose tokens must outlive the trees read from it.
    std::span<const Token> tokens_of(std::string_view text) {
        // Adding to the end of a deque leaves its existing elements in place, so texts and token
        // lists from earlier calls stay valid. With a vector, growth would move them.
        m_texts.emplace_back(text);
        m_token_lists.emplace_back();
        EXPECT_TRUE(scan_text(m_texts.back(), m_token_lists.back(), m_scan_arena, messages));
        return m_token_lists.back();
    }

private:
    // Parses the text from a scanned list, then again from the token stream,
    // and expects the same outcome and the same stored entries from both.
    // The dumps recurse, so the entries of very long texts (million-element
    // lists) are compared by the outcome alone.
    Outcome run(std::string_view text, bool is_description) {
        const bool dump = text.size() <= 100000;
        // Prompt answers and the prompt count are saved here and put back before the second pass,
        // so both passes face the same answers and their counts can be compared.
        std::deque<int> answers = console.prompt_answers;
        int prompts = console.prompts;
        Outcome listed = run_listed(text, is_description);
        std::string listed_entries = dump ? dump_knowledge(kb) : std::string();
        int listed_prompts = console.prompts;
        console.prompt_answers = answers;
        console.prompts = prompts;
        // This pass starts from the knowledge base the first one left. Equal dumps therefore also
        // show that entries of the first pass do not pile up.
        Outcome streamed = run_streamed(text, is_description);
        EXPECT_EQ(console.prompts, listed_prompts) << shown_text(text);
        std::string_view shown = shown_text(text);
        EXPECT_EQ(streamed.ok, listed.ok) << shown;
        EXPECT_EQ(streamed.output, listed.output) << shown;
        EXPECT_EQ(streamed.message, listed.message) << shown;
        EXPECT_EQ(streamed.position, listed.position) << shown;
        if (dump) {
            EXPECT_EQ(dump_knowledge(kb), listed_entries) << shown;
        }
        return streamed;
    }

    // Keeps failure messages short for huge inputs; a text under 200 characters is shown whole.
    static std::string_view shown_text(std::string_view text) { return text.substr(0, 200); }

    Outcome run_listed(std::string_view text, bool is_description) {
        console.output.clear();
        messages.clear();
        // Tokens and arena end with this call, but run dumps the knowledge base afterwards, so
        // stored entries must not depend on them.
        TokenList tokens;
        Arena arena;
        Outcome out;
        if (!scan_text(text, tokens, arena, messages)) {
            // Tests of the parser need text that scans, so a scan error fails the test itself and
            // the default Outcome is returned.
            ADD_FAILURE() << "text does not scan: " << text;
            return out;
        }
        out.ok = is_description ? parse_description(tokens, kb, messages, console)
                                : parse_question(tokens, kb, messages, console);
        return finish(out);
    }

    Outcome run_streamed(std::string_view text, bool is_description) {
        console.output.clear();
        messages.clear();
        Outcome out;
        out.ok = is_description ? parse_description_text(text, kb, messages, console)
                                : parse_question_text(text, kb, messages, console);
        return finish(out);
    }

    Outcome finish(Outcome out) {
        out.output = console.output;
        // Without a stored message the text stays empty and the position stays -1. A message can
        // be present even when the parse succeeded.
        if (messages.peek()) {
            out.message = messages.peek()->message;
            out.position = messages.peek()->position.value;
        }
        return out;
    }

    Arena m_scan_arena;
    std::deque<std::string> m_texts;
    std::deque<TokenList> m_token_lists;
};

}  // namespace parse_fixture

namespace parse_fixture {

// One row of a parser table. With a question, the description must compile
// and the row is about the question; `stored` is then the question's goals,
// otherwise every stored entry (empty: not checked).
struct Case {
    std::string description;
    std::string question;
    bool ok = false;
    std::string output;
    std::string message;
    int position = -1;
    std::string stored;
};

// GoogleTest finds this through the namespace of Case and uses it to print a row, here cut to 40
// characters.
inline void PrintTo(const Case& c, std::ostream* os) {
    *os << '"' << (c.question.empty() ? c.description : c.question).substr(0, 40) << '"';
}

inline void check_case(const Case& c) {
    Workbench bench;
    Outcome out;
    if (c.question.empty()) {
        out = bench.description(c.description);
    } else {
        Outcome described = bench.description(c.description);
        // A failed ASSERT leaves check_case at once, so the question is never tried against a
        // broken description.
        ASSERT_TRUE(described.ok) << described.output;
        out = bench.question(c.question);
    }
    EXPECT_EQ(out.ok, c.ok);
    EXPECT_EQ(out.output, c.output);
    EXPECT_EQ(out.message, c.message);
    EXPECT_EQ(out.position, c.position);
    if (!c.stored.empty()) {
        // The row's question decides what is dumped: everything stored, or just the goals of the
        // question.
        if (c.question.empty())
            EXPECT_EQ(dump_knowledge(bench.kb), c.stored);
        else if (const GoalList* q = bench.kb.question())
            EXPECT_EQ(dump_goals(*q), c.stored);
        else
            ADD_FAILURE() << "no question stored";
    }
}

}  // namespace parse_fixture
