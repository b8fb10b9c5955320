#pragma once
// The Events window as a test reads it off a screen: the six rows inside its
// frame (screen rows 17 to 22, columns 1 to 38).

#include <string>
#include <vector>

#include "platform/screen.hpp"

namespace test_support {

// The lines as they are now, trailing blanks cut; the empty lines after the
// last event (where the next one goes) are left out.
inline std::vector<std::string> events_lines(const platform::Screen& screen) {
    std::vector<std::string> lines;
    for (int r = 17; r < 23; ++r) {
        std::string row = screen.row_bytes(r).substr(1, 38);
        row.erase(row.find_last_not_of(' ') + 1);
        lines.push_back(row);
    }
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

}  // namespace test_support
