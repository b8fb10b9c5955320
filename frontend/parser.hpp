#pragma once
// The parser: token lists to stored knowledge, plus the two entry points the
// engine uses (an external data claim, and one object against a logo for the
// answer of a `get`).

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "frontend/arena.hpp"
#include "frontend/console.hpp"
#include "frontend/edit_messages.hpp"
#include "frontend/knowledge_base.hpp"
#include "frontend/model.hpp"
#include "frontend/parse_notes.hpp"
#include "frontend/token.hpp"

namespace frontend {

// What every parse needs from around it. Trees are allocated in `arena`.
struct ParseContext {
    frontend::KnowledgeBase& kb;
    EditMessages& messages;
    Console& console;
    Arena& arena;
    const std::atomic<bool>* user_break = nullptr;
    ParseNotes* notes = nullptr;  // filled when given
};

enum class Instance : std::uint8_t { first_instance, not_first_instance };

struct VarEntry {
    Offset position;
    std::string_view name;
    const Logo* logo = nullptr;
    Instance instance = Instance::first_instance;
};

// The variable state of one rule, question or external claim.
struct ParseState {
    std::uint64_t counter = 0;  // next fresh name for #: "?" + digits, least significant first
    std::vector<VarEntry> vars;  // in order of first occurrence
};

// Fixed logos of the language, in static storage: {$term}, {$number},
// {$asciicode; $scancode}.
const Logo& term_logo();
const Logo& number_logo();
const Logo& key_logo();

// Clears the stored maps, topics and question, then reads the description and
// stores it statement by statement. Uses ctx.kb.description_arena().
bool parse_description(std::span<const Token> tokens, frontend::KnowledgeBase& kb,
                       EditMessages& messages, Console& console,
                       const std::atomic<bool>* user_break = nullptr);

// Replaces the stored question. Uses ctx.kb.question_arena().
bool parse_question(std::span<const Token> tokens, frontend::KnowledgeBase& kb,
                    EditMessages& messages, Console& console,
                    const std::atomic<bool>* user_break = nullptr);

// As parse_description and parse_question, with the tokens scanned from
// `text` as the parser reaches them, so that only the tokens near the cursor
// are held rather than the whole list. For a text that scan_check() accepts,
// the messages, positions and stored entries are those of scan_text()
// followed by the list entry point. A text with a scan fault fails (the
// scanner's message is recorded, parser messages may follow it). `notes`,
// when given, receives what was read where.
bool parse_description_text(std::string_view text, frontend::KnowledgeBase& kb, EditMessages& messages,
                            Console& console, const std::atomic<bool>* user_break = nullptr,
                            ParseNotes* notes = nullptr);
bool parse_question_text(std::string_view text, frontend::KnowledgeBase& kb, EditMessages& messages,
                         Console& console, const std::atomic<bool>* user_break = nullptr,
                         ParseNotes* notes = nullptr);

struct ClaimRead {
    Claim claim;
    std::size_t consumed = 0;  // tokens used; the rest follow
};

// One head `@verb(args)` read against the topic's logos, with a fresh state.
std::optional<ClaimRead> parse_external_claim(std::span<const Token> tokens, std::string_view verb,
                                              LogoList logos, ParseContext& ctx);

struct ObjectRead {
    Object object;
    std::size_t consumed = 0;
};

// One object of the given logo; fails without a message of its own (inner
// productions may still have reported). The object points at `logo`, which
// must outlive it; `state` changes only when the object is read.
std::optional<ObjectRead> parse_object(std::span<const Token> tokens, const Logo& logo,
                                       ParseState& state, ParseContext& ctx);

}  // namespace frontend
