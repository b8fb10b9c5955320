/*
 * Turns a byte offset into a one-based line and column by counting line feeds from the start of
 * the text.
 */
#include "frontend/source_position.hpp"

#include <algorithm>

namespace frontend {

LineColumn line_column(std::string_view text, Offset offset) {
    std::size_t end = offset.value < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(offset.value), text.size());
    LineColumn at;
    std::size_t line_start = 0;
    // A line feed at the offset itself still belongs to its line: in "ab\ncd", offset 2 gives 1:3
    // and offset 3 gives 2:1.
    for (std::size_t i = text.find('\n'); i != std::string_view::npos && i < end; i = text.find('\n', i + 1)) {
        ++at.line;
        line_start = i + 1;
    }
    at.column = static_cast<int>(end - line_start) + 1;
    return at;
}

std::string located(std::string_view path, std::string_view text, Offset offset) {
    LineColumn at = line_column(text, offset);
    std::string out(path);
    out += ':';
    out += std::to_string(at.line);
    out += ':';
    out += std::to_string(at.column);
    return out;
}

}  // namespace frontend
