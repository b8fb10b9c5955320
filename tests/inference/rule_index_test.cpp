// Rule choice by the first argument: calls whose first argument is of every
// kind against a paragraph whose first head arguments are of every kind,
// with variable heads between them, each against the plain reference prover
// (which tries every rule). Every rule gives its own answer, so a rule left
// out or tried out of turn shows in the answers; all of them are taken, so
// a choice point lost after one rule shows as well. The same calls run from
// a rule body (a bound variable as the first argument), under `make` and
// under if-else and negation, which keep only the first state.

#include <gtest/gtest.h>

#include "prover_outcomes.hpp"

namespace {

using test_support::Outcome;
using test_support::compile;

constexpr std::size_t max_answers = 64;

const char* const description =
    "$topic @p({$term}, {$term})\n"
    "$topic @r({$term}, {$term})\n"
    "$topic @z({$term})\n"
    "$para @p\n"
    "$rule @p(X, any1).\n"
    "$rule @p([], nil1).\n"
    "$rule @p([H | T], cons1).\n"
    "$rule @p(a, a1).\n"
    "$rule @p(b, b1).\n"
    "$rule @p(f(A), f1).\n"
    "$rule @p(f(A, B), f2).\n"
    "$rule @p(g(A), g1).\n"
    "$rule @p(0, zero1).\n"
    "$rule @p(-0, zero2).\n"
    "$rule @p(5, five1).\n"
    "$rule @p(-5, minus_five1).\n"
    "$rule @p(1000000000000000000000, big1).\n"
    "$rule @p(-1000000000000000000000, minus_big1).\n"
    "$rule @p(\"x\", x1).\n"
    "$rule @p(\"y\", y1).\n"
    "$rule @p('a', char_a1).\n"
    "$rule @p('b', char_b1).\n"
    "$rule @p(^59^, scan59).\n"
    "$rule @p(^60^, scan60).\n"
    "$rule @p(Y, any2) $if $name(Y).\n"
    "$rule @p(a, a2).\n"
    "$rule @p([a], cons2).\n"
    "$rule @p([], nil2).\n"
    "$rule @p(f(1), f3).\n"
    "$rule @p(5, five2).\n"
    "$rule @p(-5, minus_five2).\n"
    "$rule @p(0, zero3).\n"
    "$rule @p(999999999999999999, small_top).\n"
    "$rule @p(1000000000000000000, big2).\n"
    "$rule @p(\"\", empty_quote).\n"
    "$rule @p('a', char_a2).\n"
    "$rule @p(^59^, scan59b).\n"
    "$rule @p(59, small59).\n"
    "$rule @p(97, small97).\n"
    "$rule @p(Z, any3).\n"
    "$end_para\n"
    "$para @r\n"
    "$rule @r(X, W) $if @p(X, W).\n"
    "$end_para\n"
    "$para @z\n"
    "$rule @z(one).\n"
    "$rule @z(two).\n"
    "$end_para\n";

// First arguments of a call: every kind, values that have rules of their own
// and values that have none.
const char* const first_args[] = {
    "Q",  "[]", "[a]", "[b, c]", "a", "b", "c", "f(a)", "f(a, b)", "f(a, b, c)", "g(a)", "h(a)",
    "0",  "-0", "5",   "-5",     "6", "-6", "999999999999999999", "1000000000000000000",
    "1000000000000000000000", "-1000000000000000000000", "2000000000000000000000",
    "\"x\"", "\"y\"", "\"z\"", "\"\"", "'a'", "'b'", "'c'", "^59^", "^60^", "^61^", "59", "97",
    "[Q | R]", "f(Q)",
};

// Questions around one call `@p(K, W)`; %s stands for K.
const char* const shapes[] = {
    "@p(%s, W).",
    "@r(%s, W).",
    "$make({$term}: W, @p(%s, W), L), $put(*{$term}: L), $nl.",
    "{ @p(%s, W) -> $put({$term}: W), $nl ; $put({$quote}: \"none\"), $nl }.",
    "$non $non @p(%s, W), @z(V).",
    "@p(%s, W), @z(V).",
};

std::string with_argument(const char* shape, const char* arg) {
    std::string out = shape;
    std::size_t at = out.find("%s");
    out.replace(at, 2, arg);
    return out;
}

Outcome run_question(frontend::KnowledgeBase& kb, const std::string& question, bool engine) {
    std::string log;
    kb.clear_question();
    EXPECT_TRUE(compile(question, false, kb, log)) << question << "\n" << log;
    return engine ? test_support::run_engine(kb, max_answers) : test_support::run_reference(kb, max_answers);
}

TEST(RuleIndex, EveryKindOfFirstArgumentGetsTheRulesOfTheReference) {
    frontend::KnowledgeBase kb;
    std::string log;
    ASSERT_TRUE(compile(description, true, kb, log)) << log;
    for (const char* shape : shapes) {
        for (const char* arg : first_args) {
            std::string q = with_argument(shape, arg);
            Outcome engine = run_question(kb, q, true);
            Outcome reference = run_question(kb, q, false);
            EXPECT_EQ(engine.answers, reference.answers) << q;
            EXPECT_EQ(engine.output, reference.output) << q;
            EXPECT_EQ(engine.error, reference.error) << q;
            // Each call matches at least the variable heads.
            EXPECT_FALSE(engine.answers.empty()) << q;
        }
    }
}

// The rules tried for a few calls, in order, as the answers show them.
TEST(RuleIndex, MatchingRulesComeInParagraphOrder) {
    struct Expected {
        const char* arg;
        const char* values;
    };
    const Expected cases[] = {
        {"[]", "[any1,nil1,nil2,any3]"},
        {"[a]", "[any1,cons1,cons2,any3]"},
        {"a", "[any1,a1,any2,a2,any3]"},
        {"c", "[any1,any2,any3]"},
        {"f(1)", "[any1,f1,any2,f3,any3]"},
        {"f(a, b)", "[any1,f2,any2,any3]"},
        {"-0", "[any1,zero1,zero2,zero3,any3]"},
        {"-5", "[any1,minus_five1,minus_five2,any3]"},
        {"1000000000000000000", "[any1,big2,any3]"},
        {"-1000000000000000000000", "[any1,minus_big1,any3]"},
        {"\"y\"", "[any1,y1,any3]"},
        {"'a'", "[any1,char_a1,char_a2,any3]"},
        {"^59^", "[any1,scan59,scan59b,any3]"},
        {"59", "[any1,small59,any3]"},
    };
    frontend::KnowledgeBase kb;
    std::string log;
    ASSERT_TRUE(compile(description, true, kb, log)) << log;
    for (const Expected& c : cases) {
        std::string q = with_argument(shapes[2], c.arg);
        Outcome engine = run_question(kb, q, true);
        EXPECT_EQ(engine.output, std::string(c.values) + "\n") << q;
    }
}

// A paragraph whose lists by key would take far more room than its rules
// (many atoms, each followed by a variable head) is walked instead; the rules
// tried are the same.
TEST(RuleIndex, ParagraphsTooLargeToIndexAreWalked) {
    std::string text = "$topic @p({$term}, {$term})\n$para @p\n";
    for (int i = 0; i < 120; ++i) {
        text += "$rule @p(k" + std::to_string(i) + ", " + std::to_string(i) + ").\n";
        if (i % 2 == 0)
            text += "$rule @p(X, v" + std::to_string(i) + ") $if $lt(" + std::to_string(i) + ", 10).\n";
    }
    text += "$end_para\n";
    frontend::KnowledgeBase kb;
    std::string log;
    ASSERT_TRUE(compile(text, true, kb, log)) << log;
    for (const char* arg : {"k3", "k100", "z", "Q", "5"}) {
        std::string q = with_argument(shapes[2], arg);
        Outcome engine = run_question(kb, q, true);
        Outcome reference = run_question(kb, q, false);
        EXPECT_EQ(engine.output, reference.output) << q;
        EXPECT_EQ(engine.answers, reference.answers) << q;
    }
}

// A call whose first argument was read against other logos than the heads
// (the question is read against a second declaration of the topic): every
// rule is tried, whatever the values, and the first head reports the logos.
TEST(RuleIndex, CallsWithOtherLogosTryEveryRule) {
    frontend::KnowledgeBase kb;
    frontend::KnowledgeBase other;
    std::string log;
    ASSERT_TRUE(compile("$topic @p({$term}, {$term})\n$para @p\n$rule @p(a, a1).\n$rule @p(b, b1).\n"
                        "$rule @p(X, any1).\n$end_para\n",
                        true, kb, log))
        << log;
    ASSERT_TRUE(compile("$topic @p({a; b; c}, {$term})\n", true, other, log)) << log;
    for (const char* q : {"@p(b, W).", "@p(c, W).", "@p(Q, W)."}) {
        other.clear_question();
        ASSERT_TRUE(compile(q, false, other, log)) << q << "\n" << log;
        kb.set_question(*other.question());
        Outcome engine = test_support::run_engine(kb, max_answers);
        Outcome reference = test_support::run_reference(kb, max_answers);
        EXPECT_EQ(engine.answers, reference.answers) << q;
        EXPECT_EQ(engine.output, reference.output) << q;
        EXPECT_EQ(engine.error, reference.error) << q;
        EXPECT_NE(engine.error, -1) << q;
    }
}

}  // namespace
