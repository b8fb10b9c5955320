#pragma once
// The few terminfo look-ups the curses backend needs, kept in their own file
// because <term.h> defines a macro for every capability name (columns,
// cursor_visible, ...), which would clash with ordinary names elsewhere.

#include <optional>
#include <string>

namespace platform {

// The string capability, or nullopt when the terminal has none.
std::optional<std::string> terminfo_string(const char* name);
// Sends bytes to the terminal at once (standard output flushed first).
void terminfo_put(const std::string& bytes);

}  // namespace platform
