#pragma once
// Line and column of a text offset, for reports outside the editor
// ("file:line:column: message").

#include <string>
#include <string_view>

#include "frontend/model.hpp"

namespace frontend {

struct LineColumn {
    int line = 1;    // 1-based; LF ends a line
    int column = 1;  // 1-based, in characters (bytes)
};

// An offset past the end of the text is taken as the end.
LineColumn line_column(std::string_view text, Offset offset);

// "PATH:LINE:COLUMN"
std::string located(std::string_view path, std::string_view text, Offset offset);

}  // namespace frontend
