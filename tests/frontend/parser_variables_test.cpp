/*
 * Checks the rules for variables: the index of a variable's first use binds it for the rest of the
 * rule or question, # makes a new variable each time, and $make puts conditions on the variables
 * in its three arguments. The Singletons tests script the user's answers in console.prompt_answers
 * and count the prompts for variables that occur once in a rule. The last tests use many
 * variables, to see that finding them by name and forgetting them still work in a large table.
 */
#include "tests/frontend/parse_fixture.hpp"

using namespace parse_fixture;

namespace {

class VariableTable : public ::testing::TestWithParam<Case> {};
TEST_P(VariableTable, ReportsAndStores) { check_case(GetParam()); }

// In the first row the head gives X the index !a, so @r(X) with !b conflicts at 77. $var(Y) and
// $var(#) fail because nothing has given those variables an index, while $var(X) after the head
// @p(X) takes over !a.
INSTANTIATE_TEST_SUITE_P(
    Rules, VariableTable,
    ::testing::Values(
        Case{"$topic @p(!a) $topic @q(!a) $topic @r(!b) $para @p $rule @p(X) $if @q(X), @r(X)."
             " $end_para",
             "", false,
             "*[77] <term> with <index> !b expected.\n*[74] <test> expected.\n"
             "*[51] $end_para expected.\n*[42] Non-parsed (leftover) characters.\n",
             "!b:X conflicts with precedent: !a:X", 77},
        Case{"$topic @p(!a) $para @p $rule @p(X) $if $var(Y). $end_para", "", false,
             "<index> not known: Y\n*[39] . expected.\n*[23] $end_para expected.\n"
             "*[14] Non-parsed (leftover) characters.\n",
             "<index> not known: Y", 44},
        Case{"$topic @p(!a) $para @p $rule @p(X) $if $var(#). $end_para", "", false,
             "<index> not known: ?0\n*[39] . expected.\n*[23] $end_para expected.\n"
             "*[14] Non-parsed (leftover) characters.\n",
             "<index> not known: ?0", 44},
        Case{"$topic @p(!a) $para @p $rule @p(X) $if $var(X), $name(f(X, X)). $end_para", "",
             true, "", "", -1,
             "map 10 !a nil\ntopic 20 @p(!a) content\n"
             "  @p(!a:X) :- var(!a:X),name({$term}:f(!a:X,!a:X))\n"},
        Case{"$topic @p(!a) $para @p $rule @p(X) $if $var(X), @p(#). $end_para", "", true, "",
             "", -1, "map 10 !a nil\ntopic 20 @p(!a) content\n  @p(!a:X) :- var(!a:X),@p(!a:?0)\n"}));

// The conditions on $make are reported at the start of the goal: 0 when it stands first, 6 after
// "$yes, ". In @p(f(X, 1)) the alternative f(!b, !b) makes X a !b and then fails at the 1; X must
// be forgotten so that $term can take it. The digits in the names of # run lowest first, so number
// 10 is ?01 and number 12 is ?21.
INSTANTIATE_TEST_SUITE_P(
    Questions, VariableTable,
    ::testing::Values(
        Case{"$map !a -> {x} $topic @q(!a)", "$make(!a: X, @q(Y), L).", false, "*[0] . expected.\n",
             "non-global <variable> in <base> does not occur in <claim>: X", 0},
        Case{"$map !a -> {x} $topic @s(!a, *!a)", "$make(!a: X, @s(X, L), L).", false,
             "*[0] . expected.\n", "<variable> in <target> also occurs in <claim>: L", 0},
        Case{"$map !t -> {f(*!t)} $topic @s(!t)", "$make(!t: f(R), @s(Y), R).", false,
             "*[0] . expected.\n", "<variable> in <target> also occurs in <base>: R", 0},
        Case{"$map !a -> {x} $topic @q(!a)", "$make(!a: X, @q(X), X).", false,
             "*[20] <term> with <index> *!a expected.\n*[0] . expected.\n",
             "*!a:X conflicts with precedent: !a:X", 20},
        Case{"$map !a -> {x} $topic @q(!a)", "$yes, $make(!a: X, @q(Y), L).", false,
             "*[6] <test> expected.\n", "non-global <variable> in <base> does not occur in <claim>: X",
             6},
        Case{"$map !b -> {y} $map !m -> {f(!b, !b); $term} $topic @p(!m)",
             "@p(f(X, 1)), @p(g(X)).", true, "[8] <term> with <index> !b expected.\n",
             "<term> with <index> !b expected.", 8,
             "@p(!m:f({$term}:X,{$term}:1)),@p(!m:g({$term}:X))"},
        Case{"$topic @p(!a) $topic @q(!b)",
             "@p(#), @p(#), @p(#), @p(#), @p(#), @p(#), @p(#), @p(#), @p(#), @p(#), @p(#), "
             "@p(#), @q(#).",
             true, "", "", -1,
             "@p(!a:?0),@p(!a:?1),@p(!a:?2),@p(!a:?3),@p(!a:?4),@p(!a:?5),@p(!a:?6),@p(!a:?7),"
             "@p(!a:?8),@p(!a:?9),@p(!a:?01),@p(!a:?11),@q(!b:?21)"}));

const char* const single_x = "$topic @p(!a) $para @p $rule @p(X). $end_para";

TEST(Singletons, GoingOnAcceptsTheRule) {
    Workbench bench;
    // Answer 0 goes on and answer 1 asks to edit, which fails the rule. The caution is kept as
    // edit message either way, at 32, where X stands.
    bench.console.prompt_answers = {0};
    Outcome out = bench.description(single_x);
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(bench.console.prompts, 1);
    EXPECT_EQ(out.message, "Caution: <variable> `X' occurs only once in this <rule>.");
    EXPECT_EQ(out.position, 32);
    EXPECT_EQ(out.output, "");
}

TEST(Singletons, AskingToEditFailsTheRuleAtTheVariable) {
    Workbench bench;
    bench.console.prompt_answers = {1};
    Outcome out = bench.description(single_x);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(bench.console.prompts, 1);
    EXPECT_EQ(out.message, "Caution: <variable> `X' occurs only once in this <rule>.");
    EXPECT_EQ(out.position, 32);
    // The rule that starts at 23 is given back, so the paragraph wants its $end_para there, and
    // then the whole paragraph from 14 on is left over.
    EXPECT_EQ(out.output, "*[23] $end_para expected.\n*[14] Non-parsed (leftover) characters.\n");
}

TEST(Singletons, EachSingletonIsShownInOrderUntilTheUserStops) {
    Workbench bench;
    // The 0 passes X and the 1 stops at Y, so Z is not shown and the message kept is that of the
    // last prompt.
    bench.console.prompt_answers = {0, 1};
    Outcome out = bench.description(
        "$topic @p(!a, !a, !a) $para @p $rule @p(X, Y, Z). $end_para");
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(bench.console.prompts, 2);
    EXPECT_EQ(out.message, "Caution: <variable> `Y' occurs only once in this <rule>.");
    EXPECT_EQ(out.position, 43);
}

TEST(Singletons, SwitchesDecideWhichVariablesAreShown) {
    struct Row {
        const char* directives;
        int prompts;
    };
    // The rule below has one named singleton, X, and one #. Named ones are shown unless switched
    // off, a # only when switched on, which gives 0 in the second row and 2 in the third. In the
    // last row the later directive wins.
    const Row rows[] = {
        {"", 1},
        {"$no_warn_singleton_variables", 0},
        {"$warn_dummyvars", 2},
        {"$no_warn_singleton_variables $warn_dummyvars", 1},
        {"$warn_dummyvars $no_warn_dummyvars", 1},
    };
    for (const Row& row : rows) {
        // A new Workbench for each row keeps directives and prompt counts apart.
        Workbench bench;
        std::string text = std::string(row.directives) +
                           " $topic @p(!a, !a) $para @p $rule @p(X, #). $end_para";
        EXPECT_TRUE(bench.description(text).ok) << row.directives;
        EXPECT_EQ(bench.console.prompts, row.prompts) << row.directives;
    }
}

TEST(Singletons, QuestionsHaveNoSingletonCheck) {
    Workbench bench;
    // Warnings for both kinds are on here, those for named variables by default, so the 0 prompts
    // are not due to a switch.
    ASSERT_TRUE(bench.description("$warn_dummyvars $topic @p(!a)").ok);
    EXPECT_TRUE(bench.question("@p(X), @p(#).").ok);
    EXPECT_EQ(bench.console.prompts, 0);
}

TEST(Variables, ManyVariablesStillConflictByName) {
    std::string question;
    for (int i = 0; i < 100; ++i)
        question += "@p(V" + std::to_string(i) + "), ";
    // Offset of V60 in the goal added next, past the three characters "@q(".
    std::size_t at = question.size() + 3;
    question += "@q(V60).";
    Workbench bench;
    ASSERT_TRUE(bench.description("$topic @p(!a) $topic @q(!b)").ok);
    Outcome out = bench.question(question);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.message, "!b:V60 conflicts with precedent: !a:V60");
    EXPECT_EQ(out.position, static_cast<int>(at));
}

TEST(Variables, FailedAlternativesForgetTheirVariablesInLargeTables) {
    std::string question;
    for (int i = 0; i < 60; ++i)
        question += "@p(V" + std::to_string(i) + "), ";
    // W has to come out as !b in the equation and in the claim, whatever was tried on the way. The
    // 60 claims and these two goals make 62.
    question += "!b: W = x, @p(W).";
    Workbench bench;
    ASSERT_TRUE(bench.description("$map !b -> {x} $topic @p(!b)").ok);
    Outcome out = bench.question(question);
    EXPECT_TRUE(out.ok) << out.output;
    ASSERT_NE(bench.kb.question(), nullptr);
    EXPECT_EQ(bench.kb.question()->size(), 62u);
}

}  // namespace
