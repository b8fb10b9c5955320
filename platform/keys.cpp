/*
 * Translates keys to their text names and back. Both directions try the table of fixed names first
 * and work out the rest by arithmetic: function keys from the start of a run of ten scan codes,
 * Alt+letter from the keyboard rows, Ctrl+letter from codes 1 to 26, and a number form for what is
 * left. The order of the tests decides which name a key prints under, because some keys fit
 * several forms. The data is all constant, so calls do not affect each other.
 */
#include "platform/keys.hpp"

#include <array>
#include <charconv>
#include <string_view>

namespace platform {

namespace {

struct NamedKey {
    std::string_view name;
    Key key;
};

// Every named key; parse and print both walk this one table.
constexpr std::array named_keys = {
    NamedKey{"Esc", char_key(code::esc)},
    NamedKey{"Enter", char_key(code::enter)},
    NamedKey{"Tab", char_key(code::tab)},
    NamedKey{"Backspace", char_key(code::backspace)},
    NamedKey{"Space", char_key(' ')},
    NamedKey{"S-Tab", extended_key(scan::shift_tab)},
    NamedKey{"Home", extended_key(scan::home)},
    NamedKey{"Up", extended_key(scan::up)},
    NamedKey{"PgUp", extended_key(scan::pgup)},
    NamedKey{"Left", extended_key(scan::left)},
    NamedKey{"Right", extended_key(scan::right)},
    NamedKey{"End", extended_key(scan::end)},
    NamedKey{"Down", extended_key(scan::down)},
    NamedKey{"PgDn", extended_key(scan::pgdn)},
    NamedKey{"Ins", extended_key(scan::ins)},
    NamedKey{"Del", extended_key(scan::del)},
    NamedKey{"C-Left", extended_key(scan::ctrl_left)},
    NamedKey{"C-Right", extended_key(scan::ctrl_right)},
    NamedKey{"C-End", extended_key(scan::ctrl_end)},
    NamedKey{"C-PgDn", extended_key(scan::ctrl_pgdn)},
    NamedKey{"C-Home", extended_key(scan::ctrl_home)},
    NamedKey{"C-PgUp", extended_key(scan::ctrl_pgup)},
    NamedKey{"C-Up", extended_key(scan::ctrl_up)},
    NamedKey{"C-Down", extended_key(scan::ctrl_down)},
    NamedKey{"F11", extended_key(scan::f11)},
    NamedKey{"F12", extended_key(scan::f12)},
    NamedKey{"S-F11", extended_key(scan::shift_f11)},
    NamedKey{"S-F12", extended_key(scan::shift_f12)},
    NamedKey{"C-F11", extended_key(scan::ctrl_f11)},
    NamedKey{"C-F12", extended_key(scan::ctrl_f12)},
    NamedKey{"A-F11", extended_key(scan::alt_f11)},
    NamedKey{"A-F12", extended_key(scan::alt_f12)},
    NamedKey{"PasteBegin", extended_key(scan::paste_begin)},
    NamedKey{"PasteEnd", extended_key(scan::paste_end)},
};

// The PC keyboard's letter rows: Alt+Q is scan 16, Alt+A 30, Alt+Z 44.
constexpr std::string_view alt_rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
// Runs parallel to alt_rows: a letter's scan code is its row's start plus its position, so 's', at
// position 1 of the second row, is 30 + 1 = 31.
constexpr std::uint8_t alt_row_start[] = {16, 30, 44};

// F1..F10 with no modifier, Shift, Ctrl, Alt.
constexpr std::string_view f_prefixes[] = {"", "S-", "C-", "A-"};
// Runs parallel to f_prefixes; Ctrl+F3 is 94 + 3 - 1 = 96.
constexpr std::uint8_t f_starts[] = {scan::f1, scan::shift_f1, scan::ctrl_f1, scan::alt_f1};

// The whole text must be a number: comparing end with the text's end rejects "12x", and an empty
// text fails in from_chars. A minus sign is accepted, so callers check the range themselves.
std::optional<int> parse_number(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Written out by hand: g++ 12 warns falsely (-Wrestrict) on "literal" + string.
std::string prefixed(std::string_view prefix, std::string_view rest) {
    std::string out(prefix);
    out.append(rest);
    return out;
}

}  // namespace

// Folds case first, so 'X' and 'x' both give 44 + 1 = 45. Zero can mean "not a letter" because the
// smallest real result is 16.
std::uint8_t alt_scan(char letter) {
    if (letter >= 'A' && letter <= 'Z')
        letter = static_cast<char>(letter - 'A' + 'a');
    for (int row = 0; row < 3; ++row) {
        auto pos = alt_rows[row].find(letter);
        if (pos != std::string_view::npos)
            return static_cast<std::uint8_t>(alt_row_start[row] + pos);
    }
    return 0;
}

// The inverse of alt_scan, giving lower case. The rows leave gaps between them: 26 is offset 10 in
// the ten-letter first row and negative in the others, so it gives 0.
char alt_letter(std::uint8_t scan_code) {
    for (int row = 0; row < 3; ++row) {
        int offset = scan_code - alt_row_start[row];
        if (offset >= 0 && offset < static_cast<int>(alt_rows[row].size()))
            return alt_rows[row][static_cast<std::size_t>(offset)];
    }
    return 0;
}

std::string key_name(Key key) {
    // The table has to come before the Ctrl+letter range: codes 8, 9 and 13 lie in 1 to 26 too and
    // would otherwise print as "C-h", "C-i" and "C-m".
    for (const NamedKey& named : named_keys)
        if (named.key == key)
            return std::string(named.name);
    if (key.code == 0) {
        // Scan 96 falls in the run starting at 94, so it prints as "C-F" followed by 96 - 94 + 1 =
        // 3.
        for (int m = 0; m < 4; ++m)
            if (key.scan >= f_starts[m] && key.scan < f_starts[m] + 10)
            {
                std::string name = prefixed(f_prefixes[m], "F");
                name += std::to_string(key.scan - f_starts[m] + 1);
                return name;
            }
        if (char letter = alt_letter(key.scan))
            return prefixed("A-", std::string_view(&letter, 1));
        return prefixed("#0:", std::to_string(key.scan));
    }
    if (key.code >= 1 && key.code <= 26) {
        char letter = static_cast<char>('a' + key.code - 1);
        return prefixed("C-", std::string_view(&letter, 1));
    }
    // A blank is already named by the table; 127 and above go on to the "#NN" form.
    if (key.code > 32 && key.code < 127)
        return std::string(1, static_cast<char>(key.code));
    return prefixed("#", std::to_string(key.code));
}

// Case matters in names. More spellings are accepted than key_name prints: "C-i" gives code 9,
// which prints as "Tab", and "#65" gives the key of "A".
std::optional<Key> parse_key_name(std::string_view name) {
    if (name.empty())
        return std::nullopt;
    for (const NamedKey& named : named_keys)
        if (named.name == name)
            return named.key;
    // A lone "#" is taken here as the character itself, before the number forms.
    if (name.size() == 1 && name[0] > 32 && name[0] < 127)
        return char_key(static_cast<std::uint8_t>(name[0]));
    for (int m = 3; m >= 0; --m) {
        std::string_view prefix = f_prefixes[m];
        // The empty prefix matches every name, so it is the F right after the prefix that marks a
        // function key. A number outside 1 to 10 falls through to the later forms; F11 and F12
        // were found in the table.
        if (name.substr(0, prefix.size()) == prefix && name.size() > prefix.size() &&
            name[prefix.size()] == 'F') {
            auto n = parse_number(name.substr(prefix.size() + 1));
            if (n && *n >= 1 && *n <= 10)
                return extended_key(static_cast<std::uint8_t>(f_starts[m] + *n - 1));
        }
    }
    // alt_scan folds case, so lower case is checked here as well to keep "A-X" from being a second
    // spelling of "A-x".
    if (name.size() == 3 && name.substr(0, 2) == "A-")
        if (std::uint8_t s = alt_scan(name[2]); s != 0 && name[2] >= 'a' && name[2] <= 'z')
            return extended_key(s);
    if (name.size() == 3 && name.substr(0, 2) == "C-" && name[2] >= 'a' && name[2] <= 'z')
        return char_key(static_cast<std::uint8_t>(name[2] - 'a' + 1));
    if (name.substr(0, 3) == "#0:") {
        auto n = parse_number(name.substr(3));
        // The range is checked before the cast, which would wrap 256 to 0.
        if (n && *n >= 0 && *n <= 255)
            return extended_key(static_cast<std::uint8_t>(*n));
        return std::nullopt;
    }
    if (name[0] == '#') {
        auto n = parse_number(name.substr(1));
        // Zero is refused because code 0 marks an extended key.
        if (n && *n >= 1 && *n <= 255)
            return char_key(static_cast<std::uint8_t>(*n));
    }
    return std::nullopt;
}

}  // namespace platform
