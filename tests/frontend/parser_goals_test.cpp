/*
 * Feeds goal lists to the parser as questions and checks the console output, the stored message
 * with its position, and the goals kept. The tables run through check_case, which first compiles a
 * common description so that verbs and logos are known. Two further tests cover the order of
 * declaration and very long goal lists.
 */
#include "tests/frontend/parse_fixture.hpp"

using namespace parse_fixture;

namespace {

// An output line is a position in brackets and a message. In these rows a line starting with a
// star leaves the stored message alone, so the last line without one gives the expected message
// and position. An undefined verb is stored without such a line: "@z." prints only the starred
// complaint about the full stop. A goal that cannot be read at the start leaves an empty list,
// hence ". expected." at 0, while after a comma a goal is required, so "$yes, ." fails at 6 with
// "<test> expected.".
class GoalTable : public ::testing::TestWithParam<Case> {};
TEST_P(GoalTable, ReportsAndStores) { check_case(GetParam()); }

// Gives the rows verbs without arguments, @p and @r, and one that takes an !a, @q. The logo !a
// matters because variables and terms passed to @q take it on.
const char* const topics = "$map !a -> {x} $topic @p $topic @q(!a) $topic @r";

// Goal lists read as questions against the topics above.
INSTANTIATE_TEST_SUITE_P(
    Failures, GoalTable,
    ::testing::Values(
        Case{topics, "$yes, .", false, "[6] <test> expected.\n", "<test> expected.", 6},
        Case{topics, "@z.", false, "*[0] . expected.\n", "<verb> not defined: @z", 0},
        Case{topics, "$make(!a: X, q, L).", false,
             "[13] <claim> expected.\n*[0] . expected.\n", "<claim> expected.", 13},
        Case{topics, "$make(!a: X, @z, L).", false,
             "*[13] <claim> expected.\n*[0] . expected.\n", "<verb> not defined: @z", 13},
        Case{topics, "{$yes ; $yes}.", false,
             "[1] } expected.\n[6] -> expected.\n*[1] } expected.\n*[0] . expected.\n",
             "-> expected.", 6},
        Case{topics, "{@p -> @p}.", false,
             "[1] } expected.\n[9] ; expected.\n*[1] } expected.\n*[0] . expected.\n",
             "; expected.", 9},
        Case{topics, "$repeat ($yes) ($yes).", false,
             "[15] $until expected.\n*[0] . expected.\n", "$until expected.", 15},
        Case{topics, "$repeat $yes $until ($yes).", false, "[0] . expected.\n", ". expected.", 0},
        Case{topics, "(@p ; @p.", false, "[8] ) expected.\n*[0] . expected.\n", ") expected.", 8},
        Case{topics, "$add(X, 1).", false, "[9] , expected.\n*[0] . expected.\n", ", expected.", 9},
        Case{topics, "$add X.", false, "[0] . expected.\n", ". expected.", 0},
        Case{topics, "$yes, $add X.", false, "[6] <test> expected.\n", "<test> expected.", 6},
        Case{topics, "$get(X).", false, "[0] . expected.\n", ". expected.", 0},
        Case{topics, "$put(X).", false, "[5] <index> expected.\n*[0] . expected.\n",
             "<index> expected.", 5},
        Case{topics, "$put !a: x).", false, "[5] ( expected.\n*[0] . expected.\n", "( expected.", 5},
        Case{topics, "$make(!a X, @q(X), L).", false, "[9] : expected.\n*[0] . expected.\n",
             ": expected.", 9},
        Case{topics, "!a: x.", false, "[5] = expected.\n*[5] = expected.\n*[0] . expected.\n",
             "= expected.", 5},
        Case{topics, "!a: x = .", false,
             "[8] = expected.\n*[8] <term> with <index> !a expected.\n*[0] . expected.\n",
             "= expected.", 8},
        Case{topics, "$var X.", false, "[5] ( expected.\n*[0] . expected.\n", "( expected.", 5},
        Case{topics, "$non.", false, "[0] . expected.\n", ". expected.", 0}));

// Success can still leave a message from an abandoned attempt. In "!a: X = Y." a second equals
// sign is looked for at 8, where Y stands, before the goal is read as a unification; "!a: X == x."
// finds it and leaves none. The dumps also show where logos come from: numeric goals give their
// arguments {$number}, and a variable keeps its first logo, so X from $add is still {$number}
// inside the later $var, while the new 1 there gets {$term}. A leading $if leaves no trace in the
// goals.
INSTANTIATE_TEST_SUITE_P(
    Accepted, GoalTable,
    ::testing::Values(
        Case{topics, "!a: X = Y.", true, "[8] = expected.\n", "= expected.", 8, "unify(!a:X,!a:Y)"},
        Case{topics, "!a: X == x.", true, "", "", -1, "eeq(!a:X,!a:x)"},
        Case{topics, "{@p -> @q(x) ; @r}.", true, "[1] } expected.\n", "} expected.", 1,
             "if_else(@p;@q(!a:x);@r)"},
        Case{topics, "{-> ;}.", true, "[1] } expected.\n", "} expected.", 1, "if_else(;;)"},
        Case{topics, "( ; @p ).", true, "", "", -1, "cond(;@p)"},
        Case{topics, "$non $non @p.", true, "", "", -1, "non(non(@p))"},
        Case{topics, "$put(!a: X), $put_indexed(!a: X), $get(!a: X).", true, "", "", -1,
             "put(!a:X),put_indexed(!a:X),get(!a:X)"},
        Case{topics, "$repeat (@p ; $yes) $until ($zap).", true, "", "", -1,
             "repeat_until(@p;yes/zap)"},
        Case{topics, "$div(7, 2, Q, R), $key(K), $key('a'), $key(^59^).", true, "", "", -1,
             "div({$number}:7,{$number}:2,{$number}:Q,{$number}:R),"
             "key({$asciicode;$scancode}:K),key({$asciicode;$scancode}:'97'),"
             "key({$asciicode;$scancode}:^59^)"},
        Case{topics, "$add(1, 2, X), $sub(X, 1, Y), $mul(Y, -1, Z), $lt(Z, 0), $neg(Z, W).", true,
             "", "", -1,
             "add({$number}:1,{$number}:2,{$number}:X),sub({$number}:X,{$number}:1,{$number}:Y),"
             "mul({$number}:Y,{$number}:-1,{$number}:Z),lt({$number}:Z,{$number}:0),"
             "neg({$number}:Z,{$number}:W)"},
        Case{topics, "$yes, $zap, $nl, $trace, $no_trace, $pause, $no_pause.", true, "", "", -1,
             "yes,zap,nl,trace,no_trace,pause,no_pause"},
        Case{topics, "$make(!a: X, @q(X), L).", true, "", "", -1, "make(!a:X,@q(!a:X),*!a:L)"},
        Case{topics,
             "@q(X), $var(X), $name(f(X)), $number(1), $quote(\"s\"), $asciicode('c'), "
             "$scancode(^2^).",
             true, "", "", -1,
             "@q(!a:X),var(!a:X),name({$term}:f(!a:X)),number({$term}:1),quote({$term}:\"s\"),"
             "asciicode({$term}:'99'),scancode({$term}:^2^)"},
        Case{topics, "$add(1, 2, X), $var([X, 1 | X]).", true, "", "", -1,
             "add({$number}:1,{$number}:2,{$number}:X),"
             "var({$term}:[{$number}:X|{$term}:[{$term}:1|{$number}:X]])"},
        Case{topics, "$if @p, @r.", true, "", "", -1, "@p,@r"},
        Case{topics, "$if .", true, "", "", -1, ""}));

// Verbs must be declared before a rule uses them; the $topic @p at the end comes too late. The
// stored position 32 is the @p in the body, and the output then works outwards: 19 is the start of
// $rule and 10 the start of $para.
TEST(Goals, ClaimOfAVerbDeclaredLaterIsNotDefined) {
    Workbench bench;
    Outcome out = bench.description("$topic @q $para @q $rule @q $if @p. $end_para $topic @p");
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.message, "<verb> not defined: @p");
    EXPECT_EQ(out.position, 32);
    EXPECT_EQ(out.output,
              "*[32] . expected.\n*[19] $end_para expected.\n*[10] Non-parsed (leftover) characters.\n");
}

TEST(Goals, LongGoalListsAndAlternativesReadWithoutTrouble) {
    std::string question;
    // Each goal takes 13 characters and each separator two, so the question has 299,999
    // characters. That is over the dump limit in Workbench::run, which then compares the two
    // passes by outcome only.
    for (int i = 0; i < 20000; ++i)
        question += i ? ", ( @p ; $yes )" : "( @p ; $yes )";
    question += ".";
    Workbench bench;
    ASSERT_TRUE(bench.description(topics).ok);
    ASSERT_TRUE(bench.question(question).ok);
    EXPECT_EQ(bench.kb.question()->size(), 20000u);
    // Dumping just the last goal shows that the end of the list is intact without building text
    // for the other 19,999.
    EXPECT_EQ(dump_goal((*bench.kb.question())[19999]), "cond(@p;yes)");
}

}  // namespace
