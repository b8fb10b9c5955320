#pragma once
// The colour file "vrk.vga": the whole window table, one entry per line, as
//   window_attrs(Id,"Name",Number,ScreenAttr,FrameAttr)
// with no blanks. Inside the name a double quotation mark is written \", a
// backslash \\, a line feed \n and a carriage return \r.
//
// Reading tolerates blanks around the line and empty lines, which writing
// never produces; anything else that is not of that form is a syntax error.

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace shell {

constexpr std::string_view colour_file_name = "vrk.vga";

// One line of the file, the identifier still as text.
struct ColourLine {
    std::string id;
    std::string name;
    int number = 0;
    int screen_attr = 0;
    int frame_attr = 0;
    friend bool operator==(const ColourLine&, const ColourLine&) = default;
};

std::string quote_colour_name(std::string_view name);
// The line without its line break.
std::string format_colour_line(const ColourLine& line);

// nullopt for a line of bad form. Numbers are 16-bit signed integers.
std::optional<ColourLine> parse_colour_line(std::string_view line);

}  // namespace shell
