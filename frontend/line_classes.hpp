#pragma once
// The scanner one line at a time, for colouring a text in an editor: which
// kind of token each byte of a line belongs to, given the state the lines
// before it left. The tokens inside a line are read by the scanner itself
// (frontend/scanner.hpp); only what runs on past a line break is carried in
// the state: an open comment (with its nesting depth), an open string, a
// character or scan-code literal waiting for its code or closing mark, and
// a "!" or "@" still waiting for its name.
//
// Where the text is no token, the classifier marks the offending bytes as
// a fault and reads on, so one mistake does not discolour the rest. A comment
// or a string that is never closed stays a comment or a string to the end of
// the text, which is how an editor shows it.

#include <cstdint>
#include <span>
#include <string_view>

namespace frontend {

enum class TokenClass : std::uint8_t {
    layout,     // blanks
    name,       // a lower-case identifier
    keyword,    // $map, $rule ...
    logo,       // "!" and the name after it
    topic,      // "@" and the name after it
    variable,   // Who, _x, #
    number,     // 42
    string,     // "text"
    character,  // 'a', '\65', ^59^
    comment,    // /* ... */, nested
    punct,      // ( ) , . ; and the rest of the punctuation table
    fault,      // no token: what the scanner rejects
};
inline constexpr int token_class_count = 12;

// The state between lines; 0 at the start of a text. Opaque to callers
// beyond equality.
using LineScanState = std::uint64_t;
inline constexpr LineScanState line_scan_start = 0;

// Classifies the bytes of `line` (without its line break) into `classes`
// (at least line.size() entries) and returns the state after the line break
// that follows it.
LineScanState classify_line(std::string_view line, LineScanState state, std::span<TokenClass> classes);

}  // namespace frontend
