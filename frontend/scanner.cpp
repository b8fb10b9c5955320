#include "frontend/scanner.hpp"

#include <array>
#include <cstdint>
#include <limits>
#include <new>

#include "base/error.hpp"
#include "frontend/scan_rules.hpp"

namespace frontend {

namespace {

using scan_rules::class_blank;
using scan_rules::class_digit;
using scan_rules::class_ident;
using scan_rules::class_lower;
using scan_rules::class_upper;
using scan_rules::has_class;

char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Character to punctuation, built once from the vocabulary table.
struct PunctLookup {
    std::array<std::int8_t, 256> punct{};  // -1: not punctuation
    PunctLookup() {
        for (int c = 0; c < 256; ++c) {
            auto p = punct_from_char(static_cast<char>(c));
            punct[c] = p ? static_cast<std::int8_t>(*p) : std::int8_t{-1};
        }
    }
};

constexpr std::string_view unacceptable_input = "Unacceptable input.";
constexpr std::string_view not_a_keyword = "Not a <keyword>.";
constexpr std::size_t poll_interval = 4096;

}  // namespace

Scanner::Scanner(std::string_view text, Arena* arena, EditMessages& messages,
                 const std::atomic<bool>* user_break)
    : m_text(text), m_arena(arena), m_messages(messages), m_user_break(user_break), m_next_poll(poll_interval) {
    if (m_text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        base::raise(base::error_integer_overflow);
}

// scan -> { layout token } layout, one token per call.
Scanner::Step Scanner::next(Token& token) {
    skip_layout();
    if (at_end(m_pos))
        return Step::end;
    if (m_pos >= m_next_poll)
        poll_user_break();
    m_token = &token;
    return read_token() ? Step::token : Step::fault;
}

void Scanner::poll_user_break() {
    m_next_poll = m_pos + poll_interval;
    if (m_user_break && m_user_break->load(std::memory_order_relaxed))
        base::raise(base::error_user_break);
}

bool Scanner::fail(std::string_view message) {
    m_messages.set(message, Offset{static_cast<std::int32_t>(m_pos)});
    return false;
}

std::size_t Scanner::ident_run_end(std::size_t from) const {
    while (from < m_text.size() && has_class(m_text[from], class_ident))
        ++from;
    return from;
}

void Scanner::push(TokenKind kind, std::size_t length, std::string_view text, std::uint8_t code,
                   Keyword keyword, Punct punct) {
    *m_token = Token{kind, code, keyword, punct, Offset{static_cast<std::int32_t>(m_pos)}, text};
    m_pos += length;
}

// Skips blanks and comments. A comment whose "/*" has no matching "*/" is not
// layout: its "/" is left for the token rules, which reject it.
void Scanner::skip_layout() {
    for (;;) {
        while (!at_end(m_pos) && has_class(m_text[m_pos], class_blank))
            ++m_pos;
        if (at(m_pos) != '/' || at(m_pos + 1) != '*')
            return;
        std::size_t end = comment_end(m_pos);
        if (end == 0)
            return;
        m_pos = end;
    }
}

// The offset just past the "*/" that closes the comment opened at `open`;
// inner "/*" and "*/" nest. 0 when the text ends first.
std::size_t Scanner::comment_end(std::size_t open) const {
    std::size_t depth = 0;
    std::size_t end = scan_rules::comment_close(m_text, open + 2, depth);
    return end == std::string_view::npos ? 0 : end;
}

// token -> keyword | punct | var | '#' | name | number | string | char | scancode
bool Scanner::read_token() {
    static const PunctLookup punct_lookup;
    char c = m_text[m_pos];
    if (c == '$')
        return read_keyword();
    if (std::int8_t p = punct_lookup.punct[static_cast<unsigned char>(c)]; p >= 0) {
        push(TokenKind::punct, 1, {}, 0, Keyword::add_, static_cast<Punct>(p));
        return true;
    }
    if (has_class(c, class_upper)) {
        read_identifier(TokenKind::var, 1, ident_run_end(m_pos + 1));
        return true;
    }
    if (c == '_' && has_class(at(m_pos + 1), class_ident)) {
        read_identifier(TokenKind::var, 0, ident_run_end(m_pos + 1));
        return true;
    }
    if (c == '#') {
        push(TokenKind::dummyvar, 1);
        return true;
    }
    if (has_class(c, class_lower)) {
        read_identifier(TokenKind::fun, 1, ident_run_end(m_pos + 1));
        return true;
    }
    if (has_class(c, class_digit)) {
        read_number();
        return true;
    }
    if (c == '"' && read_string())
        return true;
    if (c == '\'' && read_character())
        return true;
    if (c == '^' && read_scancode())
        return true;
    return fail(unacceptable_input);
}

// keyword -> '$' identchar { identchar }, matched against the written forms
// folded to lower case.
bool Scanner::read_keyword() {
    if (!has_class(at(m_pos + 1), class_ident))
        return fail(not_a_keyword);
    std::size_t end = ident_run_end(m_pos + 1);
    auto keyword = keyword_from_text(m_text.substr(m_pos + 1, end - m_pos - 1));
    if (!keyword)
        return fail(not_a_keyword);
    push(TokenKind::keyword, end - m_pos, {}, 0, *keyword);
    return true;
}

// The identifier from m_pos to `end`, its first `keep` characters as written
// and the rest folded to lower case. Already folded names point into the
// text; the others are folded into the arena.
void Scanner::read_identifier(TokenKind kind, std::size_t keep, std::size_t end) {
    std::size_t length = end - m_pos;
    const char* in = m_text.data() + m_pos;
    std::size_t first_upper = keep;
    while (first_upper < length && !has_class(in[first_upper], class_upper))
        ++first_upper;
    if (first_upper == length || !m_arena) {
        push(kind, length, std::string_view(in, length));
        return;
    }
    char* out = static_cast<char*>(m_arena->allocate(length, 1));
    for (std::size_t i = 0; i < length; ++i)
        out[i] = i < keep ? in[i] : fold(in[i]);
    push(kind, length, std::string_view(out, length));
}

// number -> digit { digit }; leading zeros dropped, one digit kept.
void Scanner::read_number() {
    std::size_t end = m_pos + 1;
    while (end < m_text.size() && has_class(m_text[end], class_digit))
        ++end;
    std::size_t first = m_pos;
    while (first + 1 < end && m_text[first] == '0')
        ++first;
    push(TokenKind::num, end - m_pos, m_text.substr(first, end - first));
}

// string -> '"' { char | '\' ( '\' | '"' | 't' | 'n' | 'r' ) } '"'
// Fails without a message when an escape is unknown or the text ends first.
bool Scanner::read_string() {
    std::size_t i = m_pos + 1;
    std::size_t escapes = 0;
    for (;;) {
        if (at_end(i))
            return false;
        char c = m_text[i];
        if (c == '"')
            break;
        if (c == '\\') {
            char e = at(i + 1);
            if (at_end(i + 1) || !scan_rules::string_escape(e))
                return false;
            ++escapes;
            i += 2;
        } else {
            ++i;
        }
    }
    std::size_t close = i;
    std::size_t length = close - m_pos - 1 - escapes;
    std::string_view contents;
    if (escapes == 0 || !m_arena) {
        contents = m_text.substr(m_pos + 1, length);
    } else {
        char* out = static_cast<char*>(m_arena->allocate(length, 1));
        std::size_t o = 0;
        for (std::size_t j = m_pos + 1; j < close; ++j) {
            char c = m_text[j];
            if (c == '\\') {
                char e = m_text[++j];
                c = e == 't' ? '\t' : e == 'n' ? '\n' : e == 'r' ? '\r' : e;
            }
            out[o++] = c;
        }
        contents = std::string_view(out, length);
    }
    push(TokenKind::str, close + 1 - m_pos, contents);
    return true;
}

// After optional blanks, a decimal integer from 0 to 255 starting at `i`;
// leaves `i` after its last digit.
std::optional<std::uint8_t> Scanner::read_code(std::size_t& i) const {
    while (!at_end(i) && has_class(m_text[i], class_blank))
        ++i;
    if (!has_class(at(i), class_digit))
        return std::nullopt;
    unsigned value = 0;
    while (!at_end(i) && has_class(m_text[i], class_digit)) {
        if (value <= 255)
            value = value * 10 + static_cast<unsigned>(m_text[i] - '0');
        ++i;
    }
    if (value > 255)
        return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

// char -> '\'' '\' blanks code '\'' | '\'' any '\''
bool Scanner::read_character() {
    if (at_end(m_pos + 1))
        return false;
    if (m_text[m_pos + 1] == '\\') {
        std::size_t i = m_pos + 2;
        auto code = read_code(i);
        if (!code || at_end(i) || m_text[i] != '\'')
            return false;
        push(TokenKind::ch1, i + 1 - m_pos, {}, *code);
        return true;
    }
    if (at_end(m_pos + 2) || m_text[m_pos + 2] != '\'')
        return false;
    push(TokenKind::ch1, 3, {}, static_cast<std::uint8_t>(m_text[m_pos + 1]));
    return true;
}

// scancode -> '^' blanks code '^'
bool Scanner::read_scancode() {
    std::size_t i = m_pos + 1;
    auto code = read_code(i);
    if (!code || at_end(i) || m_text[i] != '^')
        return false;
    push(TokenKind::ch2, i + 1 - m_pos, {}, *code);
    return true;
}

bool scan_text(std::string_view text, TokenList& tokens, Arena& arena, EditMessages& messages,
               const std::atomic<bool>* user_break) {
    Scanner scanner(text, &arena, messages, user_break);
    tokens.clear();
    // Room for the most tokens the text can hold (one per character), so the
    // list never moves while it fills; pages reserved but not used are never
    // touched. When that much address space is refused, a quarter of it.
    try {
        tokens.reserve(text.size() + 1);
    } catch (const std::bad_alloc&) {
        tokens.reserve(text.size() / 4 + 1);
    }
    Token token;
    for (;;) {
        switch (scanner.next(token)) {
        case Scanner::Step::token: tokens.push_back(token); break;
        case Scanner::Step::end: return true;
        case Scanner::Step::fault: return false;
        }
    }
}

std::size_t token_end(std::string_view text, std::size_t at) {
    if (at >= text.size())
        return at;
    EditMessages ignored;
    Scanner scanner(text.substr(at), nullptr, ignored, nullptr);
    Token token;
    if (scanner.next(token) != Scanner::Step::token || token.position.value != 0)
        return at;
    return at + scanner.offset();
}

bool scan_check(std::string_view text, EditMessages& messages, const std::atomic<bool>* user_break,
                Console* idle) {
    constexpr std::size_t idle_interval = 65536;  // characters between two runs of the idle hook
    Scanner scanner(text, nullptr, messages, user_break);
    std::size_t next_idle = idle ? idle_interval : std::numeric_limits<std::size_t>::max();
    Token token;
    for (;;) {
        switch (scanner.next(token)) {
        case Scanner::Step::token:
            if (scanner.offset() >= next_idle) [[unlikely]] {
                next_idle = scanner.offset() + idle_interval;
                idle->idle();
            }
            break;
        case Scanner::Step::end: return true;
        case Scanner::Step::fault: return false;
        }
    }
}

}  // namespace frontend
