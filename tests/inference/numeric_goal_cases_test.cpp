// Numeric goals, the strict equality and the unification of numbers in the
// shapes a program gives them: operands that are constants or variables
// bound through chains, results that are fresh, already bound or reached
// through a chain, sums that land exactly on 10^18, and numeric goals as the
// condition of an if_else or under a non. Each case has its expected answers
// and output, and the plain reference prover must give the same.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "prover_outcomes.hpp"

namespace {

struct Case {
    const char* question;
    std::vector<std::string> answers;
    const char* output;
    int error = -1;
};

const Case cases[] = {
    // Results that reach 10^18 are long numbers, equal to the written ones.
    {"$add(999999999999999999, 1, X), {$number}: X == 1000000000000000000.", {"X->1000000000000000000"}, ""},
    {"$sub(-999999999999999999, 1, X), {$number}: X == -1000000000000000000.", {"X->-1000000000000000000"}, ""},
    {"$sub(999999999999999999, -1, X), {$number}: X = 1000000000000000000.", {"X->1000000000000000000"}, ""},
    {"$mul(1000000000, 1000000000, X), {$number}: X == 1000000000000000000.", {"X->1000000000000000000"}, ""},
    {"$add(500000000000000000, 499999999999999999, X), $add(X, 1, Y), {$number}: Y == 1000000000000000000.",
     {"X->999999999999999999, Y->1000000000000000000"}, ""},
    {"$mul(999999999, 1000000001, X), $add(X, 1, Y), {$number}: Y == 1000000000000000000.",
     {"X->999999999999999999, Y->1000000000000000000"}, ""},
    {"$sub(1000000000000000000, 1, X), {$number}: X == 999999999999999999.", {"X->999999999999999999"}, ""},
    // Products whose machine product wraps or passes 10^18 by far.
    {"$mul(4294967296, 4294967296, X), $mul(-999999999999999999, 999999999999999999, Y).",
     {"X->18446744073709551616, Y->-999999999999999998000000000000000001"}, ""},
    // Every sign pair of small operands into fresh results, zeros included.
    {"$add(2, -2, A), $add(-2, 2, B), $add(-0, -0, C), $add(0, -0, D), $add(-0, 0, E), $add(0, 0, F), "
     "$sub(-3, -3, G), $sub(3, -3, H), $sub(-3, 3, I), $sub(1, 10, J), $add(-1, 10, K), "
     "$mul(-0, 5, L), $mul(0, -5, M), $mul(-2, -3, N), $mul(2, -3, O).",
     {"A->-0, B->-0, C->-0, D->-0, E->-0, F->0, G->-0, H->6, I->-6, J->-9, K->9, L->-0, M->-0, N->6, O->-6"}, ""},
    // Long operands used more than once stay as they were; carries across
    // whole limbs, sign changes and zero results of long numbers.
    {"{$number}: X = 999999999999999999999999999999999999, $add(X, 1, Y), $add(X, 1, Z), $mul(X, 2, W), "
     "$sub(Y, X, D), {$number}: Y == Z.",
     {"X->999999999999999999999999999999999999, Y->1000000000000000000000000000000000000, "
      "Z->1000000000000000000000000000000000000, W->1999999999999999999999999999999999998, D->1"},
     ""},
    {"$sub(1000000000000000000000000000000000000, 1000000000000000000000000000000000000, Z), {$number}: Z == 0, "
     "$add(-1000000000000000000000000000000000001, 999999999999999999999999999999999999, N).",
     {"Z->-0, N->-2"},
     ""},
    {"$mul(1000000000000000000000000, -1000000000000000000000000, P), "
     "$div(P, -1000000000000000000000000, Q, R), $neg(P, M).",
     {"P->-1000000000000000000000000000000000000000000000000, Q->1000000000000000000000000, R->-0, "
      "M->1000000000000000000000000000000000000000000000000"},
     ""},
    // Comparisons: both zeros are equal, the operands keep their order.
    {"$lt(999999999999999999, 1000000000000000000), $lt(-1, -0), $lt(-2, -1), $lt(1, 2), $lt(-1, 0).", {"Yes."}, ""},
    {"$lt(-0, 0).", {}, ""},
    {"$lt(0, -0).", {}, ""},
    {"$lt(2, 1).", {}, ""},
    {"$lt(-1, -2).", {}, ""},
    {"$lt(0, -1).", {}, ""},
    {"{$number}: X = 7, {$number}: Y = X, $lt(Y, 8), $lt(-8, Y).", {"X->7, Y->7"}, ""},
    // Strict equality of numbers: both zeros are equal, signs count otherwise.
    {"{$number}: 0 == -0, {$number}: -0 == 0, {$number}: -7 == -7, {$number}: X = 5, {$number}: X == 5.",
     {"X->5"}, ""},
    {"{$number}: 1 == -1.", {}, ""},
    {"{$number}: 7 == 8.", {}, ""},
    {"{$number}: 999999999999999999 == 1000000000000000000.", {}, ""},
    {"{$number}: X = 3, {$number}: Y = X, { {$number}: Y == 3 -> $put({$quote}: \"eq\") ; $yes }, "
     "$non {$number}: Y == 4.",
     {"X->3, Y->3"}, "eq"},
    // Unification of numbers and variables in place.
    {"{$number}: X = Y, {$number}: Y = Z, {$number}: Z = 3, {$number}: X = 3, {$number}: 3 = Y, {$number}: 0 = -0.",
     {"X->3, Y->3, Z->3"}, ""},
    {"{$number}: X = X, {$number}: X = Y, {$number}: Y = X, {$number}: Y = -0.", {"X->-0, Y->-0"}, ""},
    {"{$number}: X = 4, {$number}: X = -4.", {}, ""},
    {"{$number}: X = 4, {$number}: -4 = X.", {}, ""},
    // Results that are bound already, or reached through a chain.
    {"$add(1, 2, 3), $add(2, -2, 0), $add(2, -2, -0), $sub(0, 0, Z).", {"Z->-0"}, ""},
    {"{$number}: X = 3, $add(1, 2, X).", {"X->3"}, ""},
    {"{$number}: X = 4, $add(1, 2, X).", {}, ""},
    {"{$number}: X = Y, $add(1, 2, Y), $mul(X, -2, W).", {"X->3, Y->3, W->-6"}, ""},
    {"{$number}: X = Y, {$number}: Y = 5, $sub(X, 7, Z), $sub(Z, Y, Z2).", {"X->5, Y->5, Z->-2, Z2->-7"}, ""},
    {"$add(X, 1, 2).",
     {},
     "!!! [xeq_add] invalid arguments!\n!!! OBJECTL=[var(~V0),number(1),number(2)]\n",
     base::error_abandoned},
    {"$lt(3, X).", {}, "!!! [xeq_lt] invalid arguments!\n!!! OBJECTL=[number(3),var(~V0)]\n", base::error_abandoned},
    // A numeric condition keeps its binding when it holds and leaves none
    // behind when it fails part way.
    {"{ $add(1, 2, X) -> $put({$number}: X) ; $put({$quote}: \"else\") }.", {"X->3"}, "3"},
    {"{ $div(7, 2, Q, 5) -> $put({$quote}: \"then\") ; $put({$number}: Q) }.", {"Q->~V0"}, "~V0"},
    {"{ $lt(1, 2) -> $put({$quote}: \"then\") ; $put({$quote}: \"else\") }, "
     "{ $lt(2, 1) -> $put({$quote}: \"then\") ; $put({$quote}: \"else\") }.",
     {"Yes."},
     "thenelse"},
    {"{ {$term}: f(X, 1) = f(2, 3) -> $put({$quote}: \"then\") ; $put({$term}: X) }.", {"X->~V0"}, "~V0"},
    {"{ {$term}: f(X, 1) = f(2, 1) -> $put({$term}: X) ; $put({$quote}: \"else\") }.", {"X->2"}, "2"},
    {"$non $lt(2, 1), $non $sub(5, 2, 4), $non $add(1, 2, X), $put({$quote}: \"no\").", {}, ""},
    {"$non $lt(2, 1), $non $sub(5, 2, 4), $non $div(7, 2, Q, 5), $put({$number}: Q).", {"Q->~V0"}, "~V0"},
};

std::string describe(const std::vector<std::string>& answers, const std::string& output, int error) {
    std::string text;
    for (const std::string& a : answers)
        text += a + "\n";
    return text + "output: " + output + "\nerror: " + std::to_string(error);
}

TEST(NumericGoalCases, GiveTheExpectedAnswersAndTheReferenceOnes) {
    for (const Case& c : cases) {
        frontend::KnowledgeBase kb;
        std::string log;
        ASSERT_TRUE(test_support::compile(c.question, false, kb, log)) << c.question << "\n" << log;
        test_support::Outcome engine = test_support::run_engine(kb, 10);
        test_support::Outcome reference = test_support::run_reference(kb, 10);
        std::string expected = describe(c.answers, c.output, c.error);
        EXPECT_EQ(describe(engine.answers, engine.output, engine.error), expected) << c.question;
        EXPECT_EQ(describe(reference.answers, reference.output, reference.error), expected) << c.question;
    }
}

}  // namespace
