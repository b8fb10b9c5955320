#pragma once
// Fitting the program's own texts into a width: words wrapped onto lines, and
// long paths shortened at the front so that their end (the file's name) stays
// visible. Pure functions on byte strings; no screen here.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What stands for the part of a path that was left out.
constexpr std::string_view elision = "...";

// The text broken at blanks into lines of at most `width` bytes; a word
// longer than the width is cut into pieces. At least one line.
std::vector<std::string> wrap_words(std::string_view text, int width);

// The path itself when it fits in `width` bytes; otherwise "..." and as much
// of its end as fits, starting after a '/' where one lies in that end.
std::string shorten_path(std::string_view path, int width);

// `head` followed by the path shortened to the rest of the width: the head
// (a fixed text) stays whole; only the path gives way.
std::string fit_path(std::string_view head, std::string_view path, int width);

}  // namespace platform

namespace platform {

// A line of the program's own that is too wide: its first absolute path (a
// word starting with '/' that holds another '/') shortened at the front until
// the line fits, the text before and after it kept. A line that fits, or has
// no such path, comes back unchanged (the window cuts it).
std::string fit_line(std::string_view line, int width);

}  // namespace platform
