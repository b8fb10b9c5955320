// What a compiled claim calls is settled once, when the program is compiled:
// the rules of a topic with a paragraph, the data file of a topic that names
// one, and nothing for a topic without a paragraph or a verb with no topic.

#include <gtest/gtest.h>

#include "inference/compiled_rules.hpp"
#include "prover_outcomes.hpp"

namespace {

using inference::Callee;

TEST(Callee, SettledPerClaimWhenCompiled) {
    frontend::KnowledgeBase kb;
    std::string log;
    ASSERT_TRUE(test_support::compile("$topic @rules({$number})\n"
                                      "$topic @file({$name}, {$name}) -> \"capitals.dat\"\n"
                                      "$topic @empty\n"
                                      "$para @rules\n"
                                      "$rule @rules(1).\n"
                                      "$end_para\n",
                                      true, kb, log))
        << log;
    ASSERT_TRUE(test_support::compile("@rules(X), @file(A, B), @empty, "
                                      "$make({$number}: Z, @rules(Z), L).",
                                      false, kb, log))
        << log;
    inference::NameTable names;
    inference::LogoTable logos;
    inference::Program program(kb, *kb.question(), names, logos);
    const inference::CList& q = program.question();
    ASSERT_EQ(q.count, 4u);
    const struct {
        const char* verb;
        Callee callee;
    } cases[] = {{"rules", Callee::rules}, {"file", Callee::data_file}, {"empty", Callee::none}};
    for (std::uint32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].verb);
        EXPECT_EQ(q.goals[i].op, inference::Op::claim);
        EXPECT_EQ(q.goals[i].callee, cases[i].callee);
    }
    // The claim a make runs is compiled as a claim of its own.
    const inference::CGoal& make = q.goals[3];
    ASSERT_EQ(make.op, inference::Op::make);
    EXPECT_EQ(make.lists[0].goals[0].callee, Callee::rules);
    // A verb the program has no topic for.
    EXPECT_EQ(inference::callee_of(program.topic("missing")), Callee::none);
}

}  // namespace
