#pragma once
// The character classes and the two layout-and-literal rules that both the
// scanner (frontend/scanner.cpp) and the line classifier of the editor's
// colours (frontend/line_classes.cpp) follow, so the two cannot disagree.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace frontend::scan_rules {

enum CharClass : std::uint8_t {
    class_upper = 1,
    class_lower = 2,
    class_digit = 4,
    class_underscore = 8,
    class_blank = 16,
    class_ident = class_upper | class_lower | class_digit | class_underscore,
};

// ASCII only: codes of 128 and above belong to no class; CR is not a blank.
constexpr std::array<std::uint8_t, 256> make_classes() {
    std::array<std::uint8_t, 256> classes{};
    for (int c = 'A'; c <= 'Z'; ++c)
        classes[c] = class_upper;
    for (int c = 'a'; c <= 'z'; ++c)
        classes[c] = class_lower;
    for (int c = '0'; c <= '9'; ++c)
        classes[c] = class_digit;
    classes['_'] = class_underscore;
    classes[' '] = class_blank;
    classes['\t'] = class_blank;
    classes['\n'] = class_blank;
    return classes;
}
inline constexpr std::array<std::uint8_t, 256> char_classes = make_classes();

inline bool has_class(char c, std::uint8_t mask) {
    return (char_classes[static_cast<unsigned char>(c)] & mask) != 0;
}

// The letters a backslash may escape in a string.
inline bool string_escape(char c) { return c == '\\' || c == '"' || c == 't' || c == 'n' || c == 'r'; }

// Walks a comment body from `from`, where `depth` comments opened inside the
// outermost one are still open: "/*" raises it, "*/" closes the innermost
// or, at depth 0, the comment. Returns the offset just past the closing
// "*/", or npos when the text ends first (then `depth` is the depth
// reached).
inline std::size_t comment_close(std::string_view text, std::size_t from, std::size_t& depth) {
    std::size_t i = from;
    const std::size_t n = text.size();
    while (i + 1 < n) {
        char c = text[i];
        if (c == '/' && text[i + 1] == '*') {
            ++depth;
            i += 2;
        } else if (c == '*' && text[i + 1] == '/') {
            if (depth == 0)
                return i + 2;
            --depth;
            i += 2;
        } else {
            ++i;
        }
    }
    return std::string_view::npos;
}

}  // namespace frontend::scan_rules
