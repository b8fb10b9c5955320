// Variable numbers given out again: after backtracking, and after a make,
// which sets the counter back below the variables its result holds. Each
// case is run against the plain reference prover, with the slot collector
// at its default pace and forced to run every few variables: the same
// answers, output and abandonment.

#include <gtest/gtest.h>

#include "prover_outcomes.hpp"

namespace {

using test_support::Outcome;
using test_support::compile;

// Given to both provers, so a question with more answers than this is cut at the same place on
// each side.
constexpr std::size_t max_answers = 20;

// The description is compiled after `topics`; the question text may hold several questions.
struct Case {
    const char* name;
    const char* description;
    const char* question;
};

// `@p` is only declared here, and each case brings its own paragraph for it. `@q` accepts any
// argument and so serves to use up a variable number. `@two` leaves its first argument as f(A,
// g(A)), sharing A with the second.
const char* const topics =
    "$topic @p({$term})\n"
    "$topic @q({$term})\n"
    "$topic @two({$term}, {$term})\n"
    "$para @q\n$rule @q(V).\n$end_para\n"
    "$para @two\n$rule @two(f(A, B), A) $if {$term}: B = g(A).\n$end_para\n";

// In the first case L holds g(W) and the comparison binds W to a. The call `@q(Z)` then needs new
// variables, whose numbers may include W's, and that binding must not be lost or captured.
const Case cases[] = {
    {"a make's result variable bound before its number comes back",
     "$para @p\n$rule @p(g(W)).\n$end_para\n",
     "$make({$term}: X, @p(X), L), *{$term}: L = [g(a)], @q(Z)."},
    {"a second make from the same counter keeps the first result's bindings",
     "$para @p\n$rule @p(g(W)).\n$end_para\n",
     "$make({$term}: X, @p(X), L), *{$term}: L = [g(a)], $make({$term}: Y, @p(Y), M)."},
    {"a make whose later proofs bound the numbers its first result holds",
     "$para @p\n$rule @p(g(V)).\n$rule @p(W) $if {$term}: W = k.\n$end_para\n",
     "$make({$term}: X, @p(X), L), @q(Z), $put(*{$term}: L), $nl."},
    {"variables made under a choice point, their numbers given out after it",
     "$para @p\n$rule @p(h(C)).\n$end_para\n",
     "( @two(Q, R), @p(R) ; $yes ), @two(S, T), $put({$term}: S), $nl. "
     "$non $non @two(Q, b), @two(S, T). "
     "{ @two(Q, R), $zap -> $yes ; @two(S, T) }."},
    {"an application reaching past every number given out before, then backtracked over",
     "$topic @big({$term})\n$topic @show({$term})\n"
     "$para @p\n$rule @p(X).\n$end_para\n"
     "$para @big\n$rule @big(f(A, B, C, D)).\n$end_para\n"
     "$para @show\n$rule @show(V) $if $put({$term}: W), $nl.\n$end_para\n",
     "( @p(Q), $zap ; @big(f(1, 2, 3, 4)), $zap ; @p(Q), @show(Q) )."},
};

// Runs the question stored in `kb`; the `question` and `pace` texts serve only the failure
// messages.
void expect_reference_results(const Case& c, const std::string& question, frontend::KnowledgeBase& kb,
                              const inference::EngineLimits& limits, const char* pace) {
    Outcome engine = test_support::run_engine(kb, max_answers, limits);
    Outcome reference = test_support::run_reference(kb, max_answers);
    EXPECT_EQ(engine.answers, reference.answers) << c.name << " (" << pace << "): " << question;
    EXPECT_EQ(engine.output, reference.output) << c.name << " (" << pace << "): " << question;
    EXPECT_EQ(engine.error, reference.error) << c.name << " (" << pace << "): " << question;
    // Two empty results would agree without testing anything, so at least one answer is required.
    EXPECT_FALSE(engine.answers.empty()) << c.name << ": " << question;
}

TEST(Renumbering, VariablesWhoseNumbersComeBackGiveTheReferenceResults) {
    // Makes the collector run after very few variables and clear what it frees, so that a slot
    // dropped too early shows as a difference from the reference.
    inference::EngineLimits collected;
    collected.collection_step = 2;
    collected.clear_each_slot = true;
    for (const Case& c : cases) {
        frontend::KnowledgeBase kb;
        std::string log;
        ASSERT_TRUE(compile(std::string(topics) + c.description, true, kb, log)) << c.name << "\n" << log;
        // Questions separated by ". " run one by one.
        std::string questions = c.question;
        for (std::size_t from = 0; from < questions.size();) {
            std::size_t end = questions.find(". ", from);
            // The period stays with its question and the space after it is skipped. The last
            // question has no space behind it, so it takes the rest of the text; the fourth case
            // splits into three.
            std::string q = questions.substr(from, end == std::string::npos ? std::string::npos : end + 1 - from);
            from = end == std::string::npos ? questions.size() : end + 2;
            // The knowledge base keeps the case's rules while each question replaces the one
            // before it.
            kb.clear_question();
            ASSERT_TRUE(compile(q, false, kb, log)) << c.name << ": " << q << "\n" << log;
            expect_reference_results(c, q, kb, {}, "default");
            expect_reference_results(c, q, kb, collected, "collected");
        }
    }
}

}  // namespace
