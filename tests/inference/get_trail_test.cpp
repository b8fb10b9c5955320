// `get` reading names from the renaming table of a rule application that
// backtracking undid. Bindings of variables made after the newest choice
// point are not trailed, so the slots of such names may still hold what the
// undone proof put there; what a get gives one of them must come back when
// backtracking undoes a later proof that numbered its own variable the same.
// Each program runs as it is and with the collector clearing every
// unreachable slot after each new variable; where the reference prover models
// the program, it must give the same answers.

#include <gtest/gtest.h>

#include "prover_outcomes.hpp"

namespace {

struct GetCase {
    const char* name;
    const char* description;
    const char* question;
    std::deque<std::string> input;
    std::vector<std::string> answers;
    bool reference;  // whether the reference prover models the program
};

void PrintTo(const GetCase& c, std::ostream* os) { *os << c.name; }

const char* const p_and_q =
    "$topic @p({$term})\n$topic @q({$term})\n"
    "$para @p\n$rule @p(A).\n$end_para\n"
    "$para @q\n$rule @q(B).\n$end_para\n";

const GetCase get_cases[] = {
    // The get binds A (numbered at the counter) to k; @q numbers its B the
    // same, a new variable, and fails. Back at the inner alternative the
    // state has A bound to k again, and B names the same number.
    {"binding_back_after_renumbering", p_and_q,
     "( @p(1), $zap ; $get({$term}: k), ( @q(2), $zap ; $get({$term}: W) ) ).\n",
     {"A", "B"}, {"W->k"}, true},
    // The binding the first get gives A is undone with the alternative it
    // was made in: the second get reads A unbound.
    {"binding_undone_by_backtracking", p_and_q,
     "( @p(1), $zap ; ( $get({$term}: k), $zap ; $get({$term}: W) ) ).\n",
     {"A", "A"}, {"W->~V0"}, true},
    // Read inside a term, Y is taken, and so is X below it: @q's B gets the
    // number of X, unbound in the state although the undone head bound it.
    {"numbers_below_a_taken_one",
     "$topic @p({$term}, {$term})\n$topic @q({$term})\n"
     "$para @p\n$rule @p(X, Y).\n$end_para\n"
     "$para @q\n$rule @q(B).\n$end_para\n",
     "( @p(1, 2), $zap ; $get({$term}: T), @q(Z) ).\n", {"f(Y)"}, {"T->f(~V3), Z->~V1"}, true},
    // The first get binds A; the second reads it inside a cell, which takes
    // it: no longer held by nothing, it keeps its binding when @q numbers
    // its B the same.
    {"taken_after_bound", p_and_q, "( @p(1), $zap ; $get({$term}: k), $get({$term}: T), @q(Z) ).\n",
     {"A", "f(A)"}, {"T->f(k), Z->k"}, true},
    // Read whole after it was taken, the variable is not new again either.
    {"bound_after_taken", p_and_q, "( @p(1), $zap ; $get({$term}: T), $get({$term}: k), @q(Z) ).\n",
     {"f(A)", "A"}, {"T->f(k), Z->k"}, true},
    // Nor is one below a taken number: @t's D gets the number of C.
    {"bound_below_taken",
     "$topic @p({$term}, {$term})\n$topic @t({$term})\n"
     "$para @p\n$rule @p(C, D).\n$end_para\n"
     "$para @t\n$rule @t(E).\n$end_para\n",
     "( @p(1, 2), $zap ; $get({$term}: T), $get({$term}: k), @t(Z) ).\n", {"f(D)", "C"},
     {"T->f(~V3), Z->k"}, true},
    // The same rule applied again from the same counter renames anew: the
    // name N the first get added is gone, so the second get numbers N
    // afresh (2, after @p's A) and @q's B is the next one, not N again.
    {"same_application_renames_anew", p_and_q,
     "( $yes ; $yes ), @p(1), $get({$term}: T), @q(k).\n", {"N", "g(N)"}, {"T->~V0", "T->g(~V2)"}, true},
    // The value the get gives A is a cell only that binding holds; the
    // collector keeps it while another get makes a new cell.
    {"cell_held_by_the_binding_only",
     "$topic @p({$term}, {$term})\n$topic @junk({$term})\n"
     "$para @p\n$rule @p(f(C), A).\n$end_para\n"
     "$para @junk\n$rule @junk(X) $if {$term}: J = f(X, K).\n$end_para\n",
     "@junk(0), ( @p(1, 2), $zap ; $get({$term}: g(Q)), $get({$term}: W1), $get({$term}: W) ).\n",
     {"A", "New", "h(A)"}, {"Q->~V0, W1->~V1, W->h(g(~V0))"}, true},
    // The variables the make's proofs bound are new after it (numbers the
    // make used stay taken in a program with a get): @q's E and F unbound.
    {"make_leaves_no_bindings",
     "$topic @p({$term})\n$topic @q({$term}, {$term})\n$topic @r({$term})\n"
     "$para @p\n$rule @p(A) $if {$term}: B = 5, {$term}: A = B.\n$end_para\n"
     "$para @q\n$rule @q(E, F).\n$end_para\n"
     "$para @r\n$rule @r(G) $if $get({$term}: G).\n$end_para\n",
     "$make({$term}: X, @p(X), L), @q(Z, W).\n", {}, {"X->~V0, L->[5], Z->~V2, W->~V3"}, false},
    // A binding a get gave before a make is gone after it: the make's
    // proofs gave the number out again, to a new variable.
    {"binding_dropped_by_make",
     "$topic @p({$term})\n$topic @q({$term})\n$topic @s({$term})\n"
     "$para @p\n$rule @p(A).\n$end_para\n"
     "$para @q\n$rule @q(B) $if {$term}: B = 2.\n$end_para\n"
     "$para @s\n$rule @s(C).\n$end_para\n",
     "( @p(1), $zap ; $get({$term}: k), $make({$term}: X, @q(X), L), @s(Z) ).\n", {"A"},
     {"X->~V0, L->[2], Z->~V2"}, false},
};

class GetTrail : public testing::TestWithParam<GetCase> {};

TEST_P(GetTrail, AnswersAsTheStateHasThem) {
    const GetCase& c = GetParam();
    frontend::KnowledgeBase kb;
    std::string log;
    ASSERT_TRUE(test_support::compile(c.description, true, kb, log)) << log;
    ASSERT_TRUE(test_support::compile(c.question, false, kb, log)) << log;
    const inference::EngineLimits stress = test_support::collecting_limits(1, true);
    for (const inference::EngineLimits& limits : {inference::EngineLimits{}, stress}) {
        test_support::Outcome engine = test_support::run_engine(kb, 10, limits, c.input);
        EXPECT_EQ(engine.error, -1);
        EXPECT_EQ(engine.answers, c.answers) << engine.output;
    }
    if (c.reference) {
        test_support::Outcome reference = test_support::run_reference(kb, 10, c.input);
        EXPECT_EQ(reference.answers, c.answers) << reference.output;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GetTrail, testing::ValuesIn(get_cases),
                         [](const testing::TestParamInfo<GetCase>& info) { return std::string(info.param.name); });

}  // namespace
