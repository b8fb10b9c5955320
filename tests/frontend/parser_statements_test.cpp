/*
 * Runs descriptions and questions through the parser and compares what the window shows, which
 * edit message is kept and what is stored. A description fills the knowledge base with maps and
 * topics, and a question then stores a goal list that is read against them, so the description has
 * to come first. The single tests look at what lasts from one call to the next: entries, the
 * question and the warning directives. The last two call parse_external_claim, which reads one
 * claim from a span of tokens.
 */
#include "tests/frontend/parse_fixture.hpp"

using namespace parse_fixture;

namespace {

// The last field of a row is the dump: the goals if there is a question, otherwise the maps and
// then the topics. An empty second field means that only the description counts, since an empty
// question text would fail with "[0] . expected.". The number in an entry is the offset of its
// name and moves when the entry is completed: @p declared at 7 shows 16 once $para @p is stored.
class StatementTable : public ::testing::TestWithParam<Case> {};
// A failing statement is given back whole, so the leftover line names its start while the kept
// message names the cause: in "$map !a -> {x} $map !a -> {y}" the second $map is at 15 and the
// repeated !a at 20. A [0] in the window can also stand for the end of the text, as in "[0] }
// expected." for an unclosed mapping.
TEST_P(StatementTable, ReportsAndStores) { check_case(GetParam()); }

// Failures of the statements of a description, with what the window shows and
// what the edit-message store keeps.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, StatementTable,
    ::testing::Values(
        Case{"", "", true, "", "", -1, ""},
        Case{"/* only a comment */", "", true, "", "", -1, ""},
        Case{"$map !a -> {x} foo", "", false, "[15] Non-parsed (leftover) characters.\n",
             "Non-parsed (leftover) characters.", 15, "map 5 !a {x}\n"},
        Case{"$map a -> {x}", "", false,
             "[5] <logo> expected.\n*[0] Non-parsed (leftover) characters.\n", "<logo> expected.", 5},
        Case{"$map !A -> {x}", "", false,
             "[5] <logo> expected.\n*[0] Non-parsed (leftover) characters.\n", "<logo> expected.", 5},
        Case{"$map !a {x}", "", false,
             "[8] -> expected.\n*[0] Non-parsed (leftover) characters.\n", "-> expected.", 8},
        Case{"$map !a - {x}", "", false,
             "[8] -> expected.\n*[0] Non-parsed (leftover) characters.\n", "-> expected.", 8},
        Case{"$map !a -> x", "", false,
             "[11] <mapping> expected.\n*[0] Non-parsed (leftover) characters.\n",
             "<mapping> expected.", 11},
        Case{"$map !a -> {x", "", false,
             "[0] } expected.\n[11] <mapping> expected.\n*[0] Non-parsed (leftover) characters.\n",
             "<mapping> expected.", 11},
        Case{"$map !a -> {x} $map !a -> {y}", "", false,
             "*[15] Non-parsed (leftover) characters.\n", "<logo> already in use: !a", 20,
             "map 5 !a {x}\n"},
        Case{"$topic p", "", false,
             "[7] <verb> expected.\n*[0] Non-parsed (leftover) characters.\n", "<verb> expected.", 7},
        Case{"$para p $end_para", "", false,
             "[6] <verb> expected.\n*[0] Non-parsed (leftover) characters.\n", "<verb> expected.", 6},
        Case{"$topic @p -> x", "", false,
             "[13] <quote> expected.\n*[0] Non-parsed (leftover) characters.\n",
             "<quote> expected.", 13},
        Case{"$topic @p $topic @p", "", false, "*[10] Non-parsed (leftover) characters.\n",
             "<verb> already declared: @p", 17, "topic 7 @p nil\n"},
        Case{"$topic @p -> \"f\" $para @p $end_para", "", false,
             "*[17] Non-parsed (leftover) characters.\n",
             "<paragraph> already assigned to external file: @p", 23, "topic 7 @p file \"f\"\n"},
        Case{"$topic @p $para @p $end_para $para @p $end_para", "", false,
             "*[29] Non-parsed (leftover) characters.\n", "<paragraph> already asserted: @p", 35,
             "topic 16 @p content\n"},
        Case{"$para @p $end_para", "", false, "*[0] Non-parsed (leftover) characters.\n",
             "<topic> never declared: @p", 6},
        Case{"$topic @p $para @p", "", false,
             "[0] $end_para expected.\n[10] Non-parsed (leftover) characters.\n",
             "Non-parsed (leftover) characters.", 10},
        Case{"$topic @p $para @p $rule @q. $end_para", "", false,
             "[25] @p expected.\n*[19] $end_para expected.\n*[10] Non-parsed (leftover) characters.\n",
             "@p expected.", 25},
        Case{"$topic @p $para @p $rule @p $end_para", "", false,
             "[28] . expected.\n*[19] $end_para expected.\n*[10] Non-parsed (leftover) characters.\n",
             ". expected.", 28},
        Case{"$topic @p $para @p $warn_dummyvars $end_para", "", false,
             "[19] $end_para expected.\n*[10] Non-parsed (leftover) characters.\n",
             "$end_para expected.", 19},
        Case{"$topic @p $nil", "", false, "[10] Non-parsed (leftover) characters.\n",
             "Non-parsed (leftover) characters.", 10}));

// Accepted descriptions and the entries they leave, in table order.
INSTANTIATE_TEST_SUITE_P(
    StoredEntries, StatementTable,
    ::testing::Values(
        Case{"$topic @p $para @p $end_para", "", true, "", "", -1, "topic 16 @p content\n"},
        Case{"$topic @p(!a) $topic @q $map !a -> {x} $para @p $end_para", "", true, "", "", -1,
             "map 29 !a {x}\ntopic 21 @q nil\ntopic 45 @p(!a) content\n"},
        Case{"$topic @p(!a) $map !a -> {x; y}", "", true, "", "", -1,
             "map 19 !a {x;y}\ntopic 7 @p(!a) nil\n"},
        Case{"$map !l -> *!l", "", true, "", "", -1, "map 5 !l *!l\n"},
        Case{"$topic @f(!a, {$number}) -> \"data.txt\"", "", true, "", "", -1,
             "map 10 !a nil\ntopic 7 @f(!a,{$number}) file \"data.txt\"\n"},
        Case{"$topic @p(!a) $para @p $rule @p(X) $if . $rule @p(Y). $end_para"
             " $warn_singleton_variables $no_warn_singleton_variables"
             " $warn_dummyvars $no_warn_dummyvars",
             "", true, "", "Caution: <variable> `Y' occurs only once in this <rule>.", 50,
             "map 10 !a nil\ntopic 20 @p(!a) content\n  @p(!a:X)\n  @p(!a:Y)\n"},
        Case{"$topic @p() $para @p $rule @p() . $rule @p. $end_para", "", true, "", "", -1,
             "topic 18 @p content\n  @p\n  @p\n"}));

// Questions: the goal list, the final '.', the leftover check.
INSTANTIATE_TEST_SUITE_P(
    Questions, StatementTable,
    ::testing::Values(
        Case{"$topic @p", ".", true, "", "", -1, ""},
        Case{"$topic @p", "@p", false, "[0] . expected.\n", ". expected.", 0},
        Case{"$topic @p", "$yes. $yes", false, "[6] Non-parsed (leftover) characters.\n",
             "Non-parsed (leftover) characters.", 6},
        Case{"$topic @p(!a)", "$if @p(X), @p(X).", true, "", "", -1, "@p(!a:X),@p(!a:X)"},
        Case{"$topic @p(!a)", "@p(X), @p(X).", true, "", "", -1, "@p(!a:X),@p(!a:X)"}));

TEST(Statements, EmptyQuestionStoresAnEmptyGoalList) {
    Workbench bench;
    ASSERT_TRUE(bench.description("").ok);
    ASSERT_TRUE(bench.question(".").ok);
    // Null would mean that no question is stored; a lone period stores one without goals.
    ASSERT_NE(bench.kb.question(), nullptr);
    EXPECT_TRUE(bench.kb.question()->empty());
}

TEST(Statements, EmptyQuestionTextWantsItsPeriod) {
    Workbench bench;
    ASSERT_TRUE(bench.description("").ok);
    Outcome out = bench.question("");
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.output, "[0] . expected.\n");
    EXPECT_EQ(out.position, 0);
}

TEST(Statements, DescriptionClearsEverythingBeforeItStarts) {
    Workbench bench;
    ASSERT_TRUE(bench.description("$topic @p $map !a -> {x}").ok);
    ASSERT_TRUE(bench.question("@p.").ok);
    // This text mentions neither @p nor !a, so a dump with @q alone shows that the old entries are
    // gone.
    Outcome again = bench.description("$topic @q");
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(dump_knowledge(bench.kb), "topic 7 @q nil\n");
}

TEST(Statements, QuestionReplacesOnlyTheQuestion) {
    Workbench bench;
    ASSERT_TRUE(bench.description("$topic @p $topic @q").ok);
    ASSERT_TRUE(bench.question("@p.").ok);
    // The missing period makes this question fail. The former question is lost as well, so
    // question() is null, while both topics stay.
    Outcome failed = bench.question("@q");
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(bench.kb.question(), nullptr);
    EXPECT_EQ(dump_knowledge(bench.kb), "topic 7 @p nil\ntopic 17 @q nil\n");
}

TEST(Statements, EntriesBeforeAFailingStatementStayStored) {
    Workbench bench;
    // The second $topic @p fails as already declared, but the entries before it remain. Among them
    // is !b, which got its entry at offset 25, without a mapping, just by being used in @p(!b).
    Outcome out = bench.description("$map !a -> {x} $topic @p(!b) $topic @p");
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(dump_knowledge(bench.kb), "map 5 !a {x}\nmap 25 !b nil\ntopic 22 @p(!b) nil\n");
}

TEST(Statements, DirectivesLastUntilTheNextDescription) {
    // The first # comes before $warn_dummyvars and the second after it, at offset 94, so one
    // prompt is expected. The second # is named ?0 although the first rule had a # too: the
    // numbering starts anew with the rule.
    const char* text =
        "$topic @p(!a) $para @p $rule @p(#). $end_para"
        " $warn_dummyvars $topic @q(!a) $para @q $rule @q(#). $end_para";
    Workbench bench;
    Outcome out = bench.description(text);
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(bench.console.prompts, 1);
    EXPECT_EQ(out.message, "Caution: <variable> `?0' occurs only once in this <rule>.");
    EXPECT_EQ(out.position, 94);
    // The bench is kept and only the count is set back, so the 0 below belongs to the next
    // description alone and shows that the switch did not outlast the first one.
    bench.console.prompts = 0;
    EXPECT_TRUE(bench.description("$topic @p(!a) $para @p $rule @p(#). $end_para").ok);
    EXPECT_EQ(bench.console.prompts, 0);
}

TEST(ExternalClaims, ReadsOneHeadAndLeavesTheRest) {
    Workbench bench;
    ASSERT_TRUE(bench.description("$map !n -> {$number} $topic @f(!n, {$name})").ok);
    const frontend::TopicEntry* topic = bench.kb.find_topic("f");
    ASSERT_NE(topic, nullptr);
    // The span holds two claims, and the second call starts where consumed says the first ended.
    // The @ and the verb are separate tokens, so @f(12, g(X, X)) has 12 and @f(1, a) has 7.
    std::span<const Token> tokens = bench.tokens_of("@f(12, g(X, X)) @f(1, a)");
    Arena arena;
    ParseContext ctx{bench.kb, bench.messages, bench.console, arena};
    // The logos of the declared topic decide how the arguments are read: 12 as !n and g(X, X) as
    // {$name}. The claim needs no rule, question or period around it.
    std::optional<ClaimRead> read = parse_external_claim(tokens, "f", topic->logos, ctx);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(dump_claim(read->claim), "@f(!n:12,{$name}:g({$term}:X,{$term}:X))");
    EXPECT_EQ(read->consumed, 12u);
    read = parse_external_claim(tokens.subspan(read->consumed), "f", topic->logos, ctx);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->consumed, 7u);
}

TEST(ExternalClaims, WrongVerbIsReported) {
    Workbench bench;
    ASSERT_TRUE(bench.description("$topic @f").ok);
    std::span<const Token> tokens = bench.tokens_of("@g");
    Arena arena;
    ParseContext ctx{bench.kb, bench.messages, bench.console, arena};
    // The wanted verb comes from the argument and not from the tokens, so the message names @f.
    // The empty logo list fits a topic without arguments.
    EXPECT_FALSE(parse_external_claim(tokens, "f", {}, ctx).has_value());
    EXPECT_EQ(bench.console.output, "[0] @f expected.\n");
}

}  // namespace
