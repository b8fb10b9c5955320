/*
 * Turns what get_wch delivers into PC keys, codes and characters by separate functions. A code is
 * tried as an F-key, then in the fixed cursor table, then as one of a few single keys, and last in
 * the map of codes specific to the terminal. The caller builds that map once curses is up and
 * passes it in, so no state is kept here between calls.
 */
#include "platform/curses_keys.hpp"

#include <curses.h>
#include <term.h>

#include <array>
#include <string>

#include "platform/cp437.hpp"
#include "platform/escape_decoder.hpp"

namespace platform {

namespace {

struct CodeKey {
    int code;
    std::uint8_t scan;
};

// ncurses codes of the unmodified and shifted cursor block.
const std::array<CodeKey, 26> cursor_codes = {{
    {KEY_HOME, scan::home},   {KEY_A1, scan::home},      {KEY_FIND, scan::home},     {KEY_SHOME, scan::home},
    {KEY_END, scan::end},     {KEY_C1, scan::end},       {KEY_SELECT, scan::end},    {KEY_SEND, scan::end},
    {KEY_UP, scan::up},       {KEY_SR, scan::up},        {KEY_DOWN, scan::down},     {KEY_SF, scan::down},
    {KEY_LEFT, scan::left},   {KEY_SLEFT, scan::left},   {KEY_RIGHT, scan::right},   {KEY_SRIGHT, scan::right},
    {KEY_PPAGE, scan::pgup},  {KEY_A3, scan::pgup},      {KEY_SPREVIOUS, scan::pgup}, {KEY_NPAGE, scan::pgdn},
    {KEY_C3, scan::pgdn},     {KEY_SNEXT, scan::pgdn},   {KEY_IC, scan::ins},        {KEY_SIC, scan::ins},
    {KEY_DC, scan::del},      {KEY_SDC, scan::del},
}};

// KEY_F(n) in the xterm family: 1-12 plain, 13-24 Shift, 25-36 Ctrl, 49-60 Alt.
std::optional<Key> function_key(int n) {
    // For example n = 27 gives group 2 and f = 2: Ctrl+F3, with modifier 5.
    int group = (n - 1) / 12;  // 0 plain, 1 Shift, 2 Ctrl, 3 Ctrl+Shift, 4 Alt
    int f = (n - 1) % 12;      // 0-based F-key
    // xterm's modifier numbers by group: 1 plus 1 for Shift, 2 for Alt and 4 for Ctrl.
    static const int modifiers[] = {1, 2, 5, 6, 3};
    // Division truncates toward zero, so n = 0 would pass as group 0; n = 61 gives group 5, past
    // the end of modifiers.
    if (n < 1 || group > 4)
        return std::nullopt;
    std::uint8_t base = f < 10 ? static_cast<std::uint8_t>(scan::f1 + f) : (f == 10 ? scan::f11 : scan::f12);
    return modified_key(extended_key(base), modifiers[group]);
}

}  // namespace

std::optional<Key> key_from_curses_code(int code, const ExtraKeyCodes& extra) {
    if (code >= KEY_F(1) && code <= KEY_F(60))
        return function_key(code - KEY_F0);
    for (const CodeKey& c : cursor_codes)
        if (c.code == code)
            return extended_key(c.scan);
    switch (code) {
    case KEY_BTAB: return extended_key(scan::shift_tab);
    case KEY_ENTER: return char_key(code::enter);
    case KEY_BACKSPACE: return char_key(code::backspace);
    case KEY_SUSPEND: return char_key(26);
    default: break;
    }
    auto it = extra.find(code);
    if (it != extra.end())
        return it->second;
    return std::nullopt;
}

std::optional<Key> key_from_character(char32_t ch) {
    if (ch == '\r' || ch == '\n')
        return char_key(code::enter);
    // Terminals send either byte for Backspace, so Ctrl+H reads as Backspace too.
    if (ch == 127 || ch == 8)
        return char_key(code::backspace);
    if (ch == 0)
        return std::nullopt;
    if (ch < 127)
        return char_key(static_cast<std::uint8_t>(ch));
    // Bytes below 128 are refused, as a glyph mapped there would pass for a control key or plain
    // ASCII. An é (U+00E9) comes out as byte 130.
    if (auto byte = cp437_byte(ch); byte && *byte >= 128)
        return char_key(*byte);
    return std::nullopt;
}

ExtraKeyCodes extra_key_codes() {
    struct Named {
        const char* stem;
        std::uint8_t scan;
    };
    static const Named names[] = {
        {"kLFT", scan::left}, {"kRIT", scan::right}, {"kUP", scan::up},   {"kDN", scan::down},
        {"kHOM", scan::home}, {"kEND", scan::end},   {"kPRV", scan::pgup}, {"kNXT", scan::pgdn},
        {"kIC", scan::ins},   {"kDC", scan::del},
    };
    ExtraKeyCodes codes;
    for (const Named& n : names) {
        // The number serves as both name suffix and modifier: kLFT5 is Ctrl+Left.
        for (int modifier : {2, 3, 4, 5, 6, 7, 8}) {
            std::string cap = std::string(n.stem) + std::to_string(modifier);
            char* value = tigetstr(cap.c_str());
            if (value == nullptr || value == reinterpret_cast<char*>(-1))
                continue;
            // Gives 0 when no code is bound to the string and -1 when it is only the start of
            // longer ones, so just positive codes are stored.
            int code = key_defined(value);
            auto key = modified_key(extended_key(n.scan), modifier);
            if (code > 0 && key)
                codes.emplace(code, *key);
        }
    }
    return codes;
}

}  // namespace platform
