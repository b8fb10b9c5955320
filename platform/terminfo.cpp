#include "platform/terminfo.hpp"

#include <curses.h>
#include <term.h>

namespace platform {

std::optional<std::string> terminfo_string(const char* name) {
    char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<char*>(-1))
        return std::nullopt;
    return std::string(value);
}

void terminfo_put(const std::string& bytes) { putp(bytes.c_str()); }

}  // namespace platform
