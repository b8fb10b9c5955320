/*
 * Checks how scan_text turns a text into tokens with offsets, or stops at an unacceptable place
 * and records a message for it. ScanTable runs each row through both scan_text and scan_check,
 * compares the two outcomes, and then looks at the rendered tokens or the failure record. The
 * tests at the end cover what the rows do not show: large offsets, where the characters of a token
 * are kept, the user break and every single byte.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "base/error.hpp"
#include "frontend/scanner.hpp"

using namespace frontend;

namespace {

// One token as "kind(field)@offset", tokens joined by blanks.
std::string render(const TokenList& tokens) {
    std::string out;
    for (const Token& t : tokens) {
        if (!out.empty())
            out += ' ';
        switch (t.kind) {
        case TokenKind::var: out += "var(" + std::string(t.text) + ")"; break;
        case TokenKind::dummyvar: out += "dummyvar"; break;
        case TokenKind::fun: out += "fun(" + std::string(t.text) + ")"; break;
        case TokenKind::num: out += "num(" + std::string(t.text) + ")"; break;
        case TokenKind::str: out += "str(" + std::string(t.text) + ")"; break;
        case TokenKind::ch1: out += "ch1(" + std::to_string(t.code) + ")"; break;
        case TokenKind::ch2: out += "ch2(" + std::to_string(t.code) + ")"; break;
        // The text is looked up from the keyword's code and not taken from the input, so $MAP is
        // rendered as q($map).
        case TokenKind::keyword: out += "q($" + std::string(*keyword_text(t.keyword)) + ")"; break;
        case TokenKind::punct: out += "z(" + std::string(1, *punct_char(t.punct)) + ")"; break;
        }
        out += "@" + std::to_string(t.position.value);
    }
    return out;
}

struct ScanCase {
    std::string text;
    std::string tokens;  // expected rendering, or the failure message
    int fail_at = -1;    // offset of the failure, -1 when the scan succeeds
};

// Short names for ctest: the text with control and high bytes escaped.
void PrintTo(const ScanCase& c, std::ostream* os) {
    *os << '"';
    // Unsigned, so that a byte such as 0xe9 prints as e9; a negative char would be widened by
    // int(ch) and print as ffffffe9.
    for (unsigned char ch : c.text.substr(0, 24)) {
        if (ch < 32 || ch >= 127)
            *os << "\\x" << std::hex << int(ch) << std::dec;
        else
            *os << ch;
    }
    *os << '"';
}

class ScanTable : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanTable, GivesTokensOrFailsAtOffset) {
    const ScanCase& c = GetParam();
    TokenList tokens;
    Arena arena;
    EditMessages messages;
    // Tokens may point into c.text or into arena, so both have to outlast the call of render
    // below.
    bool ok = scan_text(c.text, tokens, arena, messages);
    EditMessages checked;
    EXPECT_EQ(scan_check(c.text, checked), ok);
    EXPECT_EQ(checked.peek().has_value(), messages.peek().has_value());
    if (checked.peek() && messages.peek()) {
        EXPECT_EQ(checked.peek()->message, messages.peek()->message);
        EXPECT_EQ(checked.peek()->position, messages.peek()->position);
    }
    if (c.fail_at < 0) {
        // The streamed part is evaluated only when the assertion fails, so peek() is not
        // dereferenced after a good scan.
        ASSERT_TRUE(ok) << messages.peek()->message << " at " << messages.peek()->position.value;
        EXPECT_EQ(render(tokens), c.tokens);
        EXPECT_FALSE(messages.peek());
    } else {
        ASSERT_FALSE(ok) << render(tokens);
        ASSERT_TRUE(messages.peek());
        EXPECT_EQ(messages.peek()->message, c.tokens);
        EXPECT_EQ(messages.peek()->position.value, c.fail_at);
    }
}

const std::string bad = "Unacceptable input.";
const std::string not_kw = "Not a <keyword>.";

INSTANTIATE_TEST_SUITE_P(Layout, ScanTable, ::testing::Values(
    ScanCase{"", ""},
    ScanCase{" \t\n  ", ""},
    ScanCase{"/* only a comment */", ""},
    ScanCase{"/* a /* b */ c */ X", "var(X)@18"},
    ScanCase{"/**/x/* */y", "fun(x)@4 fun(y)@10"},
    ScanCase{"/*/ still inside */z", "fun(z)@19"},
    ScanCase{"x /* never closed", bad, 2},
    ScanCase{"/* a /* b */ c", bad, 0},
    ScanCase{"x */", bad, 3},
    ScanCase{"/", bad, 0},
    ScanCase{"/* \r and \x80 inside */ ok", "fun(ok)@21"},
    ScanCase{"a\rb", bad, 1},
    ScanCase{"\n\nX", "var(X)@2"}));

// The whole word after $ must be a keyword, in any mix of cases, so $mapx is not read as $map and
// x. No blank may follow the $, and the failure is placed at the $.
INSTANTIATE_TEST_SUITE_P(Keywords, ScanTable, ::testing::Values(
    ScanCase{"$map $Map $MAP", "q($map)@0 q($map)@5 q($map)@10"},
    ScanCase{"$end_para", "q($end_para)@0"},
    ScanCase{"$para_end", not_kw, 0},
    ScanCase{"x $ map", not_kw, 2},
    ScanCase{"$cut", not_kw, 0},
    ScanCase{"$", not_kw, 0},
    ScanCase{"$mapx", not_kw, 0},
    ScanCase{"$No_Warn_DummyVars$put_indexed(", "q($no_warn_dummyvars)@0 q($put_indexed)@18 z(()@30"},
    ScanCase{"$nil $if", "q($nil)@0 q($if)@5"},
    ScanCase{"$1", not_kw, 0}));

// A capital or _ starts a variable, a small letter a fun. Later letters become small, so ABC gives
// Abc and fooBAR gives foobar. A lone _ is refused, though __ and _1 are variables, and "#x" is
// two tokens.
INSTANTIATE_TEST_SUITE_P(Identifiers, ScanTable, ::testing::Values(
    ScanCase{"ABC", "var(Abc)@0"},
    ScanCase{"_Xy", "var(_xy)@0"},
    ScanCase{"__ _1", "var(__)@0 var(_1)@3"},
    ScanCase{"fooBAR", "fun(foobar)@0"},
    ScanCase{"a_B9 Q_r", "fun(a_b9)@0 var(Q_r)@5"},
    ScanCase{"_", bad, 0},
    ScanCase{"x _ y", bad, 2},
    ScanCase{"# #x", "dummyvar@0 dummyvar@2 fun(x)@3"},
    ScanCase{"caf\xe9", bad, 3}));

// Leading zeros go, down to a single 0. Digits stay text, so 30 of them fit, and a minus is a
// token of its own that is joined to the number only in parsing.
INSTANTIATE_TEST_SUITE_P(Numbers, ScanTable, ::testing::Values(
    ScanCase{"007", "num(7)@0"},
    ScanCase{"0", "num(0)@0"},
    ScanCase{"000", "num(0)@0"},
    ScanCase{"12ab", "num(12)@0 fun(ab)@2"},
    ScanCase{"-5", "z(-)@0 num(5)@1"},
    ScanCase{"1200 123456789012345678901234567890",
             "num(1200)@0 num(123456789012345678901234567890)@5"},
    ScanCase{"3X", "num(3)@0 var(X)@1"}));

// A wrong escape is reported at the opening quote, offset 2 in the \q row, and not where it
// stands. Raw line ends and high bytes are accepted inside a string.
INSTANTIATE_TEST_SUITE_P(Strings, ScanTable, ::testing::Values(
    ScanCase{"\"abc\"", "str(abc)@0"},
    ScanCase{"\"\"", "str()@0"},
    ScanCase{"\"a\\tb\\n\\r\\\\\\\"\"", "str(a\tb\n\r\\\")@0"},
    ScanCase{"\"two\nlines\"", "str(two\nlines)@0"},
    ScanCase{"\"\xe9\r\"", "str(\xe9\r)@0"},
    ScanCase{"x \"a\\qb\"", bad, 2},
    ScanCase{"\"unterminated", bad, 0},
    ScanCase{"\"ends in escape\\", bad, 0},
    ScanCase{"\"a\" \"b\"", "str(a)@0 str(b)@4"}));

INSTANTIATE_TEST_SUITE_P(Characters, ScanTable, ::testing::Values(
    ScanCase{"'a'", "ch1(97)@0"},
    ScanCase{"'''", "ch1(39)@0"},
    ScanCase{"'\\65'", "ch1(65)@0"},
    ScanCase{"'\\ 7'", "ch1(7)@0"},
    ScanCase{"'\\ \n\t0255'", "ch1(255)@0"},
    ScanCase{"'\\0'", "ch1(0)@0"},
    ScanCase{"'\\300'", bad, 0},
    ScanCase{"'\\x'", bad, 0},
    ScanCase{"'\\'", bad, 0},
    ScanCase{"'\\65 '", bad, 0},
    ScanCase{"' '", "ch1(32)@0"},
    ScanCase{"'\n'", "ch1(10)@0"},
    ScanCase{"'ab'", bad, 0},
    ScanCase{"'", bad, 0},
    ScanCase{"''", bad, 0},
    ScanCase{"'\xff'", "ch1(255)@0"}));

INSTANTIATE_TEST_SUITE_P(ScanCodes, ScanTable, ::testing::Values(
    ScanCase{"^72^", "ch2(72)@0"},
    ScanCase{"^ 59^", "ch2(59)@0"},
    ScanCase{"^0^", "ch2(0)@0"},
    ScanCase{"^a^", bad, 0},
    ScanCase{"^256^", bad, 0},
    ScanCase{"^72 ^", bad, 0},
    ScanCase{"^72", bad, 0},
    ScanCase{"^", bad, 0}));

// Each sign is a token of its own, so -> arrives as - and > and the parser has to join them. The
// string with the zero byte is built with its length, 3, because a plain literal would end at that
// byte.
INSTANTIATE_TEST_SUITE_P(Punctuation, ScanTable, ::testing::Values(
    ScanCase{"*@!:,=|-{[(.}]>);",
             "z(*)@0 z(@)@1 z(!)@2 z(:)@3 z(,)@4 z(=)@5 z(|)@6 z(-)@7 z({)@8 z([)@9 z(()@10 "
             "z(.)@11 z(})@12 z(])@13 z(>)@14 z())@15 z(;)@16"},
    ScanCase{"->", "z(-)@0 z(>)@1"},
    ScanCase{"==", "z(=)@0 z(=)@1"},
    ScanCase{"%", bad, 0},
    ScanCase{"&", bad, 0},
    ScanCase{"?", bad, 0},
    ScanCase{"<", bad, 0},
    ScanCase{"\\", bad, 0},
    ScanCase{std::string("a\0b", 3), bad, 1},
    ScanCase{"ok \x80", bad, 3},
    ScanCase{"\xff", bad, 0}));

INSTANTIATE_TEST_SUITE_P(Statements, ScanTable, ::testing::Values(
    ScanCase{"$rule @p(X, [a|T]) $if {@q(X) -> $yes ; $zap}.",
             "q($rule)@0 z(@)@6 fun(p)@7 z(()@8 var(X)@9 z(,)@10 z([)@12 fun(a)@13 z(|)@14 "
             "var(T)@15 z(])@16 z())@17 q($if)@19 z({)@23 z(@)@24 fun(q)@25 z(()@26 var(X)@27 "
             "z())@28 z(-)@30 z(>)@31 q($yes)@33 z(;)@38 q($zap)@40 z(})@44 z(.)@45"}));

TEST(Scanner, PositionsPastSixteenBitsStayExact) {
    std::string text(100000, ' ');
    text += "x /* c */ Y";
    TokenList tokens;
    Arena arena;
    EditMessages messages;
    ASSERT_TRUE(scan_text(text, tokens, arena, messages));
    EXPECT_EQ(render(tokens), "fun(x)@100000 var(Y)@100010");
    // Growing the text may move its characters, so tokens of the first scan must not be read after
    // this.
    text += " %";
    EXPECT_FALSE(scan_text(text, tokens, arena, messages));
    EXPECT_EQ(messages.peek()->position.value, 100012);
}

TEST(Scanner, FailureReplacesAnEarlierRecord) {
    TokenList tokens;
    Arena arena;
    EditMessages messages;
    messages.set("older", Offset{99});
    EXPECT_FALSE(scan_text("ab ?", tokens, arena, messages));
    EXPECT_EQ(messages.peek()->message, "Unacceptable input.");
    EXPECT_EQ(messages.peek()->position.value, 3);
}

TEST(Scanner, ChangedTextsLiveInTheArenaTheOthersInTheText) {
    TokenList tokens;
    Arena arena;
    EditMessages messages;
    std::string text = "Hello wORLD \"a\\tb\" plain \"as is\" 42";
    ASSERT_TRUE(scan_text(text, tokens, arena, messages));
    EXPECT_EQ(render(tokens), "var(Hello)@0 fun(world)@6 str(a\tb)@12 fun(plain)@19 str(as is)@25 num(42)@33");
    const char* begin = text.data();
    const char* end = begin + text.size();
    // Tells whether a token's characters lie in text. Those changed in scanning, world and the
    // string with the tab, must lie elsewhere; the others point into text, which therefore has to
    // outlive them.
    auto in_text = [&](const Token& t) { return t.text.data() >= begin && t.text.data() < end; };
    EXPECT_TRUE(in_text(tokens[0]));
    EXPECT_FALSE(in_text(tokens[1]));
    EXPECT_FALSE(in_text(tokens[2]));
    EXPECT_TRUE(in_text(tokens[3]));
    EXPECT_TRUE(in_text(tokens[4]));
    EXPECT_TRUE(in_text(tokens[5]));
}

TEST(Scanner, UserBreakIsPolledOnLongTexts) {
    std::string text;
    for (int i = 0; i < 10000; ++i)
        text += "a ";
    TokenList tokens;
    Arena arena;
    EditMessages messages;
    // The flag is already set when the scan starts, and the 20000 characters are enough for it to
    // be polled. The scan then ends by an exception and not by returning false.
    std::atomic<bool> user_break{true};
    try {
        scan_text(text, tokens, arena, messages, &user_break);
        FAIL() << "the break was not noticed";
    } catch (const base::Error& e) {
        EXPECT_EQ(e.number, base::error_user_break);
    }
    user_break = false;
    EXPECT_TRUE(scan_text(text, tokens, arena, messages, &user_break));
    // Exactly 10000 tokens: nothing of the broken-off scan is left in the reused list.
    EXPECT_EQ(tokens.size(), 10000u);
}

TEST(Scanner, EveryByteAloneEitherScansOrFailsAtZero) {
    // The counter is an int because an unsigned char never reaches 256 and the loop would not end.
    for (int c = 0; c < 256; ++c) {
        std::string text(1, static_cast<char>(c));
        TokenList tokens;
        Arena arena;
        EditMessages messages;
        if (scan_text(text, tokens, arena, messages)) {
            // A layout byte such as a blank scans without giving a token, so 0 is allowed as well
            // as 1.
            EXPECT_LE(tokens.size(), 1u) << c;
        } else {
            EXPECT_EQ(messages.peek()->position.value, 0) << c;
        }
    }
}

}  // namespace
