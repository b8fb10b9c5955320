/*
 * Translates between the written forms of keywords and punctuation and their enum values, in both
 * directions, and gives the keyword for each opcode. Two constant tables hold the pairs: going
 * from text or character to enum searches a table row by row, going back indexes it by the enum's
 * number. That indexing relies on the row order, which is checked at compile time. Entries with no
 * written form give nullopt one way and are never found the other.
 */
#include <array>

#include "frontend/token.hpp"

namespace frontend {

namespace {

struct KeywordRow {
    Keyword keyword;
    std::string_view text;  // empty: no written form
};

// In the order of the Keyword enum; cut_ and rule_end_ cannot be written.
constexpr std::array<KeywordRow, keyword_count> keyword_table{{
    {Keyword::add_, "add"},
    {Keyword::asciicode_, "asciicode"},
    {Keyword::cut_, ""},
    {Keyword::div_, "div"},
    {Keyword::get_, "get"},
    {Keyword::if_, "if"},
    {Keyword::key_, "key"},
    {Keyword::lt_, "lt"},
    {Keyword::make_, "make"},
    {Keyword::map_, "map"},
    {Keyword::mul_, "mul"},
    {Keyword::name_, "name"},
    {Keyword::neg_, "neg"},
    {Keyword::nil_, "nil"},
    {Keyword::nl_, "nl"},
    {Keyword::no_pause_, "no_pause"},
    {Keyword::no_trace_, "no_trace"},
    {Keyword::no_warn_singleton_variables_, "no_warn_singleton_variables"},
    {Keyword::no_warn_dummyvars_, "no_warn_dummyvars"},
    {Keyword::non_, "non"},
    {Keyword::number_, "number"},
    {Keyword::para_, "para"},
    {Keyword::para_end_, "end_para"},
    {Keyword::pause_, "pause"},
    {Keyword::put_, "put"},
    {Keyword::put_indexed_, "put_indexed"},
    {Keyword::quote_, "quote"},
    {Keyword::repeat_, "repeat"},
    {Keyword::rule_, "rule"},
    {Keyword::rule_end_, ""},
    {Keyword::scancode_, "scancode"},
    {Keyword::sub_, "sub"},
    {Keyword::term_, "term"},
    {Keyword::topic_, "topic"},
    {Keyword::trace_, "trace"},
    {Keyword::until_, "until"},
    {Keyword::var_, "var"},
    {Keyword::warn_singleton_variables_, "warn_singleton_variables"},
    {Keyword::warn_dummyvars_, "warn_dummyvars"},
    {Keyword::yes_, "yes"},
    {Keyword::zap_, "zap"},
}};

struct PunctRow {
    Punct punct;
    char c;  // 0: no character
};

// In the order of the Punct enum; dummyvar_ has no character.
constexpr std::array<PunctRow, punct_count> punct_table{{
    {Punct::asterisk_, '*'},
    {Punct::at_, '@'},
    {Punct::bang_, '!'},
    {Punct::colon_, ':'},
    {Punct::comma_, ','},
    {Punct::dummyvar_, 0},
    {Punct::equals_, '='},
    {Punct::fence_, '|'},
    {Punct::hyphen_, '-'},
    {Punct::lbrace_, '{'},
    {Punct::lbracket_, '['},
    {Punct::lparen_, '('},
    {Punct::period_, '.'},
    {Punct::rbrace_, '}'},
    {Punct::rbracket_, ']'},
    {Punct::rcaret_, '>'},
    {Punct::rparen_, ')'},
    {Punct::semicolon_, ';'},
}};

// A row left out shifts the later ones, and one missing at the end is zero-filled to enum number
// 0, so either way some row stops matching its index and the build fails. For example, dropping
// "div" puts get_ at index 3 while its number is 4.
constexpr bool tables_in_enum_order() {
    for (int i = 0; i < keyword_count; ++i)
        if (static_cast<int>(keyword_table[i].keyword) != i)
            return false;
    for (int i = 0; i < punct_count; ++i)
        if (static_cast<int>(punct_table[i].punct) != i)
            return false;
    return true;
}
static_assert(tables_in_enum_order());

// Folding of the 8-bit code page; the written forms are plain ASCII, so a
// character outside A..Z either folds to itself or cannot match anyway.
char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only `text` is folded, so the forms in the table must be lower case: "End_Para" equals
// "end_para", but a form holding a capital could never match.
bool equal_folded(std::string_view text, std::string_view form) {
    if (text.size() != form.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (fold(text[i]) != form[i])
            return false;
    return true;
}

}  // namespace

std::optional<Keyword> keyword_from_text(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    for (const KeywordRow& row : keyword_table)
        if (!row.text.empty() && equal_folded(text, row.text))
            return row.keyword;
    return std::nullopt;
}

std::optional<std::string_view> keyword_text(Keyword keyword) {
    // There is no range check here: the keyword must be one that has a row. The view returned
    // points to a string literal, so it stays valid for the whole run.
    std::string_view text = keyword_table[static_cast<int>(keyword)].text;
    if (text.empty())
        return std::nullopt;
    return text;
}

std::optional<Punct> punct_from_char(char c) {
    // Without this check a NUL byte would match the row of dummyvar_, whose character is 0.
    if (c == 0)
        return std::nullopt;
    for (const PunctRow& row : punct_table)
        if (row.c == c)
            return row.punct;
    return std::nullopt;
}

std::optional<char> punct_char(Punct punct) {
    char c = punct_table[static_cast<int>(punct)].c;
    if (c == 0)
        return std::nullopt;
    return c;
}

Keyword opcode_keyword(Opcode op) {
    switch (op) {
    case Opcode::add: return Keyword::add_;
    case Opcode::sub: return Keyword::sub_;
    case Opcode::mul: return Keyword::mul_;
    case Opcode::div: return Keyword::div_;
    case Opcode::lt: return Keyword::lt_;
    case Opcode::neg: return Keyword::neg_;
    case Opcode::key: return Keyword::key_;
    }
    // Reached only by a value that is none of the cases above; it gives add_ rather than running
    // off the end.
    return Keyword::add_;
}

}  // namespace frontend
