#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/line_classes.hpp"
#include "frontend/scanner.hpp"

using namespace frontend;

namespace {

// One letter per class: ' ' layout, n name, k keyword, l logo, t topic,
// v variable, 9 number, s string, c character, / comment, p punctuation,
// X fault.
char letter(TokenClass cls) {
    static constexpr char letters[] = " nkltv9sc/pX";
    static_assert(sizeof letters - 1 == token_class_count);
    return letters[static_cast<int>(cls)];
}

// Classifies the lines in order, each from the state the one before left.
std::vector<std::string> classify(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    LineScanState state = line_scan_start;
    for (const std::string& line : lines) {
        std::vector<TokenClass> classes(line.size(), TokenClass::fault);
        state = classify_line(line, state, classes);
        std::string row;
        for (TokenClass cls : classes)
            row += letter(cls);
        out.push_back(row);
    }
    return out;
}

struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<std::string> expected;
};

const Case cases[] = {
    {"a map", {"$map !person -> {$name}"}, {"kkkk lllllll pp pkkkkkp"}},
    {"a rule", {"$rule @parent(ann, Bob)."}, {"kkkkk tttttttpnnnp vvvpp"}},
    {"a name after its marker and layout", {"@ /* c */ foo bar", "! ", "colour"},
     {"t /////// ttt nnn", "l ", "llllll"}},
    {"a marker cut short by another token", {"! X foo"}, {"l v nnn"}},
    {"keywords in any case", {"$MAP $End_Para"}, {"kkkk kkkkkkkkk"}},
    {"variables and the dummy", {"Who _x #, X1"}, {"vvv vv vp vv"}},
    {"numbers", {"007 12ab -5"}, {"999 99nn p9"}},
    {"punctuation", {"* : , = | { [ ( . } ] > ) ;"}, {"p p p p p p p p p p p p p p"}},
    {"a nested comment over lines", {"/* a /* b */", " c */ X"}, {"////////////", "///// v"}},
    {"a comment closing at the line's end", {"x /* a */", "Y"}, {"n ///////", "v"}},
    {"an unterminated comment runs to the end", {"x /* never", "closed", "$map"},
     {"n ////////", "//////", "////"}},
    {"a string over lines", {"\"ab", "cd\" Y"}, {"sss", "sss v"}},
    {"escapes, and one the scanner rejects", {"\"a\\n\\\"\" \"a\\qb\" x"}, {"sssssss ssXXss n"}},
    {"an unterminated string runs to the end", {"\"open", "still", "$map"}, {"sssss", "sssss", "ssss"}},
    {"character and scan-code literals", {"'a' '\\65' '\\ 7' ''' ^72^ ^ 9^"},
     {"ccc ccccc ccccc ccc cccc cccc"}},
    {"the line break as a character", {"X = '", "' Y"}, {"v p c", "c v"}},
    {"a code after a line break", {"'\\", "", "  65' Z", "^", "59^"}, {"cc", "", "ccccc v", "c", "ccc"}},
    {"codes out of range and a missing close", {"'\\300' ^a^ 'ab' x"}, {"XX999X XnX XnnX n"}},
    {"what no token accepts", {"% & ? _ $foo $ x"}, {"X X X X XXXX X n"}},
    {"a carriage return and bytes above 127", {"a\rb \xe9 \"\xe9\""}, {"nXn X sss"}},
    {"an empty text", {""}, {""}},
};

TEST(LineClasses, Table) {
    for (const Case& c : cases)
        EXPECT_EQ(classify(c.lines), c.expected) << c.what;
}

// The class each token of the scanner gives its first byte.
char expected_letter(const Token& token, const Token* before) {
    switch (token.kind) {
    case TokenKind::var:
    case TokenKind::dummyvar: return 'v';
    case TokenKind::fun:
        if (before && before->kind == TokenKind::punct && before->punct == Punct::bang_)
            return 'l';
        if (before && before->kind == TokenKind::punct && before->punct == Punct::at_)
            return 't';
        return 'n';
    case TokenKind::num: return '9';
    case TokenKind::str: return 's';
    case TokenKind::ch1:
    case TokenKind::ch2: return 'c';
    case TokenKind::keyword: return 'k';
    case TokenKind::punct: return token.punct == Punct::bang_ ? 'l' : token.punct == Punct::at_ ? 't' : 'p';
    }
    return '?';
}

// The classes of a whole text, line by line, with the line breaks as layout.
std::string classify_text(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (;;) {
        std::size_t end = text.find('\n', from);
        lines.push_back(text.substr(from, end == std::string::npos ? std::string::npos : end - from));
        if (end == std::string::npos)
            break;
        from = end + 1;
    }
    std::string joined;
    for (const std::string& row : classify(lines))
        joined += row + ' ';
    joined.pop_back();
    return joined;
}

// For a text the scanner accepts: each token it reads starts on a byte of
// its class, no byte is a fault, and what lies between the tokens is layout
// or comment.
void expect_agreement(const std::string& text, const std::string& what) {
    TokenList tokens;
    Arena arena;
    EditMessages messages;
    ASSERT_TRUE(scan_text(text, tokens, arena, messages)) << what;
    std::string joined = classify_text(text);
    ASSERT_EQ(joined.size(), text.size());
    std::vector<bool> starts(text.size());
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        auto at = static_cast<std::size_t>(tokens[i].position.value);
        starts[at] = true;
        EXPECT_EQ(joined[at], expected_letter(tokens[i], i ? &tokens[i - 1] : nullptr)) << what << " at " << at;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        EXPECT_NE(joined[i], 'X') << what << " at " << i;
        if (joined[i] == ' ' || joined[i] == '/') {
            EXPECT_FALSE(starts[i]) << what << " at " << i;
        }
    }
}

TEST(LineClasses, AgreesWithTheScannerOnTheExamples) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(VORKEL_SOURCE_DIR "/examples")) {
        std::string ext = entry.path().extension().string();
        if (ext != ".SAY" && ext != ".ASK")
            continue;
        ++files;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        expect_agreement(buffer.str(), entry.path().string());
    }
    EXPECT_GT(files, 5);
}

// Texts made of pieces that open and close literals and comments, over line
// breaks: whenever the scanner accepts one, the lines agree with it; the
// others are classified without harm.
TEST(LineClasses, AgreesWithTheScannerOnMixedTexts) {
    const char* pieces[] = {"/*", "*/", "\"", "\\", "'", "^", "\n", " ", "\t", "a", "X", "7", "255", "300",
                            "$map", "$", "!", "@", "(", ",", "%", "\\n", "_", "#", "\r"};
    std::mt19937 random(15);
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        int length = static_cast<int>(random() % 12);
        for (int i = 0; i < length; ++i)
            text += pieces[random() % std::size(pieces)];
        TokenList tokens;
        Arena arena;
        EditMessages messages;
        if (scan_text(text, tokens, arena, messages)) {
            ++accepted;
            expect_agreement(text, "\"" + text + "\"");
            if (::testing::Test::HasFailure())
                return;
        } else {
            EXPECT_EQ(classify_text(text).size(), text.size());
        }
    }
    EXPECT_GT(accepted, 1000);
}

// A long nesting carries its depth from line to line.
TEST(LineClasses, DeepNestingOverManyLines) {
    std::vector<std::string> lines(1000, "/*");
    lines.insert(lines.end(), 999, "*/");
    lines.push_back("*/ X");
    std::vector<std::string> out = classify(lines);
    EXPECT_EQ(out[1500], "//");
    EXPECT_EQ(out.back(), "// v");
    std::vector<std::string> short_by_one(lines.begin(), lines.end() - 1);
    short_by_one.push_back("X");
    EXPECT_EQ(classify(short_by_one).back(), "/");
}

}  // namespace
