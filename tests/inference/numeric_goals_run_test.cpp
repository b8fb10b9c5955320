// The numeric goals as a user meets them: a generated program runs through
// `vorkel run`, and every sum, difference, product, negation, comparison and
// quotient it writes must be the digit-list model's, sign of zero included.
// The operands sit where the engine's machine-integer paths hand over to
// long numbers (10^9, 10^18, 2^63, 2^64), at both zeros, and beyond.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "digit_list_reference.hpp"

namespace {

namespace fs = std::filesystem;

// The order of the goals here fixes the line a case writes, and expected_line must follow it. The
// division is left out when Y equals 0, because in the reference prover dividing by zero fails,
// and one failing case would fail the whole question.
const char* const program = R"(
$topic @show({$number})
$topic @case({$number}, {$number})

$para @show
$rule @show(X) $if $put({$number}: X), $put({$quote}: " ").
$end_para

$para @case
$rule @case(X, Y) $if
    $add(X, Y, A), @show(A),
    $sub(X, Y, S), @show(S),
    $mul(X, Y, M), @show(M),
    $neg(X, N), @show(N),
    { $lt(X, Y) -> $put({$quote}: "lt ") ; $put({$quote}: "ge ") },
    { {$number}: Y == 0 -> $yes ; $div(X, Y, Q, R), @show(Q), @show(R) },
    $nl.
$end_para
)";

// Gives 44 operands, 22 magnitudes plain and with a minus, so the test runs 1936 pairs.
std::vector<std::string> operands() {
    std::vector<std::string> magnitudes = {
        "0", "1", "2", "7", "10", "999999999", "1000000000", "1000000001",
        "999999999999999999", "1000000000000000000", "1000000000000000001",
        "9223372036854775807", "9223372036854775808", "18446744073709551615",
        "18446744073709551616", "123456789012345678901234567890",
    };
    // A fixed seed and plain remainders instead of a library distribution give the same operands
    // on each platform.
    std::mt19937 random(5);
    for (int i = 0; i < 6; ++i) {
        // The first digit is 1 to 9, so there is no leading zero and the number has the length
        // drawn, 1 to 30 digits.
        std::string digits(1, char('1' + random() % 9));
        std::size_t length = 1 + random() % 30;
        while (digits.size() < length)
            digits.push_back(char('0' + random() % 10));
        magnitudes.push_back(digits);
    }
    std::vector<std::string> signed_operands;
    for (const std::string& m : magnitudes) {
        signed_operands.push_back(m);
        signed_operands.push_back(reference::joined({"-", m}));
    }
    return signed_operands;
}

// The line the program writes for one pair, from the digit-list model.
std::string expected_line(const std::string& xs, const std::string& ys) {
    using namespace reference;
    Number x = number_of(xs), y = number_of(ys);
    std::string line;
    for (const Number& n : {add(x, y), sub(x, y), mul(x, y), neg(x)})
        line += text_of(n) + " ";
    line += lt(x, y) ? "lt " : "ge ";
    // Tests the digits alone, so 0 and -0 both skip the division, as Y == 0 does in the program.
    if (y.digits != Digits{0}) {
        auto [q, r] = div(x, y);
        line += text_of(q) + " " + text_of(r) + " ";
    }
    return line;
}

// Reading to the end before pclose keeps the program from blocking on a full pipe or writing to a
// closed one.
std::string read_all(FILE* pipe) {
    std::string text;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        text.append(buffer, n);
    return text;
}

TEST(NumericGoalsRun, EveryResultIsTheDigitListResult) {
    fs::path dir = fs::path(VORKEL_BINARY_DIR) / "numeric_goals_run";
    fs::create_directories(dir);
    std::vector<std::string> values = operands();
    std::ostringstream question;
    std::string expected;
    bool first = true;
    for (const std::string& x : values) {
        for (const std::string& y : values) {
            question << (first ? "" : ",\n") << "@case(" << x << ", " << y << ")";
            first = false;
            expected += expected_line(x, y) + "\n";
        }
    }
    question << ".\n";
    expected += "Yes.\nOne <answer>.\n";
    // The unnamed streams are destroyed at the end of their statements, which closes both files
    // before the command reads them.
    std::ofstream(dir / "numbers.SAY") << program;
    std::ofstream(dir / "numbers.ASK") << question.str();

    // Input comes from /dev/null so that the run cannot wait for a terminal, and error output
    // joins the compared text.
    std::string command = std::string(VORKEL_BINARY_DIR) + "/vorkel run " + (dir / "numbers.SAY").string() + " " +
                          (dir / "numbers.ASK").string() + " </dev/null 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output = read_all(pipe);
    int status = pclose(pipe);
    EXPECT_EQ(status, 0) << output.substr(0, 400);

    std::istringstream got(output), want(expected);
    std::string got_line, want_line;
    int line = 0, mismatches = 0;
    // Stops after five mismatches, as one line lost early would shift all that follow.
    while (std::getline(want, want_line) && mismatches < 5) {
        ++line;
        std::getline(got, got_line);
        if (got_line != want_line) {
            ++mismatches;
            ADD_FAILURE() << "line " << line << "\n  got:      " << got_line << "\n  expected: " << want_line;
        }
    }
    // The loop follows the expected lines, so this is what notices extra output after the last of
    // them.
    EXPECT_EQ(output.size(), expected.size());
}

}  // namespace
