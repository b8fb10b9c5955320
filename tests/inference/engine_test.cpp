// The engine on cases the golden run files cannot reach (trees the parser
// never makes, limits, the user break) and on sizes that would overflow a
// recursive implementation.

#include <gtest/gtest.h>

#include "../support/memory_console.hpp"
#include "../support/tree_builder.hpp"
#include "frontend/edit_messages.hpp"
#include "frontend/parser.hpp"
#include "frontend/scanner.hpp"
#include "inference/search.hpp"
#include "base/error.hpp"

namespace {

using namespace frontend;

// What one search left behind. error stays -1 when the search ends without a base::Error; answers
// found before an error are kept, but count then stays empty.
struct Outcome {
    std::vector<std::string> answers;
    std::string output;
    int error = -1;
    std::string count;
};

// Runs the question held in kb to its end and turns a base::Error into a number the tests can
// compare. Other exceptions pass through to the test.
Outcome search(frontend::KnowledgeBase& kb, test_support::MemoryConsole& console, inference::EngineLimits limits = {}) {
    Outcome run;
    EditMessages messages;
    inference::Search s(kb, console, messages, limits);
    try {
        s.start();
        while (auto line = s.next_answer())
            run.answers.push_back(*line);
        // Read only after next_answer has returned nothing, so that the count covers the whole
        // search.
        run.count = s.count_text();
    } catch (const base::Error& e) {
        run.error = e.number;
    }
    // Copied after the catch, so that the text written before an error is kept too. A console used
    // for two searches hands the second the first one's output as well.
    run.output = console.output;
    return run;
}

// Fills kb from source text, the description first because the question's claims refer to its
// topics. The function returns void because the ASSERT macros need it; a failed one leaves only
// this function, and the calling test goes on. An empty description is accepted.
void compile(frontend::KnowledgeBase& kb, std::string_view description, std::string_view question) {
    EditMessages messages;
    test_support::MemoryConsole console;
    for (int pass = 0; pass < 2; ++pass) {
        std::string_view text = pass == 0 ? description : question;
        // Tokens and arena belong to one pass and are gone when the caller starts its search.
        TokenList tokens;
        Arena arena;
        ASSERT_TRUE(scan_text(text, tokens, arena, messages)) << text;
        bool ok = pass == 0 ? parse_description(tokens, kb, messages, console)
                            : parse_question(tokens, kb, messages, console);
        ASSERT_TRUE(ok) << text << "\n" << console.output;
    }
}

// The claim is built as a tree because its topic is declared nowhere. The expected text also fixes
// how arguments are shown: an unbound variable by its fresh name ~V0, a minus number with its sign
// inside number(...).
TEST(Engine, ClaimWithoutTopicWritesTheThreeLinesAndAbandons) {
    test_support::TreeBuilder b;
    frontend::KnowledgeBase kb;
    kb.set_question(b.goals({b.claim("missing", {b.var("X"), b.name("f", {b.number("12", Sign::minus)})})}));
    test_support::MemoryConsole console;
    Outcome run = search(kb, console);
    EXPECT_EQ(run.error, base::error_abandoned);
    EXPECT_EQ(run.output,
              "!!! [resolve_claim] undefined <ident>: \n"
              "!!! IDENT=missing\n"
              "!!! OBJECTL=[var(~V0),name(f,[number(-12)])]\n");
}

TEST(Engine, ObjectsWithIncompatibleLogosAbandonTheSearch) {
    test_support::TreeBuilder b;
    frontend::KnowledgeBase kb;
    const Logo* numbers = b.index({Spec{SpecKind::number}});
    const Logo* names = b.index({Spec{SpecKind::name}});
    const Logo* names_twice = b.index({Spec{SpecKind::name}, Spec{SpecKind::name}});
    // Builds a unify goal whose two sides each carry a logo of their own. The array is local to
    // the lambda, so it is copied into the builder's arena, where the goal's list outlives the
    // call.
    auto unify = [&](const Logo* l1, const Value* v1, const Logo* l2, const Value* v2) {
        Goal g{GoalKind::unify};
        Object objects[] = {b.object(v1, l1), b.object(v2, l2)};
        g.objects = b.arena.copy(std::span<const Object>(objects));
        return g;
    };
    // Equal as sets of specs: compatible, they unify.
    kb.set_question(b.goals({unify(names, b.var("X"), names_twice, b.name("a"))}));
    test_support::MemoryConsole ok_console;
    EXPECT_EQ(search(kb, ok_console).answers, std::vector<std::string>{"X->a"});

    // Y is unbound and would take 5 if only the values counted, so the error can come only from
    // the differing logos. A second console keeps the expected output exact.
    kb.clear_question();
    kb.set_question(b.goals({unify(numbers, b.number("5"), names, b.var("Y"))}));
    test_support::MemoryConsole console;
    Outcome run = search(kb, console);
    EXPECT_EQ(run.error, base::error_abandoned);
    EXPECT_EQ(run.output,
              "!!! [unify_objects] <object>s have different <index>s:\n"
              "!!! OBJECT1={$number}:5\n"
              "!!! OBJECT2={$name}:~V0\n");
}

TEST(Engine, InvalidKeyArgumentsAbandon) {
    test_support::TreeBuilder b;
    frontend::KnowledgeBase kb;
    Goal key{GoalKind::numeric};
    key.op = Opcode::key;
    key.objects = b.objects({b.var("K")});  // {$term}, not the key logo
    kb.set_question(b.goals({key}));
    test_support::MemoryConsole console;
    Outcome run = search(kb, console);
    EXPECT_EQ(run.error, base::error_abandoned);
    EXPECT_EQ(run.output, "!!! [xeq_key] invalid arguments!\n!!! OBJECTL=[var(~V0)]\n");
}

// Numeric goals with the wrong count of arguments, or arguments without the
// number logo (a model the parser does not give), are reported as invalid.
TEST(Engine, NumericGoalsWithWrongArgumentsAbandon) {
    // Two ways of building arguments are needed here: the numbers helper gives each value the
    // number logo, while b.objects leaves the arguments without it.
    test_support::TreeBuilder b;
    const Logo* number = b.index({Spec{SpecKind::number}});
    auto numbers = [&](std::initializer_list<const Value*> values) {
        std::vector<Object> items;
        for (const Value* v : values)
            items.push_back(b.object(v, number));
        return b.arena.copy(items);
    };
    struct Case {
        Opcode op;
        ObjectList objects;
        const char* output;
    };
    // The first two cases have the right logo but the wrong count, the other three the right count
    // but not the logo. The same mistake is reported differently for sub: one line without the
    // leading marks, showing the goal itself as $sub(5,1,~V0).
    const Case cases[] = {
        {Opcode::add, numbers({b.number("1"), b.number("2")}),
         "!!! [xeq_add] invalid arguments!\n!!! OBJECTL=[number(1),number(2)]\n"},
        {Opcode::lt, numbers({b.number("1"), b.number("2"), b.number("3")}),
         "!!! [xeq_lt] invalid arguments!\n!!! OBJECTL=[number(1),number(2),number(3)]\n"},
        {Opcode::mul, b.objects({b.number("2"), b.number("3"), b.var("X")}),
         "!!! [xeq_mul] invalid arguments!\n!!! OBJECTL=[number(2),number(3),var(~V0)]\n"},
        {Opcode::lt, b.objects({b.number("1"), b.number("2")}),
         "!!! [xeq_lt] invalid arguments!\n!!! OBJECTL=[number(1),number(2)]\n"},
        {Opcode::sub, b.objects({b.number("5"), b.number("1"), b.var("X")}),
         "[xeq_sub] invalid arguments: $sub(5,1,~V0)\n"},
    };
    for (const Case& c : cases) {
        frontend::KnowledgeBase kb;
        Goal g{GoalKind::numeric};
        g.op = c.op;
        g.objects = c.objects;
        kb.set_question(b.goals({g}));
        test_support::MemoryConsole console;
        Outcome run = search(kb, console);
        EXPECT_EQ(run.error, base::error_abandoned) << c.output;
        EXPECT_EQ(run.output, c.output);
    }
}

// With no goals there is nothing to fail, so the proof succeeds once, and with no variables to
// show the answer is a plain "Yes.". $zap fails at once and gives no answer, which is counted as
// "No.".
TEST(Engine, EmptyQuestionAnswersYesOnceAndZapNever) {
    test_support::TreeBuilder b;
    frontend::KnowledgeBase kb;
    kb.set_question({});
    test_support::MemoryConsole console;
    Outcome yes = search(kb, console);
    EXPECT_EQ(yes.answers, std::vector<std::string>{"Yes."});
    EXPECT_EQ(yes.count, "One <answer>.");
    kb.clear_question();
    kb.set_question(b.goals({b.goal(GoalKind::zap)}));
    Outcome none = search(kb, console);
    EXPECT_TRUE(none.answers.empty());
    EXPECT_EQ(none.count, "No.");
}

TEST(Engine, CountTexts) {
    EXPECT_EQ(inference::count_text(0), "No.");
    EXPECT_EQ(inference::count_text(1), "One <answer>.");
    EXPECT_EQ(inference::count_text(2), "2 <answer>s.");
    EXPECT_EQ(inference::count_text(10), "10 <answer>s.");
}

// The flags live in kb and outlast a search. The first question sets both to the opposite of their
// starting values; the second touches neither, so what is read after it was set when that search
// started.
TEST(Engine, SearchStartsWithTraceOffAndPauseOn) {
    frontend::KnowledgeBase kb;
    compile(kb, "", "$trace, $no_pause.");
    test_support::MemoryConsole console;
    search(kb, console);
    EXPECT_TRUE(kb.test_flag(frontend::Flag::show_trace));
    EXPECT_FALSE(kb.test_flag(frontend::Flag::pause_after_answers));
    compile(kb, "", "$yes.");
    search(kb, console);
    EXPECT_FALSE(kb.test_flag(frontend::Flag::show_trace));
    EXPECT_TRUE(kb.test_flag(frontend::Flag::pause_after_answers));
}

// A console that presses Ctrl+C after some output.
class BreakingConsole : public test_support::MemoryConsole {
public:
    // Passes the text on before counting it, so the write that raises the break is still part of
    // the output.
    void write(std::string_view text) override {
        MemoryConsole::write(text);
        if (++m_writes == 1000)
            break_flag = true;
    }

private:
    int m_writes = 0;
};

// $zap keeps the until part from succeeding, so the repeat has no end of its own. Each round
// writes one character, so exactly 1000 characters mean that the break was noticed before another
// $put ran.
TEST(Engine, UserBreakEndsAnEndlessRepeat) {
    frontend::KnowledgeBase kb;
    compile(kb, "", "$repeat ( $put({$quote}: \"x\") ) $until ( $zap ).");
    BreakingConsole console;
    Outcome run = search(kb, console);
    EXPECT_EQ(run.error, base::error_user_break);
    EXPECT_EQ(run.output.size(), 1000u);
}

// A console that presses Ctrl+C on its first idle call, which the engine
// makes only after many steps of a search.
class IdleBreakingConsole : public test_support::MemoryConsole {
public:
    void idle() override { break_flag = true; }
};

// Endless searches that never write nor open an alternative: the break ends
// each, whether its steps are claims left pending, claims and simple goals
// of a frame, or goals the prover loop takes back (an if_else, a non).
TEST(Engine, UserBreakEndsEndlessDeterministicLoops) {
    struct Case {
        const char* rule;
    };
    // N starts at 0 and does not fall, so $lt(N, 0) fails each time: the if_else keeps taking its
    // else branch and the $non keeps succeeding. None of the rules can therefore end by itself.
    const Case cases[] = {
        {"$rule @loop(N) $if @loop(N)."},
        {"$rule @loop(N) $if $add(N, 1, M), @loop(M)."},
        {"$rule @loop(N) $if $add(N, 1, M), $yes, {$number}: K = M, @loop(K)."},
        {"$rule @loop(N) $if { $lt(N, 0) -> $zap ; $add(N, 1, M), @loop(M) }."},
        {"$rule @loop(N) $if $non $lt(N, 0), $add(N, 1, M), @loop(M)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        frontend::KnowledgeBase kb;
        compile(kb,
                std::string("$topic @loop({$number})\n$para @loop\n") + c.rule + "\n$end_para\n",
                "@loop(0).");
        IdleBreakingConsole console;
        inference::EngineLimits limits;
        // Few enough that a loop taking a new frame each round would end in a stack overflow
        // before the break arrives. Expecting the user break thus also checks that frames are
        // reused.
        limits.max_frames = 64;
        Outcome run = search(kb, console, limits);
        EXPECT_EQ(run.error, base::error_user_break);
        EXPECT_TRUE(run.answers.empty());
    }
}

// Counts N down to 0 with the recursive claim as the last goal of the then branch: @count(2) calls
// @count(1), then @count(0), where $lt(0, 0) fails and $yes ends the proof.
const char* const countdown =
    "$topic @count({$number})\n"
    "$para @count\n"
    "$rule @count(N) $if { $lt(0, N) -> $sub(N, 1, M), @count(M) ; $yes }.\n"
    "$end_para\n";

// A million nested claims fit into 16 frames only if the last claim of a body gives up its
// caller's frame, and into 4 choice points only if a decided if_else leaves no alternative open.
TEST(Engine, MillionStepCountDownRunsInAHandfulOfFrames) {
    frontend::KnowledgeBase kb;
    compile(kb, countdown, "@count(1000000).");
    inference::EngineLimits limits;
    limits.max_frames = 16;
    limits.max_choice_points = 4;
    test_support::MemoryConsole console;
    Outcome run = search(kb, console, limits);
    EXPECT_EQ(run.error, -1);
    EXPECT_EQ(run.answers, std::vector<std::string>{"Yes."});
}

// The $yes after the recursive claim is what makes this overflow: each frame still has a goal to
// run, so it cannot be given up as in the countdown. The frames pile up until the limit of 10000
// is passed.
TEST(Engine, RecursionPastTheLimitIsAStackOverflow) {
    frontend::KnowledgeBase kb;
    compile(kb,
            "$topic @deep({$number})\n$para @deep\n"
            "$rule @deep(N) $if $add(N, 1, M), @deep(M), $yes.\n$end_para\n",
            "@deep(0).");
    inference::EngineLimits limits;
    limits.max_frames = 10000;
    test_support::MemoryConsole console;
    EXPECT_EQ(search(kb, console, limits).error, base::error_stack_overflow);
}

// The limit on open alternatives holds exactly: as many as it allows give
// every answer, one more ends the search before the first.
TEST(Engine, OpenAlternativesPastTheLimitAreAStackOverflow) {
    frontend::KnowledgeBase kb;
    compile(kb, "$topic @m({$name})\n$para @m\n$rule @m(a).\n$rule @m(b).\n$end_para\n",
            "@m(A), @m(B), @m(C), @m(D), @m(E).");
    struct Case {
        std::size_t limit;
        int error;
        std::size_t answers;
    };
    // At the first answer all five claims stand on @m(a) with @m(b) still to try, which makes five
    // open alternatives. A limit of 4 therefore fails at the fifth claim, before any answer, while
    // 5 and 6 let all 2 * 2 * 2 * 2 * 2 = 32 answers through.
    const Case cases[] = {{4, base::error_stack_overflow, 0}, {5, -1, 32}, {6, -1, 32}, {1, base::error_stack_overflow, 0}};
    for (const Case& c : cases) {
        inference::EngineLimits limits;
        limits.max_choice_points = c.limit;
        test_support::MemoryConsole console;
        Outcome run = search(kb, console, limits);
        EXPECT_EQ(run.error, c.error) << c.limit;
        EXPECT_EQ(run.answers.size(), c.answers) << c.limit;
    }
}

// Whatever grows (a list held by every frame, a deeper term, open
// alternatives, long numbers), the search ends when the memory budget is
// reached, well before the other limits.
TEST(Engine, RunawayProofsEndAtTheMemoryBudget) {
    struct Case {
        const char* description;
        const char* question;
        int error;
    };
    // The cases grow, in turn, a list, a nested term, frames together with alternatives, and
    // numbers. In the third, $yes keeps each frame and the second rule stays open at each level.
    // In the last, each product is about nine digits longer than the one before and stays
    // reachable through L, so it cannot be collected; this case alone is expected to report out of
    // memory.
    const Case cases[] = {
        {"$map !list -> *{$name}\n$topic @grow(!list)\n$para @grow\n"
         "$rule @grow(L) $if @grow([a|L]).\n$end_para\n",
         "@grow([]).", base::error_stack_overflow},
        {"$topic @d({$number}, {$term})\n$para @d\n"
         "$rule @d(N, T) $if $add(N, 1, M), @d(M, f(T)).\n$end_para\n",
         "@d(0, x).", base::error_stack_overflow},
        {"$topic @p({$term})\n$para @p\n$rule @p(X) $if @p(X), $yes.\n$rule @p(x).\n$end_para\n",
         "@p(Y).", base::error_stack_overflow},
        {"$map !nums -> *{$number}\n$topic @g({$number}, !nums)\n$para @g\n"
         "$rule @g(X, L) $if $mul(X, 1000000007, Y), @g(Y, [Y|L]).\n$end_para\n",
         "@g(1, []).", base::error_out_of_memory},
    };
    for (const Case& c : cases) {
        frontend::KnowledgeBase kb;
        compile(kb, c.description, c.question);
        inference::EngineLimits limits;
        // 48 * 2^20 bytes, which is 48 MiB. The other limits keep their defaults, so the budget is
        // the one meant to be reached first.
        limits.memory_budget = std::size_t(48) << 20;
        test_support::MemoryConsole console;
        EXPECT_EQ(search(kb, console, limits).error, c.error) << c.question;
    }
}

// @range builds the list from 300000 down to 1, L == L walks it against itself, and $make copies
// it once because @one(#) has one answer. The result list [M] therefore binds M to the copy, and F
// to the copy's first element.
TEST(Engine, LongListsAreBuiltCopiedComparedAndPrintedWithoutRecursion) {
    frontend::KnowledgeBase kb;
    compile(kb,
            "$map !list -> *{$number}\n"
            "$topic @range({$number}, !list)\n"
            "$topic @sum(!list, {$number})\n"
            "$topic @one({$number})\n"
            "$para @range\n"
            "$rule @range(N, L) $if { $lt(0, N) -> $sub(N, 1, M), !list: L = [N | T], @range(M, T)"
            " ; !list: L = [] }.\n$end_para\n"
            "$para @one\n$rule @one(1).\n$end_para\n",
            "@range(300000, L), !list: L == L, $make(!list: L, @one(#), [M]), !list: M = [F | #].");
    test_support::MemoryConsole console;
    Outcome run = search(kb, console);
    // These two stop the test on failure, because the lines below read answers[0].
    ASSERT_EQ(run.error, -1);
    ASSERT_EQ(run.answers.size(), 1u);
    // The sixteen characters end inside the second element, 299999. The checks after it look at
    // the seam between L and M and at the end of the answer, so the huge text is not compared
    // whole.
    EXPECT_EQ(run.answers[0].substr(0, 16), "L->[300000,29999");
    EXPECT_NE(run.answers[0].find(",2,1], M->[300000,"), std::string::npos);
    EXPECT_EQ(run.answers[0].substr(run.answers[0].size() - 15), "2,1], F->300000");
}

// The answers must show the same names that $put wrote while the proof was running, so ~V3 and ~V5
// appear in both expectations.
TEST(Engine, PutOfAnUnboundVariableUsesItsFreshName) {
    frontend::KnowledgeBase kb;
    compile(kb, "$topic @r({$term})\n$para @r\n$rule @r(f(A, B)) $if $put({$term}: B).\n$end_para\n",
            "@r(X), @r(Y), $nl.");
    test_support::MemoryConsole console;
    Outcome run = search(kb, console);
    // X, Y are 0 and 1; the first application numbers A, B as 2 and 3, the
    // second as 4 and 5: fresh names are the digits, least significant first.
    EXPECT_EQ(run.output, "~V3~V5\n");
    EXPECT_EQ(run.answers, std::vector<std::string>{"X->f(~V2,~V3), Y->f(~V4,~V5)"});
}

// X takes number 0, so A to K get 1 to 11. Number 10 is written with its digits reversed as ~V01,
// while 11 reads the same both ways as ~V11.
TEST(Engine, FreshNamesPastNineAreWrittenLeastSignificantFirst) {
    frontend::KnowledgeBase kb;
    compile(kb, "$topic @r({$term})\n$para @r\n$rule @r(f(A, B, C, D, E, F, G, H, I, J, K)).\n$end_para\n",
            "@r(X).");
    test_support::MemoryConsole console;
    Outcome run = search(kb, console);
    EXPECT_EQ(run.answers,
              std::vector<std::string>{"X->f(~V1,~V2,~V3,~V4,~V5,~V6,~V7,~V8,~V9,~V01,~V11)"});
}

// Bodies and branches of one if_else whose condition is one simple goal:
// nested in the else branch, with a condition that binds (kept in the then
// branch, undone for the else branch), as the question itself, and under
// backtracking.
TEST(Engine, OneConditionIfElseBodiesChooseTheirBranch) {
    // @sign reaches S = 0 only when both comparisons fail. @pick has a second rule without a
    // condition, so backtracking must still find it after the if_else of the first has chosen a
    // branch.
    const char* const description =
        "$topic @sign({$number}, {$number})\n"
        "$topic @pick({$number}, {$number})\n"
        "$para @sign\n"
        "$rule @sign(X, S) $if\n"
        "    { $lt(X, 0) -> {$number}: S = -1 ; { $lt(0, X) -> {$number}: S = 1 ; {$number}: S = 0 } }.\n"
        "$end_para\n"
        "$para @pick\n"
        "$rule @pick(X, Y) $if { {$number}: X = 3 -> {$number}: Y = X ; @sign(X, Y) }.\n"
        "$rule @pick(X, Y) $if {$number}: X = Y.\n"
        "$end_para\n";
    struct Case {
        const char* question;
        std::vector<std::string> answers;
    };
    // @pick(A, B) binds A to 3 in the condition and keeps it for the then branch; the second rule
    // finds A unbound again and only joins it to B, so both show ~V0. @pick(-2, B) fails the
    // condition, gets -1 from @sign, then -2 from the second rule. @pick(3, 4) has no answer: once
    // the condition holds, a failing then branch does not fall back to the else branch.
    const Case cases[] = {
        {"@sign(-4, S).", {"S->-1"}},
        {"@sign(0, S).", {"S->0"}},
        {"@sign(9, S).", {"S->1"}},
        {"@pick(A, B).", {"A->3, B->3", "A->~V0, B->~V0"}},
        {"@pick(-2, B).", {"B->-1", "B->-2"}},
        {"@pick(3, 4).", {}},
        {"{ $lt(1, 2) -> $yes ; $zap }.", {"Yes."}},
        {"{ $lt(2, 1) -> $yes ; $zap }.", {}},
    };
    for (const Case& c : cases) {
        frontend::KnowledgeBase kb;
        compile(kb, description, c.question);
        test_support::MemoryConsole console;
        Outcome run = search(kb, console);
        EXPECT_EQ(run.error, -1) << c.question;
        EXPECT_EQ(run.answers, c.answers) << c.question;
    }
}

// A condition that cannot be decided ends the search where it stands: the
// output before it is written, nothing after it.
TEST(Engine, InvalidConditionOfAnIfElseBodyAbandonsAfterTheOutputBeforeIt) {
    frontend::KnowledgeBase kb;
    // @walk(3) writes 3, 2 and 1 and succeeds at 0. @bad(1) then compares 1 with an unbound
    // variable, which is an error and not a failure, so neither branch may run, nor the last $put
    // of the question.
    compile(kb,
            "$topic @walk({$number})\n$topic @bad({$number})\n"
            "$para @walk\n$rule @walk(N) $if { $lt(0, N) -> $put({$number}: N), $sub(N, 1, M), @walk(M) ; $yes }.\n"
            "$end_para\n"
            "$para @bad\n$rule @bad(X) $if { $lt(X, #) -> $put({$quote}: \"then\") ; $put({$quote}: \"else\") }.\n"
            "$end_para\n",
            "@walk(3), @bad(1), $put({$quote}: \"after\").");
    test_support::MemoryConsole console;
    Outcome run = search(kb, console);
    EXPECT_EQ(run.error, base::error_abandoned);
    // rfind from position 0 can match only at the very start, so this checks that the output
    // begins with 321.
    EXPECT_EQ(run.output.rfind("321", 0), 0u) << run.output;
    EXPECT_NE(run.output.find("[xeq_lt] invalid arguments"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("then"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("else"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("after"), std::string::npos) << run.output;
}

}  // namespace
