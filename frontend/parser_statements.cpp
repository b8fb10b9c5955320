// The top of the parser: descriptions (directives, maps, topics, paragraphs of
// rules), questions, external claims, and the public entry points.

#include "frontend/message_text.hpp"
#include "frontend/parser_core.hpp"

namespace frontend {

// description -> { statement } (leftover check)
// Statements commit: once one is stored the parser never goes back into it,
// so its tokens are dropped. A statement that fails is the leftover, reported
// at its first token (kept as an offset, since its tokens may be gone).
bool Parser::description() {
    // Switches start afresh for each description; a directive then changes them for what follows
    // it.
    m_switches = WarnSwitches{};
    while (true) {
        poll_break();
        commit();
        // Running out of tokens between statements is the only way to succeed, so an empty
        // description is accepted. The check comes after commit(), when no statement is half read.
        if (!peek())
            return true;
        Offset start = here();
        if (!statement()) {
            leftover_check(start);
            // The first failing statement ends the parse. Statements stored before it remain in
            // the knowledge base.
            return false;
        }
    }
}

void Parser::leftover_check(Offset position) {
    m_ctx.messages.add(m_ctx.console, "Non-parsed (leftover) characters.", position);
}

// statement -> directive | map_statement | topic_declaration | paragraph
bool Parser::statement() {
    // The alternatives open with different keywords, so at most one gets past its first token.
    // False can mean either "another kind of statement" or "this kind, but broken"; both run on
    // through the rest and end as false.
    Mark start = mark();
    if (directive())
        return true;
    restore(start);
    if (map_statement())
        return true;
    restore(start);
    if (topic_declaration())
        return true;
    restore(start);
    return paragraph();
}

// directive -> $warn_singleton_variables | $no_warn_singleton_variables
//            | $warn_dummyvars | $no_warn_dummyvars
bool Parser::directive() {
    if (test_keyword(Keyword::warn_singleton_variables_))
        m_switches.singleton_variables = true;
    else if (test_keyword(Keyword::no_warn_singleton_variables_))
        m_switches.singleton_variables = false;
    else if (test_keyword(Keyword::warn_dummyvars_))
        m_switches.dummyvars = true;
    else if (test_keyword(Keyword::no_warn_dummyvars_))
        m_switches.dummyvars = false;
    else
        return false;
    return true;
}

// map_statement -> '$map' '!' name '-' '>' mapping
bool Parser::map_statement() {
    std::optional<Offset> begin = test_keyword(Keyword::map_);
    if (!begin)
        return false;
    std::optional<Offset> bang = test_punct(Punct::bang_);
    const Token* name_token = bang ? test_kind(TokenKind::fun) : nullptr;
    if (!name_token) {
        // A '!' without a name is given back, so the message points at the '!' where the logo
        // should start. Without a '!' the cursor is already there.
        if (bang)
            --m_pos;
        report_expected("<logo>");
        return false;
    }
    std::string_view name = intern(name_token->text);
    if (!test_arrow()) {
        report_expected("->");
        return false;
    }
    Mark before_mapping = mark();
    std::optional<Mapping> map = mapping();
    if (!map) {
        // A mapping may break off after several tokens; the restore puts the message at its
        // beginning.
        restore(before_mapping);
        report_expected("<mapping>");
        return false;
    }
    // The lookup has to come after mapping(). In `$map !a -> {b; c(!a)}` the mapping mentions its
    // own name, which registers `!a` without a mapping. A lookup made earlier would miss that
    // entry, and add_logo would be called for a name already present.
    const frontend::MapEntry* stored = m_ctx.kb.find_logo(name);
    frontend::MapEntry entry{*bang, name, *map};
    if (!stored) {
        m_ctx.kb.add_logo(entry);
    } else if (stored->mapping.kind == MappingKind::nil_mapping) {
        m_ctx.kb.replace_logo(entry);
    } else {
        set_message("<logo> already in use: " + text_of_logo_name(name), *bang);
        return false;
    }
    note(NoteKind::map_statement, *begin, *bang, name);
    return true;
}

// verb -> '@' name ; reports "<verb> expected." when absent
std::optional<std::string_view> Parser::verb_name(Offset& position) {
    // `position` is written only on success, so callers must not use it after a null result. On
    // failure the cursor is back at the start.
    std::size_t start = m_pos;
    std::optional<Offset> at = test_punct(Punct::at_);
    const Token* name_token = at ? test_kind(TokenKind::fun) : nullptr;
    if (!name_token) {
        m_pos = start;
        report_expected("<verb>");
        return std::nullopt;
    }
    position = *at;
    return intern(name_token->text);
}

// topic_declaration -> '$topic' verb [ logo_list ] [ '-' '>' string ]
bool Parser::topic_declaration() {
    std::optional<Offset> begin = test_keyword(Keyword::topic_);
    if (!begin)
        return false;
    Offset position;
    std::optional<std::string_view> verb = verb_name(position);
    if (!verb)
        return false;
    // Without parentheses the list is empty, and the heads of this topic's rules then take no
    // arguments.
    std::optional<LogoList> logos = logo_list();
    if (!logos)
        return false;
    // Without an arrow the paragraph keeps its default kind, which leaves the topic open for a
    // later `$para`. With a file name the kind becomes filename, and paragraph() refuses a `$para`
    // for it.
    Paragraph para;
    if (test_arrow()) {
        const Token* file = test_kind(TokenKind::str);
        if (!file) {
            report_expected("<quote>");
            return false;
        }
        para.kind = ParagraphKind::filename;
        para.filename = copy_text(file->text);
    }
    if (m_ctx.kb.find_topic(*verb)) {
        set_message("<verb> already declared: " + text_of_verb_name(*verb), position);
        return false;
    }
    m_ctx.kb.add_topic(frontend::TopicEntry{position, *verb, *logos, para});
    note(NoteKind::topic_statement, *begin, position, *verb);
    return true;
}

// paragraph -> '$para' verb { rule } '$end_para'
bool Parser::paragraph() {
    std::optional<Offset> begin = test_keyword(Keyword::para_);
    if (!begin)
        return false;
    Offset position;
    std::optional<std::string_view> verb = verb_name(position);
    if (!verb)
        return false;
    const frontend::TopicEntry* topic = m_ctx.kb.find_topic(*verb);
    // A paragraph needs a topic that is declared and has neither a file nor rules yet, so each
    // topic gets at most one paragraph. This is checked before any rule is read.
    const char* fault = nullptr;
    if (!topic)
        fault = "<topic> never declared: ";
    else if (topic->paragraph.kind == ParagraphKind::filename)
        fault = "<paragraph> already assigned to external file: ";
    else if (topic->paragraph.kind == ParagraphKind::content)
        fault = "<paragraph> already asserted: ";
    if (fault) {
        set_message(fault + text_of_verb_name(*verb), position);
        return false;
    }
    // Taken now because the heads of all the rules are read against it, and so that `topic` is not
    // needed again once the entry is replaced.
    LogoList logos = topic->logos;
    // Rules are gathered here and reach the knowledge base only after `$end_para`. A paragraph
    // that fails in its third rule leaves the topic as it was, without the first two.
    std::vector<Rule> rules;
    // Rules commit as statements do: a rule that fails sends the cursor back
    // to its own start, never before it.
    while (at_keyword(Keyword::rule_)) {
        poll_break();
        commit();
        Mark start = mark();
        if (!rule(*verb, logos, rules)) {
            // The cursor is back on `$rule`, so the check for `$end_para` after the loop fails and
            // the whole paragraph with it.
            restore(start);
            break;
        }
    }
    if (!expect_keyword(Keyword::para_end_))
        return false;
    Paragraph para{ParagraphKind::content, m_arena.copy(rules), {}};
    // The topic entry is replaced as a whole, and its position becomes that of the verb after
    // `$para`.
    m_ctx.kb.replace_topic(frontend::TopicEntry{position, *verb, logos, para});
    note(NoteKind::paragraph, *begin, position, *verb);
    return true;
}

// head -> '@' Verb arguments
std::optional<Claim> Parser::head(std::string_view verb, LogoList logos) {
    std::size_t start = m_pos;
    std::optional<Offset> at = test_punct(Punct::at_);
    const Token* name_token = at ? test_kind(TokenKind::fun) : nullptr;
    // The head must name the verb of its own paragraph; another verb is reported as if it were
    // missing, with the wanted verb in the message.
    if (!name_token || name_token->text != verb) {
        m_pos = start;
        report_expected(text_of_verb_name(verb));
        return std::nullopt;
    }
    std::optional<ObjectList> args = arguments(logos);
    if (!args)
        return std::nullopt;
    note(NoteKind::claim, *at, *at, verb);
    // The claim keeps the caller's view of the verb, not the token's text, so the caller must pass
    // a name that lasts as long as the claim.
    return Claim{verb, *args};
}

// rule -> '$rule' head [ goal_list ] '.'   (then the singleton check)
bool Parser::rule(std::string_view verb, LogoList logos, std::vector<Rule>& rules) {
    std::optional<Offset> begin = test_keyword(Keyword::rule_);
    if (!begin)
        return false;
    Offset head_at = here();
    // Each rule has its own state and table, so a variable name in one rule has nothing to do with
    // the same name in the next. m_vars points at a local object and is cleared before the method
    // returns.
    ParseState state;
    VarTable table(state);
    m_vars = &table;
    std::optional<Claim> claim = head(verb, logos);
    std::optional<GoalList> body;
    // The order matters: the body is read only after a good head, and singleton_check() runs last,
    // when head and body have both been read and m_vars still points at this rule's table.
    bool ok = claim && (body = goal_list()) && expect_punct(Punct::period_) && singleton_check();
    m_vars = nullptr;
    if (!ok)
        return false;
    note(NoteKind::rule, *begin, head_at, verb);
    rules.push_back(Rule{*claim, *body});
    return true;
}

// question -> goal_list '.' (leftover check)
bool Parser::question() {
    // A question has one table for all its goals, and unlike a rule it gets no singleton check.
    ParseState state;
    VarTable table(state);
    m_vars = &table;
    std::optional<GoalList> goals = goal_list();
    bool ok = goals && expect_punct(Punct::period_);
    m_vars = nullptr;
    if (!ok)
        return false;
    if (peek()) {
        leftover_check(here());
        return false;
    }
    // Reached only when nothing follows the period. As read_question clears the old question
    // first, a failed parse does not leave the previous one in place.
    m_ctx.kb.set_question(*goals);
    return true;
}

std::optional<Claim> Parser::external_claim(std::string_view verb, LogoList logos) {
    ParseState state;
    VarTable table(state);
    m_vars = &table;
    // The verb is interned because the claim keeps the view it is given. Only the head is read: no
    // period is asked for, and tokens after it are left to the caller.
    std::optional<Claim> claim = head(intern(verb), logos);
    m_vars = nullptr;
    return claim;
}

std::optional<Object> Parser::object_entry(const Logo& logo, ParseState& state) {
    // The table works on a state passed in, so variables can carry over from objects read earlier
    // with the same state. parse_object is called directly, so a mismatch at the top level adds no
    // "<term> expected" message here.
    VarTable table(state);
    m_vars = &table;
    std::optional<Object> result = parse_object(logo);
    m_vars = nullptr;
    return result;
}

// ---- public entry points ----------------------------------------------------------

namespace {

bool read_description(TokenStream& tokens, frontend::KnowledgeBase& kb, EditMessages& messages,
                      Console& console, const std::atomic<bool>* user_break, ParseNotes* notes = nullptr) {
    // The old description goes before anything is read, so it is lost even when the new text
    // fails. What is parsed then goes into the description arena.
    kb.clear_description();
    ParseContext ctx{kb, messages, console, kb.description_arena(), user_break, notes};
    Parser parser(tokens, ctx);
    try {
        return parser.description();
    } catch (const ParseAbandoned&) {
        // An abandoned parse counts as a failed one, and the exception does not reach the caller.
        return false;
    }
}

bool read_question(TokenStream& tokens, frontend::KnowledgeBase& kb, EditMessages& messages,
                   Console& console, const std::atomic<bool>* user_break, ParseNotes* notes = nullptr) {
    kb.clear_question();
    // A question builds in its own arena, which is why register_logo compares arenas before it
    // keeps a name.
    ParseContext ctx{kb, messages, console, kb.question_arena(), user_break, notes};
    Parser parser(tokens, ctx);
    try {
        return parser.question();
    } catch (const ParseAbandoned&) {
        return false;
    }
}

}  // namespace

bool parse_description(std::span<const Token> tokens, frontend::KnowledgeBase& kb,
                       EditMessages& messages, Console& console,
                       const std::atomic<bool>* user_break) {
    TokenStream stream(tokens);
    return read_description(stream, kb, messages, console, user_break);
}

bool parse_question(std::span<const Token> tokens, frontend::KnowledgeBase& kb,
                    EditMessages& messages, Console& console,
                    const std::atomic<bool>* user_break) {
    TokenStream stream(tokens);
    return read_question(stream, kb, messages, console, user_break);
}

bool parse_description_text(std::string_view text, frontend::KnowledgeBase& kb, EditMessages& messages,
                            Console& console, const std::atomic<bool>* user_break, ParseNotes* notes) {
    // Declared first so that it outlives the scanner and the stream that use it. It ends with this
    // call, so the parser interns or copies the token texts it keeps.
    Arena token_texts;
    Scanner scanner(text, &token_texts, messages, user_break);
    TokenStream stream(scanner);
    // scan_failed() is asked after the parse, since tokens are scanned while the parser reads.
    // Text that parsed well still counts as failed if the scanner did not get through it.
    return read_description(stream, kb, messages, console, user_break, notes) && !stream.scan_failed();
}

bool parse_question_text(std::string_view text, frontend::KnowledgeBase& kb, EditMessages& messages,
                         Console& console, const std::atomic<bool>* user_break, ParseNotes* notes) {
    Arena token_texts;
    Scanner scanner(text, &token_texts, messages, user_break);
    TokenStream stream(scanner);
    return read_question(stream, kb, messages, console, user_break, notes) && !stream.scan_failed();
}

std::optional<ClaimRead> parse_external_claim(std::span<const Token> tokens, std::string_view verb,
                                              LogoList logos, ParseContext& ctx) {
    // Nothing is cleared here: the knowledge base, messages and arena are those of the caller's
    // context, and the claim is added to no knowledge base.
    TokenStream stream(tokens);
    Parser parser(stream, ctx);
    try {
        std::optional<Claim> claim = parser.external_claim(verb, logos);
        if (!claim)
            return std::nullopt;
        // The count of consumed tokens lets the caller go on reading right behind the claim.
        return ClaimRead{*claim, parser.consumed()};
    } catch (const ParseAbandoned&) {
        return std::nullopt;
    }
}

std::optional<ObjectRead> parse_object(std::span<const Token> tokens, const Logo& logo,
                                       ParseState& state, ParseContext& ctx) {
    // The read works on a copy, which replaces the caller's state only on success. After a
    // mismatch or an abandoned parse, `state` is as it was before the call.
    ParseState work = state;
    TokenStream stream(tokens);
    Parser parser(stream, ctx);
    try {
        std::optional<Object> object = parser.object_entry(logo, work);
        if (!object)
            return std::nullopt;
        state = std::move(work);
        return ObjectRead{*object, parser.consumed()};
    } catch (const ParseAbandoned&) {
        return std::nullopt;
    }
}

}  // namespace frontend
