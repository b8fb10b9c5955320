/*
 * Breaks texts at blanks and shortens paths at the front, counting one column per byte. fit_path
 * and fit_line work out the room that the fixed text leaves and hand the path to shorten_path.
 */
#include "platform/text_fit.hpp"

#include <algorithm>

namespace platform {

std::vector<std::string> wrap_words(std::string_view text, int width) {
    // A width of at least 1 is needed for the cutting loop below to make progress.
    std::size_t w = static_cast<std::size_t>(std::max(width, 1));
    std::vector<std::string> lines;
    std::string line;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = text.find(' ', i);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view word = text.substr(i, end - i);
        // After the last word this is one past the size, which ends the loop.
        i = end + 1;
        if (word.empty())
            continue;
        // The extra 1 is the joining blank: "hello" and "world" need 11 bytes, so at width 10 they
        // go on two lines.
        if (!line.empty() && line.size() + 1 + word.size() <= w) {
            line += ' ';
            line += word;
            continue;
        }
        if (!line.empty())
            lines.push_back(line);
        line.clear();
        // Whole pieces become lines and the rest starts the next one, which later words may join:
        // at width 4 "abcdefghij" gives "abcd", "efgh" and an open line "ij".
        while (word.size() > w) {
            lines.emplace_back(word.substr(0, w));
            word.remove_prefix(w);
        }
        line = std::string(word);
    }
    // An empty or all-blank text gives one empty line.
    if (!line.empty() || lines.empty())
        lines.push_back(line);
    return lines;
}

std::string shorten_path(std::string_view path, int width) {
    std::size_t w = static_cast<std::size_t>(std::max(width, 0));
    if (path.size() <= w)
        return std::string(path);
    // No room for the dots and a character, so only the end of the path is kept.
    if (w <= elision.size())
        return std::string(path.substr(path.size() - w));
    std::string_view tail = path.substr(path.size() - (w - elision.size()));
    std::size_t slash = tail.find('/');
    // A slash that ends the tail is passed over, as cutting there would lose the name. For
    // "/home/user/build/CONFIG.VRK" at width 18 the tail is "uild/CONFIG.VRK", and the result
    // ".../CONFIG.VRK".
    if (slash != std::string_view::npos && slash + 1 < tail.size())
        tail = tail.substr(slash);  // keep whole names: ".../build/CONFIG.VRK"
    return std::string(elision) + std::string(tail);
}

std::string fit_path(std::string_view head, std::string_view path, int width) {
    // The path gets at least four columns, so a long head can make the result wider than `width`.
    int room = width - static_cast<int>(head.size());
    return std::string(head) + shorten_path(path, std::max(room, static_cast<int>(elision.size()) + 1));
}

}  // namespace platform

namespace platform {

std::string fit_line(std::string_view line, int width) {
    if (static_cast<int>(line.size()) <= width)
        return std::string(line);
    std::size_t start = std::string_view::npos;
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == '/' && (i == 0 || line[i - 1] == ' ') && line.find('/', i + 1) != std::string_view::npos) {
            start = i;
            break;
        }
    if (start == std::string_view::npos)
        return std::string(line);
    // The path ends at the first ": " or blank after its last directory.
    std::size_t last_slash = line.rfind('/');
    std::size_t end = line.find_first_of(" :", last_slash);
    if (end == std::string_view::npos)
        end = line.size();
    std::string_view head = line.substr(0, start);
    std::string_view path = line.substr(start, end - start);
    std::string_view tail = line.substr(end);
    int room = width - static_cast<int>(head.size() + tail.size());
    // With four columns or fewer for the path, shortening would leave almost nothing of it.
    if (room <= static_cast<int>(elision.size()) + 1)
        return std::string(line);
    return std::string(head) + shorten_path(path, room) + std::string(tail);
}

}  // namespace platform
