#include "frontend/line_classes.hpp"

#include <algorithm>

#include "frontend/edit_messages.hpp"
#include "frontend/scan_rules.hpp"
#include "frontend/scanner.hpp"

namespace frontend {

namespace {

using scan_rules::class_blank;
using scan_rules::class_digit;
using scan_rules::class_ident;
using scan_rules::has_class;

constexpr std::size_t npos = std::string_view::npos;

// What runs on past a line break.
enum class Open : std::uint8_t {
    none,
    comment,     // inside a comment; the depth is kept as well
    string,      // inside a string
    char_close,  // "'" ended a line: the line break is the character, "'" must follow
    char_code,   // "'\" and blanks: a code and "'" must follow
    scan_code,   // "^" and blanks: a code and "^" must follow
};

// A "!" or "@" whose name has not come yet.
enum class Marker : std::uint8_t { none, logo, topic };

struct State {
    Open open = Open::none;
    Marker marker = Marker::none;
    std::size_t depth = 0;  // open comments inside the outermost one

    static State unpack(LineScanState s) {
        return State{static_cast<Open>(s & 0xf), static_cast<Marker>((s >> 4) & 0x3),
                     static_cast<std::size_t>(s >> 32)};
    }
    LineScanState pack() const {
        return static_cast<LineScanState>(open) | static_cast<LineScanState>(marker) << 4 |
               static_cast<LineScanState>(std::min<std::size_t>(depth, 0xffffffffu)) << 32;
    }
};

class LineClassifier {
public:
    LineClassifier(std::string_view line, std::span<TokenClass> classes) : m_line(line), m_classes(classes) {}

    LineScanState run(State state);

private:
    void mark(std::size_t from, std::size_t to, TokenClass cls) {
        std::fill(m_classes.begin() + static_cast<std::ptrdiff_t>(from),
                  m_classes.begin() + static_cast<std::ptrdiff_t>(std::min(to, m_line.size())), cls);
    }
    bool blanks_to_end(std::size_t from) const {
        for (std::size_t i = from; i < m_line.size(); ++i)
            if (!has_class(m_line[i], class_blank))
                return false;
        return true;
    }
    std::size_t finish_comment(std::size_t from, State& state);
    std::size_t finish_string(std::size_t from);
    std::size_t finish_code(std::size_t from, char close);
    void mark_layout(std::size_t from, std::size_t to);
    TokenClass token_class(const Token& token, Marker& marker) const;
    LineScanState read_tokens(std::size_t from, State state);

    std::string_view m_line;
    std::span<TokenClass> m_classes;
};

// The rest of a comment from `from`: the offset past its close, or npos when
// it goes on past the line.
std::size_t LineClassifier::finish_comment(std::size_t from, State& state) {
    std::size_t end = scan_rules::comment_close(m_line, from, state.depth);
    mark(from, end, TokenClass::comment);
    return end;
}

// The rest of a string from `from`: the offset past its closing quote, or
// npos when it goes on past the line. An escape the scanner does not know
// is marked as a fault and the string read on.
std::size_t LineClassifier::finish_string(std::size_t from) {
    std::size_t i = from;
    while (i < m_line.size()) {
        char c = m_line[i];
        if (c == '"') {
            mark(from, i + 1, TokenClass::string);
            return i + 1;
        }
        if (c == '\\') {
            bool known = i + 1 < m_line.size() && scan_rules::string_escape(m_line[i + 1]);
            mark(from, i, TokenClass::string);
            mark(i, i + 2, known ? TokenClass::string : TokenClass::fault);
            i += 2;
            from = std::min(i, m_line.size());
        } else {
            ++i;
        }
    }
    mark(from, m_line.size(), TokenClass::string);
    return npos;
}

// A literal whose code comes on this line, after the blanks: the code and
// `close` are a character literal; anything else is a fault. The offset to
// read on from, or npos when the line holds only blanks.
std::size_t LineClassifier::finish_code(std::size_t from, char close) {
    std::size_t i = from;
    while (i < m_line.size() && has_class(m_line[i], class_blank))
        ++i;
    if (i == m_line.size()) {
        mark(from, i, TokenClass::character);
        return npos;
    }
    std::size_t digits = i;
    unsigned value = 0;
    while (i < m_line.size() && has_class(m_line[i], class_digit)) {
        value = std::min(value * 10 + static_cast<unsigned>(m_line[i] - '0'), 1000u);
        ++i;
    }
    if (i > digits && value <= 255 && i < m_line.size() && m_line[i] == close) {
        mark(from, i + 1, TokenClass::character);
        return i + 1;
    }
    std::size_t end = std::max(i, digits + 1);
    mark(digits, end, TokenClass::fault);
    return end;
}

// Blanks and (closed) comments between two tokens.
void LineClassifier::mark_layout(std::size_t from, std::size_t to) {
    std::size_t i = from;
    while (i < to) {
        if (m_line[i] == '/' && i + 1 < to && m_line[i + 1] == '*') {
            std::size_t depth = 0;
            std::size_t end = scan_rules::comment_close(m_line.substr(0, to), i + 2, depth);
            end = end == npos ? to : end;
            mark(i, end, TokenClass::comment);
            i = end;
        } else {
            ++i;
        }
    }
}

TokenClass LineClassifier::token_class(const Token& token, Marker& marker) const {
    Marker before = marker;
    marker = Marker::none;
    switch (token.kind) {
    case TokenKind::var:
    case TokenKind::dummyvar: return TokenClass::variable;
    case TokenKind::fun:
        return before == Marker::logo ? TokenClass::logo : before == Marker::topic ? TokenClass::topic : TokenClass::name;
    case TokenKind::num: return TokenClass::number;
    case TokenKind::str: return TokenClass::string;
    case TokenKind::ch1:
    case TokenKind::ch2: return TokenClass::character;
    case TokenKind::keyword: return TokenClass::keyword;
    case TokenKind::punct:
        if (token.punct == Punct::bang_) {
            marker = Marker::logo;
            return TokenClass::logo;
        }
        if (token.punct == Punct::at_) {
            marker = Marker::topic;
            return TokenClass::topic;
        }
        return TokenClass::punct;
    }
    return TokenClass::punct;
}

// The tokens from `from` to the end of the line, read by the scanner; where
// it stops at a fault, the fault is marked (or found to run on past the
// line) and a fresh scanner reads on after it.
LineScanState LineClassifier::read_tokens(std::size_t from, State state) {
    const std::size_t n = m_line.size();
    while (from < n) {
        EditMessages messages;
        std::string_view rest = m_line.substr(from);
        Scanner scanner(rest, nullptr, messages, nullptr);
        Token token;
        std::size_t done = 0;  // in `rest`: the end of the last token
        Scanner::Step step;
        while ((step = scanner.next(token)) == Scanner::Step::token) {
            auto begin = static_cast<std::size_t>(token.position.value);
            mark_layout(from + done, from + begin);
            done = scanner.offset();
            mark(from + begin, from + done, token_class(token, state.marker));
        }
        std::size_t at = from + scanner.offset();
        mark_layout(from + done, at);
        if (step == Scanner::Step::end)
            break;
        // The fault at `at`: a comment or a literal that runs on past the
        // line, or no token at all.
        char c = m_line[at];
        if (c == '/' && at + 1 < n && m_line[at + 1] == '*') {
            mark(at, at + 2, TokenClass::comment);
            state.depth = 0;
            finish_comment(at + 2, state);
            state.open = Open::comment;
            return state.pack();
        }
        state.marker = Marker::none;
        if (c == '"') {
            mark(at, at + 1, TokenClass::string);
            from = finish_string(at + 1);
            if (from == npos) {
                state.open = Open::string;
                return state.pack();
            }
            continue;
        }
        if (c == '\'' && at + 1 == n) {
            mark(at, n, TokenClass::character);
            state.open = Open::char_close;
            return state.pack();
        }
        if (c == '\'' && m_line[at + 1] == '\\' && blanks_to_end(at + 2)) {
            mark(at, n, TokenClass::character);
            state.open = Open::char_code;
            return state.pack();
        }
        if (c == '^' && blanks_to_end(at + 1)) {
            mark(at, n, TokenClass::character);
            state.open = Open::scan_code;
            return state.pack();
        }
        from = at + 1;
        if (c == '$')
            while (from < n && has_class(m_line[from], class_ident))
                ++from;
        mark(at, from, TokenClass::fault);
    }
    state.open = Open::none;
    return state.pack();
}

LineScanState LineClassifier::run(State state) {
    mark(0, m_line.size(), TokenClass::layout);
    std::size_t from = 0;
    switch (state.open) {
    case Open::none: break;
    case Open::comment: from = finish_comment(0, state); break;
    case Open::string: from = finish_string(0); break;
    case Open::char_close:
        if (!m_line.empty() && m_line[0] == '\'') {
            mark(0, 1, TokenClass::character);
            from = 1;
        }
        break;
    case Open::char_code: from = finish_code(0, '\''); break;
    case Open::scan_code: from = finish_code(0, '^'); break;
    }
    if (from == npos)
        return state.pack();  // still open
    state.open = Open::none;
    state.depth = 0;
    return read_tokens(from, state);
}

}  // namespace

LineScanState classify_line(std::string_view line, LineScanState state, std::span<TokenClass> classes) {
    return LineClassifier(line, classes.first(line.size())).run(State::unpack(state));
}

}  // namespace frontend
