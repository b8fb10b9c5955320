/*
 * Checks how objects, the arguments of claims, are read against the logo expected at their place.
 * The table rows go through check_case with a description, a question, the window output, the one
 * edit message that is kept with its position, and the dump of the goals. The EngineEntry tests
 * call parse_object directly and hand one ParseState from read to read, so that the variables and
 * the # counter can be seen between the calls.
 */
#include "tests/frontend/parse_fixture.hpp"

using namespace parse_fixture;

namespace {

class ObjectTable : public ::testing::TestWithParam<Case> {};
// In the Failures rows the window lines run from the innermost failure outward, and a line with a
// leading * is not the one kept as edit message. For @p(x) with the undefined !a both lines are
// starred, and the message kept is "undefined <logo>: !a" at 3.
TEST_P(ObjectTable, ReportsAndStores) { check_case(GetParam()); }

const char* const colors = "$map !color -> {red; green; blue} $topic @paint(!color)";
const char* const numbers = "$map !n -> {$number} $topic @p(!n, !n) $topic @one(!n)";

// Objects read as the arguments of claims in a question.
INSTANTIATE_TEST_SUITE_P(
    Failures, ObjectTable,
    ::testing::Values(
        Case{colors, "@paint(pink).", false,
             "[7] <term> with <index> !color expected.\n*[0] . expected.\n",
             "<term> with <index> !color expected.", 7},
        Case{"$topic @p(!a)", "@p(x).", false,
             "*[3] <term> with <index> !a expected.\n*[0] . expected.\n", "undefined <logo>: !a", 3},
        Case{numbers, "@p(1).", false, "[4] , expected.\n*[0] . expected.\n", ", expected.", 4},
        Case{numbers, "@p(1, 2, 3).", false, "[7] ) expected.\n*[0] . expected.\n", ") expected.", 7},
        Case{numbers, "@one(1 .", false, "[7] ) expected.\n*[0] . expected.\n", ") expected.", 7},
        Case{numbers, "@one.", false, "[0] . expected.\n", ". expected.", 0},
        Case{numbers, "@one(- x).", false,
             "[5] <term> with <index> !n expected.\n*[0] . expected.\n",
             "<term> with <index> !n expected.", 5},
        Case{"$topic @p(*{$number})", "@p([1 | T 2]).", false,
             "[10] ] expected.\n*[3] <term> with <index> *{$number} expected.\n*[0] . expected.\n",
             "] expected.", 10},
        Case{"$topic @p(*{$number})", "@p([1 2]).", false,
             "[3] <term> with <index> *{$number} expected.\n*[0] . expected.\n",
             "<term> with <index> *{$number} expected.", 3},
        Case{"$topic @p(*{$name})", "@p([a b]).", false,
             "[3] <term> with <index> *{$name} expected.\n*[0] . expected.\n",
             "<term> with <index> *{$name} expected.", 3},
        Case{"$topic @p({$name})", "@p(f(X, )).", false,
             "[8] <term> with <index> {$term} expected.\n*[3] <term> with <index> {$name} expected.\n"
             "*[0] . expected.\n",
             "<term> with <index> {$term} expected.", 8},
        Case{"$topic @p({$name})", "@p(f(X).", false, "[7] ) expected.\n*[0] . expected.\n",
             ") expected.", 7}));

// A list is dumped as nested pairs whose tails carry the logo of the whole list: [red | T] under
// !list gives !list:[!color:red|!list:T]. Arguments of a compound under {$name} are read as
// {$term}. A variable is accepted even if the logo has no mapping, as @p(X) shows, and f() is
// stored like f.
INSTANTIATE_TEST_SUITE_P(
    Accepted, ObjectTable,
    ::testing::Values(
        Case{colors, "@paint(red), @paint(blue).", true, "", "", -1,
             "@paint(!color:red),@paint(!color:blue)"},
        Case{"$map !n -> {0; 1; $number} $topic @p(!n)", "@p(-0), @p(7), @p(-12), @p(007).", true,
             "", "", -1, "@p(!n:0),@p(!n:7),@p(!n:-12),@p(!n:7)"},
        Case{"$map !color -> {red} $map !list -> *!color $topic @p(!list)", "@p([red | T]).", true,
             "", "", -1, "@p(!list:[!color:red|!list:T])"},
        Case{"$topic @p(*{$number})", "@p([1, 2]), @p([]).", true, "", "", -1,
             "@p(*{$number}:[{$number}:1|*{$number}:[{$number}:2|*{$number}:[]]]),"
             "@p(*{$number}:[])"},
        Case{"$topic @p(*{$term})", "@p([]).", true, "", "", -1, "@p(*{$term}:[])"},
        Case{"$topic @p(!a)", "@p(X).", true, "", "", -1, "@p(!a:X)"},
        Case{"$topic @p({$name})", "@p(f(X, g(1))), @p(f()), @p(f).", true, "", "", -1,
             "@p({$name}:f({$term}:X,{$term}:g({$term}:1))),@p({$name}:f),@p({$name}:f)"},
        Case{"$map !k -> {^59^; 'a'; \"s\"; $asciicode} $topic @p(!k)",
             "@p(^59^), @p('a'), @p(\"s\"), @p('b').", true, "", "", -1,
             "@p(!k:^59^),@p(!k:'97'),@p(!k:\"s\"),@p(!k:'98')"},
        Case{"$topic @p({$term})", "@p([a, 1 | T]).", true, "", "", -1,
             "@p({$term}:[{$term}:a|{$term}:[{$term}:1|{$term}:T]])"},
        Case{"$map !t -> {$term} $topic @p(!t)", "@p([a]).", true, "", "", -1,
             "@p(!t:[!t:a|!t:[]])"},
        Case{"$topic @p({$term})", "@p(-3), @p(\"q\"), @p('c'), @p(^1^), @p(f(a)).", true, "", "",
             -1,
             "@p({$term}:-3),@p({$term}:\"q\"),@p({$term}:'99'),@p({$term}:^1^),"
             "@p({$term}:f({$term}:a))"},
        Case{"$map !t -> {leaf; node(!t, !t)} $topic @p(!t)", "@p(node(leaf, node(leaf, X))).",
             true, "", "", -1, "@p(!t:node(!t:leaf,!t:node(!t:leaf,!t:X)))"},
        Case{"$topic @p(!a)", "@p(#), @p(#), @p(#).", true, "", "", -1,
             "@p(!a:?0),@p(!a:?1),@p(!a:?2)"}));

// The Accepted table dumps -0 as 0, so the sign has to be read from the number itself: -000 keeps
// the digit 0 and the sign minus. Leading zeros go, but the last zero of 120 must stay.
TEST(Objects, NumbersKeepTheirDigitsAndSign) {
    Workbench bench;
    ASSERT_TRUE(bench.description("$topic @p({$number})").ok);
    ASSERT_TRUE(bench.question("@p(-000), @p(120).").ok);
    const GoalList& q = *bench.kb.question();
    const Value& minus_zero = *q[0].claim.args[0].value;
    EXPECT_EQ(minus_zero.number.sign, Sign::minus);
    EXPECT_EQ(minus_zero.number.digits, "0");
    EXPECT_EQ(q[1].claim.args[0].value->number.digits, "120");
}

class EngineEntry : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bench.description("$map !n -> {$number} $topic @p(!n)").ok);
        // The tests compare the whole console text, so nothing printed here may remain.
        bench.console.output.clear();
    }
    Workbench bench;
    Arena arena;
    // Members are initialised in the order of declaration, and ctx is built from bench and arena,
    // so it has to follow both.
    ParseContext ctx{bench.kb, bench.messages, bench.console, arena};
};

TEST_F(EngineEntry, ReadsOneObjectAndThreadsTheState) {
    Logo list_logo{LogoKind::star, {}, {}, &number_logo()};
    ParseState state;
    std::optional<ObjectRead> read = parse_object(bench.tokens_of("[1, X] rest"), list_logo, state, ctx);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->consumed, 5u);
    EXPECT_EQ(dump_object(read->object), "*{$number}:[{$number}:1|*{$number}:[{$number}:X|*{$number}:[]]]");
    ASSERT_EQ(state.vars.size(), 1u);
    EXPECT_EQ(state.vars[0].name, "X");
    EXPECT_EQ(state.vars[0].position.value, 4);
    // The same state goes in again. The # becomes ?0 and raises the counter to 1, so the named X
    // before it used up no number.
    read = parse_object(bench.tokens_of("#"), number_logo(), state, ctx);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(dump_object(read->object), "{$number}:?0");
    EXPECT_EQ(state.counter, 1u);
    EXPECT_EQ(bench.console.output, "");
}

TEST_F(EngineEntry, FailureLeavesTheStateAndWritesNothingOfItsOwn) {
    ParseState state;
    ASSERT_TRUE(parse_object(bench.tokens_of("Y"), number_logo(), state, ctx).has_value());
    ASSERT_EQ(state.vars.size(), 1u);
    Logo list_logo{LogoKind::star, {}, {}, &number_logo()};
    // Z is read before x fails at offset 7, yet only Y is in vars afterwards: a failed read has to
    // take back the variables it added.
    EXPECT_FALSE(parse_object(bench.tokens_of("[2, Z, x]"), list_logo, state, ctx).has_value());
    EXPECT_EQ(state.vars.size(), 1u);
    // Only the element is reported. In a question a further line for the whole list follows, as at
    // [3] for @p([1 | T 2]), and that one comes from the caller.
    EXPECT_EQ(bench.console.output, "[7] <term> with <index> {$number} expected.\n");
    Logo named{LogoKind::logo, "n"};
    EXPECT_FALSE(parse_object(bench.tokens_of("x"), named, state, ctx).has_value());
}

TEST_F(EngineEntry, UnstoredLogoNameIsAnInternalError) {
    Logo ghost{LogoKind::logo, "ghost"};
    ParseState state;
    // A logo that a topic merely mentions has an entry without a mapping and is reported as
    // undefined. The name ghost has no entry at all, which gives the !!! line instead.
    EXPECT_FALSE(parse_object(bench.tokens_of("x"), ghost, state, ctx).has_value());
    EXPECT_EQ(bench.console.output, "!!! [s_logo_nonvar] invalid <logo> <ident>: ghost\n");
}

}  // namespace
