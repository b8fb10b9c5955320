#pragma once
// The line input of the `get` goal on an interactive console: keys are read
// one at a time and echoed; backspace removes the last character, Enter or
// any extended key ends the line (a line break is written).

#include <optional>
#include <string>

#include "frontend/console.hpp"

namespace inference {

std::optional<std::string> read_line_by_keys(frontend::Console& console);

}  // namespace inference
