/*
 * Turns one window entry into a line of text and back. Reader holds the unread remainder of a
 * line, and its methods take one piece each off the front, so parse_colour_line calls them in the
 * order in which format_colour_line writes the fields. The first piece that does not fit ends the
 * parse with nullopt, and no half-filled entry gets out.
 */
#include "shell/colour_file.hpp"

#include <charconv>
#include <cstdint>
#include <limits>

namespace shell {

namespace {

constexpr std::string_view head = "window_attrs(";

// The text is only viewed, so it must outlive the Reader. A failed take, identifier or number
// leaves rest as it was, but a failed quoted may have used up part of it.
struct Reader {
    std::string_view rest;

    bool take(char c) {
        if (rest.empty() || rest.front() != c)
            return false;
        rest.remove_prefix(1);
        return true;
    }
    bool take(std::string_view word) {
        // substr cuts the count to what is left, so a text shorter than the word compares unequal
        // instead of being read past its end.
        if (rest.substr(0, word.size()) != word)
            return false;
        rest.remove_prefix(word.size());
        return true;
    }
    std::optional<std::string> identifier() {
        std::size_t n = 0;
        while (n < rest.size() && (rest[n] == '_' || (rest[n] >= 'a' && rest[n] <= 'z') ||
                                   (rest[n] >= 'A' && rest[n] <= 'Z') || (rest[n] >= '0' && rest[n] <= '9')))
            ++n;
        if (n == 0)
            return std::nullopt;
        std::string id(rest.substr(0, n));
        rest.remove_prefix(n);
        return id;
    }
    std::optional<std::string> quoted() {
        if (!take('"'))
            return std::nullopt;
        std::string out;
        while (!rest.empty()) {
            char c = rest.front();
            rest.remove_prefix(1);
            if (c == '"')
                return out;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (rest.empty())
                return std::nullopt;
            // The character after a backslash is consumed together with it, so an escaped
            // quotation mark does not end the name.
            char e = rest.front();
            rest.remove_prefix(1);
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            default: return std::nullopt;
            }
        }
        return std::nullopt;  // no closing mark
    }
    std::optional<int> number() {
        int value = 0;
        const char* begin = rest.data();
        // from_chars accepts a minus sign but no leading blank or plus, and fails on an empty
        // rest. A value such as 40000 fits an int but not 16 bits and is refused too.
        auto [end, ec] = std::from_chars(begin, begin + rest.size(), value);
        if (ec != std::errc() || value < std::numeric_limits<std::int16_t>::min() ||
            value > std::numeric_limits<std::int16_t>::max())
            return std::nullopt;
        rest.remove_prefix(static_cast<std::size_t>(end - begin));
        return value;
    }
};

std::string_view trim(std::string_view s) {
    std::size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos)
        return {};
    // This cannot be npos, since b found a character. For two blanks, "ab" and a carriage return,
    // b is 2 and e is 3, so two characters stay.
    std::size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

}  // namespace

// The escapes must match those Reader::quoted undoes. A raw line feed would split the entry,
// because read_colour_table cuts the file at line feeds before it parses.
std::string quote_colour_name(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    out += '"';
    return out;
}

// The identifier goes out unquoted, so it can be read back only if it consists of ASCII letters,
// digits and underscores.
std::string format_colour_line(const ColourLine& line) {
    std::string out(head);
    out += line.id;
    out += ',';
    out += quote_colour_name(line.name);
    out += ',';
    out += std::to_string(line.number);
    out += ',';
    out += std::to_string(line.screen_attr);
    out += ',';
    out += std::to_string(line.frame_attr);
    out += ')';
    return out;
}

std::optional<ColourLine> parse_colour_line(std::string_view text) {
    Reader r{trim(text)};
    ColourLine line;
    if (!r.take(head))
        return std::nullopt;
    auto id = r.identifier();
    if (!id || !r.take(','))
        return std::nullopt;
    auto name = r.quoted();
    if (!name || !r.take(','))
        return std::nullopt;
    auto number = r.number();
    if (!number || !r.take(','))
        return std::nullopt;
    auto screen = r.number();
    if (!screen || !r.take(','))
        return std::nullopt;
    auto frame = r.number();
    if (!frame || !r.take(')') || !r.rest.empty())
        return std::nullopt;
    line.id = std::move(*id);
    line.name = std::move(*name);
    line.number = *number;
    line.screen_attr = *screen;
    line.frame_attr = *frame;
    return line;
}

}  // namespace shell
