#include "platform/terminfo.hpp"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace platform {

std::optional<std::string> terminfo_string(const char* name) {
    char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<char*>(-1))
        return std::nullopt;
    return std::string(value);
}

// Written at once, past curses' output buffer: putp's bytes waited there
// and did not reach the terminal (the terminal's paste mode stayed off).
void terminfo_put(const std::string& bytes) {
    std::fflush(stdout);
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(1, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace platform
