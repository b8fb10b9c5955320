// Head unification on the shapes the engine takes apart without the general
// walk (fresh applications: first-met slots, list cells and names whose
// arguments are slots, atoms and the empty list, a call variable bound to a
// built head argument), each against the plain reference prover: the same
// answers, output and abandonment. Every case puts one of those shapes where a shortcut could
// change the result: occurs checks through a slot bound by an earlier
// argument, repeated slots inside one argument, nested arguments, and names
// or lengths that differ below the top. The calls of some cases have several
// candidate rules, with arguments of every kind (made into the argument
// registers and kept for the alternatives).

#include <gtest/gtest.h>

#include "../support/memory_console.hpp"
#include "../support/tree_builder.hpp"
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

constexpr std::size_t max_answers = 30;

Outcome run_engine(frontend::KnowledgeBase& kb) { return test_support::run_engine(kb, max_answers); }
Outcome run_reference(frontend::KnowledgeBase& kb) { return test_support::run_reference(kb, max_answers); }

struct Case {
    const char* name;
    const char* description;
    const char* question;
    bool answers;  // whether the question has at least one answer
};

const char* const terms =
    "$topic @p({$term}, {$term})\n"
    "$topic @q({$term}, {$term}, {$term})\n"
    "$topic @r({$term}, {$term}, {$term})\n";

// Calls with more than one candidate: each leaves a choice point, and the
// calls after it put arguments of their own in the argument registers before
// backtracking comes back to the arguments kept for it.
#define VORKEL_ALTERNATIVES                       \
    "$para @p\n$rule @p(X, a).\n$rule @p(f(X), X).\n" \
    "$rule @p([X | Y], g(Y, X)).\n$end_para\n"

const Case cases[] = {
    {"slot of an earlier argument occurs in the call variable",
     "$para @p\n$rule @p(X, f(X)).\n$rule @p(X, f(Y)).\n$end_para\n", "@p(Q, Q).", true},
    {"the same through a list cell",
     "$para @p\n$rule @p(X, [X | T]).\n$rule @p(X, [a | T]).\n$end_para\n", "@p(Q, Q).", true},
    {"the same one level deeper",
     "$para @p\n$rule @p(X, f(g(X))).\n$rule @p(X, g(X, X)).\n$end_para\n", "@p(Q, Q).", false},
    {"an earlier slot bound to a term holding the call variable",
     "$para @p\n$rule @p(X, f(X)).\n$end_para\n", "@p(g(Q), Q).", false},
    {"an earlier slot bound to a term without it",
     "$para @p\n$rule @p(X, f(X, Y)).\n$end_para\n", "@p(g(R), Q), $put({$term}: Q), $nl.", true},
    {"a slot repeated inside one argument",
     "$para @p\n$rule @p(f(X, X), X).\n$rule @p([X | X], X).\n$end_para\n",
     "@p(f(a, Q), R). @p(f(a, b), R). @p([[] | Q], R).", true},
    {"repeated slot against a call variable",
     "$para @p\n$rule @p(f(X, X), X).\n$end_para\n", "@p(Q, R), $put({$term}: Q), $nl.", true},
    {"list cells as in naive reverse",
     "$para @q\n$rule @q([], L, L).\n$rule @q([H | T], L, [H | R]) $if @q(T, L, R).\n$end_para\n",
     "@q([1, 2, 3], [4], Q). @q(Q, R, [1, 2]). @q(Q, [x], [a, b, x]). @q([a | Q], Q, [a, b]).", true},
    {"a name whose arguments are constants and slots",
     "$para @p\n$rule @p(f(a, X, [], Y), g(Y, X)).\n$rule @p(f(X, b, Y, 1), X).\n$end_para\n",
     "@p(f(Q, R, _S, 1), W). @p(f(a, b, [], 1), W). @p(f(b, b, [], -1), W).", true},
    {"nested cells met from a bound call",
     "$para @p\n$rule @p([[X | Y] | Z], f(Z, Y, X)).\n$end_para\n",
     "@p([[1, 2], 3], Q). @p([Q | R], W). @p([[] | R], W).", true},
    {"atoms and the empty list, as arguments and inside a compound",
     "$para @p\n$rule @p(a, []).\n$rule @p(f(g(X), b, []), [X]).\n$end_para\n",
     "@p(Q, R). @p(a, []). @p(b, []). @p([], a). @p(a, [x]). @p(0, R). @p(f(g(1), b, []), Q). "
     "@p(f(g(1), c, []), Q). @p(f(Q, b, R), W). @p(f(g(Q), Q, [a]), W).",
     true},
    {"compounds without slots inside a name or a list cell, met from a bound call",
     "$para @p\n$rule @p(f(g(a), X), X).\n$rule @p([h(1, []) | X], X).\n$end_para\n",
     "@p(f(g(a), b), Q). @p(f(g(b), b), Q). @p(f(g(Q), c), R). @p(f(Q, c), R). @p(f(g(a, b), c), R). "
     "@p([h(1, []), 2], Q). @p([h(1, [x]) | T], Q). @p([h(Q, R) | T], W). @p([a | T], W).",
     true},
    {"list cells with a constant or a slot met again",
     "$para @p\n$rule @p([a | X], X).\n$rule @p([X | X], [X | b]).\n$end_para\n",
     "@p(Q, R). @p([a, b], R). @p([b], R). @p([[] | Q], R). @p(Q, [c | b]). @p([c | Q], [Q | b]).", true},
    {"call arguments: new variables, variables met again and built compounds",
     VORKEL_ALTERNATIVES
     "$para @q\n$rule @q(X, Y, Z) $if @p(X, Y), @p(Z, [Y, X | T]), @p(g(X, Z), W), $put({$term}: W), $nl.\n"
     "$end_para\n",
     "@q(A, B, C). @q(f(a), B, C). @q([1 | T], B, C). @q(A, a, [a | B]).", true},
    {"call arguments: constants and a compound in the first argument",
     VORKEL_ALTERNATIVES
     "$para @q\n$rule @q(X, Y, Z) $if @p(f(Y), X), @p([a | Y], Z), @p(Z, W), $put({$term}: [X, Y, Z, W]), $nl.\n"
     "$end_para\n",
     "@q(A, B, C). @q(a, B, C). @q(A, [], C). @q(b, a, C).", true},
    {"call arguments: the same variable in several arguments and below them",
     VORKEL_ALTERNATIVES
     "$para @q\n$rule @q(X, Y, Z) $if @p(X, X), @p(f(Y), [Y | X]), @r(X, Y, Z).\n"
     "$rule @q(X, Y, Z) $if @p([X | Y], Z).\n$end_para\n"
     "$para @r\n$rule @r(X, Y, g(X, Y)).\n$rule @r(X, Y, Y).\n$end_para\n",
     "@q(A, B, C). @q(a, B, C). @q(A, B, g(C, D)).", true},
    {"calls with no candidate and with one, after a call that leaves a choice point",
     VORKEL_ALTERNATIVES
     "$para @r\n$rule @r(a, X, f(X)).\n$rule @r(b, X, g(X)).\n$end_para\n"
     "$para @q\n$rule @q(X, Y, Z) $if @p(X, Y), @r(c, [X, Y], Z).\n"
     "$rule @q(X, Y, Z) $if @p(X, Y), @r(b, g(X, Y), Z), @r(Y, [Z, X], W), $put({$term}: [X, Y, Z, W]), $nl.\n"
     "$end_para\n",
     "@q(A, B, C). @q(f(a), B, C). @q([1 | T], B, C).", true},
    {"different name or length below the top",
     "$para @p\n$rule @p(f(X), X).\n$rule @p(g(X, Y), Y).\n$rule @p([X], X).\n$end_para\n",
     "@p(f(a, b), Q). @p(g(a), Q). @p([a, b], Q). @p(h(a), Q).", false},
};
#undef VORKEL_ALTERNATIVES

TEST(HeadShapes, FreshApplicationsGiveTheReferenceResults) {
    for (const Case& c : cases) {
        frontend::KnowledgeBase kb;
        std::string log;
        ASSERT_TRUE(compile(std::string(terms) + c.description, true, kb, log)) << c.name << "\n" << log;
        // Questions separated by ". " run one by one.
        std::string questions = c.question;
        bool any = false;
        for (std::size_t from = 0; from < questions.size();) {
            std::size_t end = questions.find(". ", from);
            std::string q = questions.substr(from, end == std::string::npos ? std::string::npos : end + 1 - from);
            from = end == std::string::npos ? questions.size() : end + 2;
            kb.clear_question();
            ASSERT_TRUE(compile(q, false, kb, log)) << c.name << ": " << q << "\n" << log;
            Outcome engine = run_engine(kb);
            Outcome reference = run_reference(kb);
            EXPECT_EQ(engine.answers, reference.answers) << c.name << ": " << q;
            EXPECT_EQ(engine.output, reference.output) << c.name << ": " << q;
            EXPECT_EQ(engine.error, reference.error) << c.name << ": " << q;
            any = any || !engine.answers.empty();
        }
        EXPECT_EQ(any, c.answers) << c.name;
    }
}

// A head whose logos differ from the call's, reported while some of the
// head's variables are not reached yet. Their numbers were given out before,
// to a rule application that bound them and was undone by the double
// negation, so the report shows whether they read as the new, unbound
// variables they are. The parser keeps the logos of one variable together;
// these questions are built as trees.
TEST(HeadShapes, LogosThatDifferInAHeadReportItsUnreachedVariablesUnbound) {
    const char* description =
        "$topic @s({$term}, {$term})\n"
        "$topic @r({p({a; b}, {a; b})}, {$term})\n"
        "$topic @n({$term}, {$term})\n"
        "$para @s\n$rule @s(f(X, Y, Z), W).\n$end_para\n"
        "$para @r\n$rule @r(p(X, Y), Z).\n$end_para\n"
        "$para @n\n$rule @n(g(X, f(Y, Z)), Y).\n$end_para\n";
    using frontend::Goal;
    using frontend::GoalKind;
    using frontend::Object;
    test_support::TreeBuilder b;
    const frontend::Logo* term = b.term_logo();
    const frontend::Logo* ab = b.index({frontend::Spec{frontend::SpecKind::name}});  // {$name}
    auto name = [&](std::string_view text, std::initializer_list<Object> args) {
        auto* v = b.arena.make<frontend::Value>();
        v->kind = frontend::ValueKind::name;
        v->text = b.arena.copy(text);
        v->args = b.arena.copy(std::span<const Object>(args.begin(), args.size()));
        return v;
    };
    auto claim = [&](std::string_view verb, std::initializer_list<Object> args) {
        Goal g = b.goal(GoalKind::claim);
        g.claim.verb = b.arena.copy(verb);
        g.claim.args = b.arena.copy(std::span<const Object>(args.begin(), args.size()));
        return g;
    };
    auto a = [&] { return b.object(b.var("A"), term); };
    const Goal last[] = {
        // The first argument, a {$term} object against the topic's logo:
        // the report shows the head's p(X, Y) before X and Y are reached.
        claim("r", {b.object(b.name("p", {b.name("a"), b.name("b")}), term), b.object(b.var("B"), term)}),
        // The second cell of f(Y, Z): Y is bound, Z is not reached.
        claim("n", {b.object(name("g", {a(), b.object(name("f", {a(), b.object(b.name("c"), ab)}), term)}), term),
                    b.object(b.var("B"), term)}),
    };
    for (const Goal& q : last) {
        frontend::KnowledgeBase kb;
        std::string log;
        ASSERT_TRUE(compile(description, true, kb, log)) << log;
        Goal inner = claim("s", {b.object(b.name("f", {b.name("a"), b.name("b"), b.name("c")}), term),
                                 b.object(b.name("d"), term)});
        Goal non_inner = b.goal(GoalKind::non);
        non_inner.inner = b.arena.make<Goal>(inner);
        Goal non = b.goal(GoalKind::non);
        non.inner = b.arena.make<Goal>(non_inner);
        kb.set_question(b.goals({non, q}));
        Outcome engine = run_engine(kb);
        Outcome reference = run_reference(kb);
        EXPECT_EQ(engine.error, base::error_abandoned) << q.claim.verb;
        EXPECT_EQ(engine.output, reference.output) << q.claim.verb;
        EXPECT_NE(engine.output.find("~V"), std::string::npos) << q.claim.verb << "\n" << engine.output;
    }
}

}  // namespace
