// The arguments of calls with more than one candidate rule, made into the
// argument registers by the claims' put code: new variables, variables met
// again, constants and compounds built from bound and unbound variables, in
// the first argument and after it. Each call leaves a choice point, and the
// calls after it put arguments of their own before backtracking comes back,
// so an alternative that read the registers instead of the arguments kept
// for it gives other answers than the plain reference prover.

#include <gtest/gtest.h>

#include "prover_outcomes.hpp"

namespace {

using test_support::Outcome;
using test_support::compile;

constexpr std::size_t max_answers = 30;

struct Case {
    const char* name;
    const char* description;
    const char* questions;  // separated by ". ", run one by one
};

const char* const topics =
    "$topic @p({$term}, {$term})\n"
    "$topic @q({$term}, {$term}, {$term})\n"
    "$topic @r({$term}, {$term}, {$term})\n"
    "$para @p\n"
    "$rule @p(X, a).\n"
    "$rule @p(f(X), X).\n"
    "$rule @p([X | Y], g(Y, X)).\n"
    "$end_para\n";

const Case cases[] = {
    {"new variables, variables met again and built compounds",
     "$para @q\n"
     "$rule @q(X, Y, Z) $if @p(X, Y), @p(Z, [Y, X | T]), @p(g(X, Z), W), $put({$term}: W), $nl.\n"
     "$end_para\n",
     "@q(A, B, C). @q(f(a), B, C). @q([1 | T], B, C). @q(A, a, [a | B])."},
    {"constants and a compound in the first argument",
     "$para @q\n"
     "$rule @q(X, Y, Z) $if @p(f(Y), X), @p([a | Y], Z), @p(Z, W), $put({$term}: [X, Y, Z, W]), $nl.\n"
     "$end_para\n",
     "@q(A, B, C). @q(a, B, C). @q(A, [], C). @q(b, a, C)."},
    {"the same variable in several arguments and below them",
     "$para @q\n"
     "$rule @q(X, Y, Z) $if @p(X, X), @p(f(Y), [Y | X]), @r(X, Y, Z).\n"
     "$rule @q(X, Y, Z) $if @p([X | Y], Z).\n"
     "$end_para\n"
     "$para @r\n$rule @r(X, Y, g(X, Y)).\n$rule @r(X, Y, Y).\n$end_para\n",
     "@q(A, B, C). @q(a, B, C). @q(A, B, g(C, D))."},
};

TEST(CallArguments, CallsWithAlternativesGiveTheReferenceResults) {
    for (const Case& c : cases) {
        frontend::KnowledgeBase kb;
        std::string log;
        ASSERT_TRUE(compile(std::string(topics) + c.description, true, kb, log)) << c.name << "\n" << log;
        std::string questions = c.questions;
        bool any = false;
        for (std::size_t from = 0; from < questions.size();) {
            std::size_t end = questions.find(". ", from);
            std::string q = questions.substr(from, end == std::string::npos ? std::string::npos : end + 1 - from);
            from = end == std::string::npos ? questions.size() : end + 2;
            kb.clear_question();
            ASSERT_TRUE(compile(q, false, kb, log)) << c.name << ": " << q << "\n" << log;
            Outcome engine = test_support::run_engine(kb, max_answers);
            Outcome reference = test_support::run_reference(kb, max_answers);
            EXPECT_EQ(engine.answers, reference.answers) << c.name << ": " << q;
            EXPECT_EQ(engine.output, reference.output) << c.name << ": " << q;
            EXPECT_EQ(engine.error, reference.error) << c.name << ": " << q;
            any = any || !engine.answers.empty();
        }
        EXPECT_TRUE(any) << c.name << ": no question has an answer";
    }
}

}  // namespace
