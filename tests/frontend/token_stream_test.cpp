// The token stream under the parser, and descriptions parsed from it: the
// same tokens, messages and entries as from a scanned list, with only the
// tokens near the cursor held.

#include <string>

#include "base/error.hpp"
#include "frontend/parser_core.hpp"
#include "frontend/token_stream.hpp"
#include "tests/frontend/parse_fixture.hpp"

using namespace parse_fixture;

namespace {

std::string repeated(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

bool same_token(const Token& a, const Token& b) {
    return a.kind == b.kind && a.code == b.code && a.keyword == b.keyword && a.punct == b.punct &&
           a.position == b.position && a.text == b.text;
}

// Some thousands of tokens of every kind, folded names and escapes among them.
std::string mixed_text() {
    return repeated("$RULE @p(X, aBc, \"t\\tq\", 'a', ^59^, 007, #, _Y) /* c */ -> [a|T]. ", 400);
}

TEST(TokenStream, PulledTokensAreTheScannedOnesAcrossChunks) {
    std::string text = mixed_text();
    TokenList list;
    Arena list_arena;
    EditMessages messages;
    ASSERT_TRUE(scan_text(text, list, list_arena, messages));
    ASSERT_GT(list.size(), 5000u);

    Arena arena;
    Scanner scanner(text, &arena, messages, nullptr);
    TokenStream stream(scanner);
    const Token* first = stream.at(0);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Token* t = stream.at(i);
        ASSERT_NE(t, nullptr) << i;
        ASSERT_TRUE(same_token(*t, list[i])) << i;
    }
    EXPECT_EQ(stream.at(list.size()), nullptr);
    EXPECT_EQ(stream.at(list.size() + 5000), nullptr);
    // Nothing was released, so the first token has not moved.
    EXPECT_EQ(first, stream.at(0));
    EXPECT_TRUE(same_token(*first, list[0]));
    EXPECT_FALSE(stream.scan_failed());
    EXPECT_FALSE(messages.peek());
}

TEST(TokenStream, ReleaseDropsWholeChunksBeforeTheIndex) {
    std::string text = mixed_text();
    TokenList list;
    Arena list_arena;
    EditMessages messages;
    ASSERT_TRUE(scan_text(text, list, list_arena, messages));

    Arena arena;
    Scanner scanner(text, &arena, messages, nullptr);
    TokenStream stream(scanner);
    ASSERT_NE(stream.at(4000), nullptr);
    std::size_t before = stream.held();
    EXPECT_GT(before, 4000u);
    stream.release_before(3500);
    EXPECT_LT(stream.held(), before - 2000);
    EXPECT_GE(stream.held(), before - 3500);
    for (std::size_t i = 3500; i < list.size(); ++i)
        ASSERT_TRUE(same_token(*stream.at(i), list[i])) << i;
    // Past everything pulled: nothing is held until the stream is read again.
    stream.release_before(list.size());
    EXPECT_LT(stream.held(), 1100u);
    EXPECT_EQ(stream.at(list.size()), nullptr);
}

TEST(TokenStream, OverAListKeepsItWhole) {
    std::string text = "$para @p $rule @p. $end_para";
    TokenList list;
    Arena arena;
    EditMessages messages;
    ASSERT_TRUE(scan_text(text, list, arena, messages));
    TokenStream stream(list);
    stream.release_before(list.size());
    EXPECT_EQ(stream.held(), list.size());
    EXPECT_EQ(stream.at(0), &list[0]);
    EXPECT_EQ(stream.at(list.size() - 1), &list.back());
    EXPECT_EQ(stream.at(list.size()), nullptr);

    TokenStream empty{std::span<const Token>()};
    EXPECT_EQ(empty.at(0), nullptr);
}

TEST(TokenStream, AScanFaultEndsTheTokensWithTheScannersMessage) {
    std::string text = repeated("a ", 3000) + "% b";
    Arena arena;
    EditMessages messages;
    Scanner scanner(text, &arena, messages, nullptr);
    TokenStream stream(scanner);
    EXPECT_NE(stream.at(2999), nullptr);
    EXPECT_EQ(stream.at(3000), nullptr);
    EXPECT_TRUE(stream.scan_failed());
    ASSERT_TRUE(messages.peek());
    EXPECT_EQ(messages.peek()->message, "Unacceptable input.");
    EXPECT_EQ(messages.peek()->position.value, 6000);
}

// Long texts through the fixture, which parses each from a list and from the
// stream and expects the same messages, positions and entries. The faults
// lie far behind tokens that the stream has already dropped.
struct LongCase {
    const char* name;
    std::string text;
    std::string message;  // empty when the text is accepted
    std::string at;       // the message is at the last occurrence of this
};

TEST(StreamedParse, LongTextsGiveTheListsResults) {
    const std::string rules = repeated(" $rule @p(X, [X|T]) $if @p(X, T).", 3000);
    const std::string head = "$topic @p(!a, *!a) $map !a -> {$number; x}";
    const LongCase cases[] = {
        {"accepted", head + " $para @p" + rules + " $end_para", "", ""},
        {"bad rule late in a paragraph", head + " $para @p" + rules + " $rule @p(1, 2). $end_para",
         "<term> with <index> *!a expected.", "2)"},
        {"unclosed paragraph", head + " $para @p" + rules, "Non-parsed (leftover) characters.", "$para"},
        {"bad statement after many",
         head + " $map !b -> {y}" + repeated(" $warn_dummyvars $no_warn_dummyvars", 3000) + " $map !b -> {z}",
         "<logo> already in use: !b", "!b"},
        {"leftover after many", head + " $para @p" + rules + " $end_para $topic @q $para @q $rule @q. $end_para @p.",
         "Non-parsed (leftover) characters.", "@p."},
    };
    for (const LongCase& c : cases) {
        Workbench bench;
        Outcome out = bench.description(c.text);
        EXPECT_EQ(out.ok, c.message.empty()) << c.name;
        EXPECT_EQ(out.message, c.message) << c.name;
        int at = c.at.empty() ? -1 : static_cast<int>(c.text.rfind(c.at));
        EXPECT_EQ(out.position, at) << c.name;
    }
}

TEST(StreamedParse, AScanFaultFailsTheParseWithItsMessage) {
    std::string text = "$topic @p $para @p" + repeated(" $rule @p.", 3000) + " $end_para %";
    frontend::KnowledgeBase kb;
    EditMessages messages;
    test_support::MemoryConsole console;
    EXPECT_FALSE(parse_description_text(text, kb, messages, console));
    ASSERT_TRUE(messages.peek());
    EXPECT_EQ(messages.peek()->message, "Unacceptable input.");
    EXPECT_EQ(messages.peek()->position.value, static_cast<int>(text.size()) - 1);
    EXPECT_FALSE(parse_question_text("$yes. %", kb, messages, console));
    EXPECT_EQ(messages.peek()->position.value, 6);
}

// A paragraph commits rule by rule: reading one of many thousands of rules
// holds the tokens of the last few rules only, even when the paragraph
// itself fails at its end.
TEST(StreamedParse, OnlyTheTokensNearTheCursorAreHeld) {
    const int count = 20000;
    const std::string texts[] = {
        "$topic @p(!a) $para @p" + repeated(" $rule @p(X) $if @p(X).", count) + " $end_para",
        "$topic @p(!a) $para @p" + repeated(" $rule @p(X) $if @p(X).", count) + " $rule @p(",
    };
    for (const std::string& text : texts) {
        frontend::KnowledgeBase kb;
        EditMessages messages;
        test_support::MemoryConsole console;
        kb.clear_description();
        ParseContext ctx{kb, messages, console, kb.description_arena(), nullptr};
        Arena token_texts;
        Scanner scanner(text, &token_texts, messages, nullptr);
        TokenStream stream(scanner);
        Parser parser(stream, ctx);
        bool ok = parser.description();
        EXPECT_EQ(ok, text.back() != '(');
        EXPECT_LE(stream.held(), 3000u) << "of " << count * 10 << " tokens";
    }
}

TEST(StreamedParse, UserBreakStopsAStreamedParse) {
    std::string text = "$topic @p $para @p" + repeated(" $rule @p.", 5000) + " $end_para";
    frontend::KnowledgeBase kb;
    EditMessages messages;
    test_support::MemoryConsole console;
    console.break_flag = true;
    try {
        parse_description_text(text, kb, messages, console, &console.break_flag);
        ADD_FAILURE() << "the parse was not interrupted";
    } catch (const base::Error& e) {
        EXPECT_EQ(e.number, base::error_user_break);
    }
    console.break_flag = false;
    EXPECT_TRUE(parse_description_text(text, kb, messages, console, &console.break_flag));
    EXPECT_EQ(kb.find_topic("p")->paragraph.rules.size(), 5000u);
}

}  // namespace
