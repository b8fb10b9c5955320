/*
 * Checks that the canonical print is itself valid source and a fixed point: text is scanned,
 * parsed and printed, then the print goes through the same steps and must come out unchanged. A
 * description is compiled before its question, and both use one knowledge base, since the question
 * is parsed against what the description declared. Short texts written to cover the syntax come
 * first, then the example files in the source tree.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "frontend/parser.hpp"
#include "frontend/scanner.hpp"
#include "printers/canonical_printer.hpp"
#include "tests/support/memory_console.hpp"

using namespace frontend;
using test_support::MemoryConsole;

namespace {

// Compiles a description (and a question, when given) and returns the
// canonical prints, or a text starting with "rejected" naming the fault.
struct Prints {
    // The question stays empty when none was given.
    std::string description, question;
};

// Fills kb as a side effect and returns the print. On failure it returns nothing and sets fault to
// the message and its position; on success fault is left as it was.
std::optional<std::string> compile(std::string_view text, bool is_description, frontend::KnowledgeBase& kb,
                                   std::string& fault) {
    MemoryConsole console;
    EditMessages messages;
    TokenList tokens;
    Arena arena;
    // The parser runs only if scanning succeeded, so the message taken below comes from the step
    // that failed.
    bool ok = scan_text(text, tokens, arena, messages) &&
              (is_description ? parse_description(tokens, kb, messages, console)
                              : parse_question(tokens, kb, messages, console));
    if (!ok) {
        EditMessage m = messages.take();
        fault = m.message + " at " + std::to_string(m.position.value);
        return std::nullopt;
    }
    std::string print;
    if (is_description)
        printers::print_description(print, kb);
    else
        printers::print_question(print, *kb.question());
    return print;
}

std::optional<Prints> compile_both(const std::string& description, const std::string& question, std::string& fault) {
    // A fresh knowledge base for each compilation. With a shared one the second pass would meet
    // the declarations of the first.
    frontend::KnowledgeBase kb;
    auto d = compile(description, true, kb, fault);
    if (!d)
        return std::nullopt;
    Prints prints{*d, {}};
    // An empty text means there is no question. A question without goals is written ".", as in the
    // first case below.
    if (!question.empty()) {
        auto q = compile(question, false, kb, fault);
        if (!q)
            return std::nullopt;
        prints.question = *q;
    }
    return prints;
}

// Printing an accepted text and compiling the print gives the same print.
void expect_round_trip(const std::string& description, const std::string& question, const std::string& label) {
    std::string fault;
    auto first = compile_both(description, question, fault);
    // A failed ASSERT leaves this helper only, not the test that called it, so the loop over the
    // examples goes on to the next file.
    ASSERT_TRUE(first) << label << ": " << fault;
    // The second pass starts from the first print, not from the source. Print is compared with
    // print because the source may differ in blanks, line breaks and optional words.
    auto second = compile_both(first->description, first->question, fault);
    ASSERT_TRUE(second) << label << ": the print does not compile: " << fault << "\n" << first->description;
    EXPECT_EQ(second->description, first->description) << label;
    EXPECT_EQ(second->question, first->question) << label;
}

struct RoundTripCase {
    std::string description, question;
};

// GoogleTest finds this function by the type of its argument and uses it to show a parameter. It
// keeps the first 30 characters, so long descriptions stay short in the output.
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.description.substr(0, 30); }

class RoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// The description also serves as the label of a failure.
TEST_P(RoundTrip, ThePrintPrintsTheSame) { expect_round_trip(GetParam().description, GetParam().question, GetParam().description); }

INSTANTIATE_TEST_SUITE_P(Texts, RoundTrip, ::testing::Values(
    RoundTripCase{"", "."},
    RoundTripCase{"$map !a -> {x; y(!a); -0; 12; \"s\"; 'c'; ^1^; $name; $number; $quote; $asciicode; $scancode; $term}",
                  ""},
    RoundTripCase{"$map !l -> **{$number; $quote}\n$topic @p(!l, *!l)\n"
                  "$para @p $rule @p([[1, \"a\\tb\"], []], [X | Y]) $if !l: X = [[-0]], *!l: Y = []. $end_para",
                  "$if @p(L, M), *!l: M == [L]."},
    RoundTripCase{"$map !c -> {'\\0'; '\\127'; '\\255'; ' '; '~'}\n$topic @p(!c)\n"
                  "$para @p $rule @p('\\0'). $rule @p('\\ 255'). $rule @p(' '). $end_para",
                  "@p(C), $asciicode(C), $put(!c: C)."},
    RoundTripCase{"$topic @p({$term})\n$para @p\n$rule @p(X) $if { $var(X) -> $yes ; $zap }, ( ; $nl ; $trace, $no_trace ),\n"
                  "  $repeat ( $pause ; $no_pause ) $until ( $yes ), $non $non @p(X), {->;}.\n$end_para",
                  "$if @p(f(\"\\\\\", [a, b | c])), $get({$term}: Y), $put_indexed({$term}: Y)."},
    RoundTripCase{"$topic @n({$number}, {$number})\n$para @n $rule @n(A, B) $if $add(A, 1, C), $sub(C, 2, D), "
                  "$mul(D, D, E), $div(E, 3, F, G), $lt(F, G), $neg(G, B). $end_para",
                  "@n(-12345678901234567890, X)."},
    RoundTripCase{"$topic @k({$asciicode; $scancode})\n$topic @f(!never) -> \"a \\\"quoted\\\" \\\\ name\"\n"
                  "$map !never -> {n}\n$para @k $rule @k(K) $if $key(K). $end_para",
                  "@k(^72^)."},
    RoundTripCase{"$no_warn_singleton_variables $topic @s({$term}) $para @s $rule @s(_lonely). $rule @s(#). $end_para",
                  "@s(#), @s(_x)."}));

// Every example that ships prints back to a print of itself.
TEST(RoundTrip, Examples) {
    // Counts the examples that compiled, including those skipped below. Without the final check a
    // directory with no .SAY files would let the test pass having tried nothing.
    int seen = 0;
    // The order of the entries is unspecified, so no example may rely on another.
    for (const auto& entry : std::filesystem::directory_iterator(std::string(VORKEL_SOURCE_DIR) + "/examples")) {
        if (entry.path().extension() != ".SAY")
            continue;
        auto read = [](const std::filesystem::path& p) {
            // Binary mode hands the scanner the bytes as stored, with no translation of line ends.
            std::ifstream in(p, std::ios::binary);
            std::stringstream s;
            s << in.rdbuf();
            return s.str();
        };
        std::filesystem::path ask = entry.path();
        // The question sits beside the description under the same stem. If there is none, the
        // empty text makes compile_both skip that half.
        ask.replace_extension(".ASK");
        std::string description = read(entry.path());
        std::string question = std::filesystem::exists(ask) ? read(ask) : "";
        std::string fault;
        // Each example has to compile, even one whose print cannot be read back.
        auto first = compile_both(description, question, fault);
        ASSERT_TRUE(first) << entry.path() << ": " << fault;
        ++seen;
        // The print of a make goal leaves out its logo and an unmapped logo
        // prints as a comment; those prints are not texts of the language.
        if (first->description.find("$make(") != std::string::npos ||
            first->question.find("$make(") != std::string::npos ||
            first->description.find("/* nil_mapping */") != std::string::npos)
            continue;
        expect_round_trip(description, question, entry.path().string());
    }
    EXPECT_GT(seen, 0);
}

}  // namespace
