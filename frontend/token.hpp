#pragma once
// Tokens of the language and the fixed vocabulary: keywords and punctuation,
// each enum in its fixed order, with the tables that map them to their written
// forms (frontend/vocabulary.cpp).

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "frontend/model.hpp"

namespace frontend {

enum class Keyword : std::uint8_t {
    add_, asciicode_, cut_, div_, get_, if_, key_, lt_, make_, map_, mul_, name_, neg_, nil_,
    nl_, no_pause_, no_trace_, no_warn_singleton_variables_, no_warn_dummyvars_, non_, number_,
    para_, para_end_, pause_, put_, put_indexed_, quote_, repeat_, rule_, rule_end_, scancode_,
    sub_, term_, topic_, trace_, until_, var_, warn_singleton_variables_, warn_dummyvars_, yes_,
    zap_,
};
inline constexpr int keyword_count = 41;

enum class Punct : std::uint8_t {
    asterisk_, at_, bang_, colon_, comma_, dummyvar_, equals_, fence_, hyphen_, lbrace_,
    lbracket_, lparen_, period_, rbrace_, rbracket_, rcaret_, rparen_, semicolon_,
};
inline constexpr int punct_count = 18;

enum class TokenKind : std::uint8_t {
    var,       // text: the variable's name
    dummyvar,  // #
    fun,       // text: a name
    num,       // text: digits, most significant first, leading zeros removed
    str,       // text: the contents, escapes resolved
    ch1,       // code: 'a'
    ch2,       // code: ^59^
    keyword,   // keyword: which one ($if, $rule, ...)
    punct,     // punct: which mark
};

struct Token {
    TokenKind kind = TokenKind::punct;
    std::uint8_t code = 0;
    Keyword keyword = Keyword::add_;
    Punct punct = Punct::period_;
    Offset position;        // offset of the token's first character
    std::string_view text;  // points into the scanned text or into the scan's arena
};

using TokenList = std::vector<Token>;

// Keyword from written form, compared with both folded to lower case.
std::optional<Keyword> keyword_from_text(std::string_view text);
// Written form (without "$"); fails for cut_ and rule_end_.
std::optional<std::string_view> keyword_text(Keyword keyword);
std::optional<Punct> punct_from_char(char c);
std::optional<char> punct_char(Punct punct);  // fails for dummyvar_
Keyword opcode_keyword(Opcode op);

}  // namespace frontend
