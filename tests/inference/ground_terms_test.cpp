// Terms known to hold no unbound variable, so that the occurs check does not
// walk them again: cells made from bound variables, bindings whose check met
// no unbound variable, make's copies, and the variables of a make's result
// after the counter goes back. Each case puts such a term where a flag that
// outlived its bindings, or a variable taken for new, would change the
// result, and runs it against the plain reference prover; the first answer
// is also given, so that a case cannot pass by both provers failing alike.

#include <gtest/gtest.h>

#include "../support/memory_console.hpp"
#include "frontend/edit_messages.hpp"
#include "frontend/parser.hpp"
#include "frontend/scanner.hpp"
#include "inference/search.hpp"
#include "base/error.hpp"
#include "prover_outcomes.hpp"
#include "reference_engine.hpp"

namespace {

using test_support::Outcome;
using test_support::compile;

constexpr std::size_t max_answers = 20;

struct Case {
    const char* name;
    const char* question;
    const char* first_answer;  // nullptr: no answer
};

const char* const topics =
    "$map !list -> *{$number}\n"
    "$topic @p({$term}, {$term})\n"
    "$topic @same({$term}, {$term})\n"
    "$topic @m({$term})\n"
    "$topic @build({$number}, !list)\n"
    "$topic @deep({$number}, {$term}, {$term})\n"
    "$topic @elem({$number}, !list)\n"
    "$topic @first_number(*{$number}, {$number})\n"
    "$topic @one(*{$number}, {$number})\n"
    "$topic @first(*{$term}, {$term})\n"
    "$topic @bind_all(*{$term}, {$term})\n";

const char* const rules =
    "$para @p\n$rule @p(X, [X]).\n$rule @p(X, f(X, Y)).\n$end_para\n"
    "$para @same\n$rule @same(X, X).\n$end_para\n"
    "$para @m\n$rule @m(g(A, B)).\n$rule @m(h(C)).\n$rule @m(1).\n$end_para\n"
    "$para @build\n$rule @build(N, L) $if { $lt(0, N) -> $sub(N, 1, M), @build(M, T), !list: L = [N | T]"
    " ; !list: L = [] }.\n$end_para\n"
    "$para @deep\n$rule @deep(N, T, B) $if { $lt(0, N) -> $sub(N, 1, M), @deep(M, U, B), {$term}: T = [U]"
    " ; {$term}: T = B }.\n$end_para\n"
    "$para @elem\n$rule @elem(X, [X | #]).\n$rule @elem(X, [# | T]) $if @elem(X, T).\n$end_para\n"
    "$para @first\n$rule @first([X | #], X).\n$end_para\n"
    "$para @first_number\n$rule @first_number([X | #], X).\n$end_para\n"
    "$para @one\n$rule @one([X], X).\n$end_para\n"
    "$para @bind_all\n$rule @bind_all([], #).\n$rule @bind_all([g(V, #) | T], W) $if {$term}: V = W, "
    "@bind_all(T, W).\n$rule @bind_all([# | T], W) $if @bind_all(T, W).\n$end_para\n";

const Case cases[] = {
    {"a cell made from a variable bound in a branch that failed",
     "{$term}: N = f(Y), ( {$term}: Y = a, {$term}: Z = N, $zap ; {$term}: Y = g(W), {$term}: W = N ).",
     nullptr},
    {"the same through a new cell",
     "{$term}: N = f(Y), ( {$term}: Y = a, {$term}: Z = [N], $zap ; {$term}: Y = g(W), {$term}: W = [N] ).",
     nullptr},
    {"the same with the binding made by a head",
     "{$term}: N = f(Y), ( @p(a, Y), @same(Z, N), $zap ; @p(W, Y), {$term}: W = N ).", nullptr},
    {"a list's tail flagged by a check, its last element then unbound by backtracking",
     "{$term}: L = [A | T], {$term}: T = [B], "
     "( {$term}: A = 1, {$term}: B = 2, {$term}: X = [L], $zap ; {$term}: B = f(L) ).",
     nullptr},
    {"the same with the element bound by a failed unification under a negation",
     "{$term}: L = [A | T], {$term}: T = [B], {$term}: A = 1, $non {$term}: [B, X, 3] = [2, [L], 4], "
     "{$term}: B = f(L).", nullptr},
    {"the list's tail flagged by a check that holds",
     "{$term}: L = [A | T], {$term}: T = [B], {$term}: A = 1, {$term}: B = 2, {$term}: X = [L], "
     "{$term}: Y = [T | L].",
     "L->[1,2], A->1, T->[2], B->2, X->[[1,2]], Y->[[2],1,2]"},
    {"a cycle closed through cells made from bound variables",
     "{$term}: X = [Y], {$term}: Y = [Z], {$term}: Q = [X, Y], {$term}: Z = Q.", nullptr},
    {"cells made from ground cells take a binding",
     "{$term}: Y = [a], {$term}: X = [Y, Y], {$term}: Z = f(X), {$term}: W = [Z | X].",
     "Y->[a], X->[[a],[a]], Z->f([[a],[a]]), W->[f([[a],[a]]),[a],[a]]"},
    {"a list built after its recursive calls",
     "@build(3, L), !list: L = [# | T], !list: T = [# | U].", "L->[3,2,1], T->[2,1], U->[1]"},
    {"a deep term built bottom-up over a variable, closed into a cycle",
     "@deep(3, T, B), {$term}: B = T.", nullptr},
    {"a deep term built bottom-up over a constant",
     "@deep(3, T, a), {$term}: T = [[U]].", "T->[[[a]]], U->[a]"},
    {"the bottom bound in a branch that failed, then the cycle closed",
     "@deep(3, T, B), ( {$term}: B = a, {$term}: Z = [T], $zap ; {$term}: B = f(T) ).", nullptr},
    // The alternatives of @m are renamed from the same counter: g's A and h's
    // C are one variable, and the next application's X is that variable too.
    {"after a make, a new application's variable is a variable of the result",
     "$make({$term}: X, @m(X), L), @first(L, E).", nullptr},
    {"after a make, a variable of the result is bound under the occurs check",
     "$make({$term}: X, @m(X), L), @bind_all(L, f(W)), @first(L, E), {$term}: W = E.", nullptr},
    {"after a make, the result's variables keep naming them",
     "$make({$term}: X, @m(X), L), @bind_all(L, k), @first(L, E).",
     "X->~V0, L->[g(k,~V4),h(k),1], E->g(k,~V4)"},
    {"a make over a ground list built after its recursive calls",
     "@build(3, L), $make({$number}: X, @elem(X, L), K), @first_number(K, Y), @one(Z, Y).",
     "L->[3,2,1], X->~V1, K->[3,2,1], Y->3, Z->[3]"},
    // A list cell has no header: whether it holds a variable is a flag of
    // the term that holds it, set on templates and on the cells heads build.
    {"a variable two cells down keeps the cells above it from being taken for ground",
     "{$term}: L = [1, [[X]]], {$term}: X = L.", nullptr},
    {"a ground list template met again through a binding",
     "{$term}: L = [a, [b]], @same(L, M), {$term}: M = [a, [b]], {$term}: N = [L, M].",
     "L->[a,[b]], M->[a,[b]], N->[[a,[b]],[a,[b]]]"},
    {"a cell that a head builds around a variable, bound to a term holding it",
     "@p(V, Y), {$term}: V = [Y].", nullptr},
};

TEST(GroundTerms, KnownGroundTermsGiveTheReferenceResults) {
    for (const Case& c : cases) {
        inference::KnowledgeBase kb;
        std::string log;
        ASSERT_TRUE(compile(std::string(topics) + rules, true, kb, log)) << c.name << "\n" << log;
        ASSERT_TRUE(compile(c.question, false, kb, log)) << c.name << "\n" << log;
        Outcome engine = test_support::run_engine(kb, max_answers);
        Outcome reference = test_support::run_reference(kb, max_answers);
        EXPECT_EQ(engine.answers, reference.answers) << c.name;
        EXPECT_EQ(engine.output, reference.output) << c.name;
        EXPECT_EQ(engine.error, reference.error) << c.name;
        if (c.first_answer) {
            ASSERT_FALSE(engine.answers.empty()) << c.name;
            EXPECT_EQ(engine.answers[0], c.first_answer) << c.name;
        } else {
            EXPECT_TRUE(engine.answers.empty()) << c.name << ": " << engine.answers[0];
        }
    }
}

}  // namespace
