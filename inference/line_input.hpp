#pragma once
// The line input of the `get` goal on an interactive console: keys are read
// one at a time and echoed; backspace removes the last character, Enter or
// any extended key ends the line (a line break is written). The line holds
// at most max_line_keys characters, as the workbench's line input field
// does; keys typed beyond are not taken.

#include <cstddef>
#include <optional>
#include <string>

#include "frontend/console.hpp"

namespace inference {

constexpr std::size_t max_line_keys = 255;

std::optional<std::string> read_line_by_keys(frontend::Console& console);

}  // namespace inference
