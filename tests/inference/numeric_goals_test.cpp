// The numeric goals against the digit-list reference: random signed operands
// (zeros of both signs, values around the machine-integer fast path's limit
// and far beyond it), every opcode, the results and their signs.

#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "../support/memory_console.hpp"
#include "digit_list_reference.hpp"
#include "frontend/edit_messages.hpp"
#include "frontend/parser.hpp"
#include "frontend/scanner.hpp"
#include "inference/search.hpp"

namespace {

// Draws one of four shapes: a boundary value from the table, a number below 1000, one below 10^18,
// or one of 1 to 40 digits. The second and third can give -0, as the sign is drawn apart from the
// digits.
std::string random_operand(std::mt19937_64& rng) {
    static const char* const fixed[] = {"0", "-0", "1", "-1", "999999999999999999", "-999999999999999999",
                                        "1000000000000000000", "-1000000000000000000", "4294967296",
                                        "3037000499", "-3037000500"};
    switch (rng() % 4) {
    // The 11 is the length of the table and has to change with it.
    case 0: return fixed[rng() % 11];
    case 1: return (rng() % 2 ? "-" : "") + std::to_string(rng() % 1000);
    case 2: return (rng() % 2 ? "-" : "") + std::to_string(rng() % 1000000000000000000ULL);
    default: {
        std::string digits = std::to_string(1 + rng() % 9);
        for (std::uint64_t n = rng() % 40; n > 0; --n)
            digits += static_cast<char>('0' + rng() % 10);
        return (rng() % 2 ? "-" : "") + digits;
    }
    }
}

TEST(NumericGoals, AgreeWithTheDigitListRules) {
    std::mt19937_64 rng(20261222);
    for (int round = 0; round < 20; ++round) {
        std::ostringstream question;
        std::vector<std::string> expected;
        for (int i = 0; i < 60; ++i) {
            std::string x = random_operand(rng);
            std::string y = random_operand(rng);
            reference::Number a = reference::number_of(x);
            reference::Number b = reference::number_of(y);
            // The index goes into the variable names, so that the 60 groups in one question share
            // none.
            std::string n = std::to_string(i);
            // The comparison is the condition of an if_else that sets L to 1 or 0: a bare $lt that
            // does not hold would fail the whole question and hide the other results.
            question << (i ? ", " : "") << "$add(" << x << ", " << y << ", A" << n << "), $sub(" << x << ", " << y
                     << ", S" << n << "), $mul(" << x << ", " << y << ", M" << n << "), $neg(" << x << ", N" << n
                     << "), { $lt(" << x << ", " << y << ") -> {$number}: L" << n << " = 1 ; {$number}: L" << n
                     << " = 0 }";
            // The expected bindings are pushed in the order in which the variables first occur in
            // the question, since the answer is compared as one string.
            expected.push_back("A" + n + "->" + reference::text_of(reference::add(a, b)));
            expected.push_back("S" + n + "->" + reference::text_of(reference::sub(a, b)));
            expected.push_back("M" + n + "->" + reference::text_of(reference::mul(a, b)));
            expected.push_back("N" + n + "->" + reference::text_of(reference::neg(a)));
            expected.push_back("L" + n + "->" + (reference::lt(a, b) ? "1" : "0"));
            // With a divisor of 0 or -0 the $div goal would give no result, so the goal and its
            // two expected bindings are left out together.
            if (b.digits != reference::Digits{0}) {
                auto [q, r] = reference::div(a, b);
                question << ", $div(" << x << ", " << y << ", Q" << n << ", R" << n << ")";
                expected.push_back("Q" + n + "->" + reference::text_of(q));
                expected.push_back("R" + n + "->" + reference::text_of(r));
            }
        }
        question << ".";

        frontend::KnowledgeBase kb;
        frontend::EditMessages messages;
        test_support::MemoryConsole console;
        frontend::TokenList tokens;
        frontend::Arena arena;
        std::string text = question.str();
        ASSERT_TRUE(frontend::scan_text(text, tokens, arena, messages));
        ASSERT_TRUE(frontend::parse_question(tokens, kb, messages, console)) << console.output;
        inference::Search search(kb, console, messages);
        search.start();
        // One answer holds the results of all 60 groups, so a single goal that fails leaves no
        // line at all.
        std::optional<std::string> line = search.next_answer();
        ASSERT_TRUE(line);
        std::string want;
        for (std::size_t i = 0; i < expected.size(); ++i)
            want += (i ? ", " : "") + expected[i];
        EXPECT_EQ(*line, want);
    }
}

}  // namespace
