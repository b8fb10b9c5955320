/*
 * Turns the bytes that follow an Esc into a key, or into nothing when the sequence is unknown.
 * decode_escape finds where the sequence ends and reports how many bytes it used; sequence_key
 * then reads the parameters and final byte, and modified_key applies Shift, Ctrl or Alt through a
 * table. A complete result without a key means the bytes are to be dropped, while a default result
 * means the sequence has not ended yet.
 */
#include "platform/escape_decoder.hpp"

#include <array>
#include <charconv>
#include <vector>

namespace platform {

namespace {

// A modifiable key and its PC codes with Shift, Ctrl and Alt (0: none).
struct ModifiedCodes {
    // The table rows rely on this order, with Ctrl before Alt, unlike the modifier bits, where Alt
    // is the lower one.
    std::uint8_t base, shift, ctrl, alt;
};

constexpr std::array<ModifiedCodes, 22> modified_table = {{
    {scan::f1, 84, 94, 104},     {scan::f2, 85, 95, 105},     {scan::f3, 86, 96, 106},
    {scan::f4, 87, 97, 107},     {scan::f5, 88, 98, 108},     {scan::f6, 89, 99, 109},
    {scan::f7, 90, 100, 110},    {scan::f8, 91, 101, 111},    {scan::f9, 92, 102, 112},
    {scan::f10, 93, 103, 113},   {scan::f11, 135, 137, 139},  {scan::f12, 136, 138, 140},
    {scan::left, 75, 115, 155},  {scan::right, 77, 116, 157}, {scan::up, 72, 141, 152},
    {scan::down, 80, 145, 160},  {scan::home, 71, 119, 151},  {scan::end, 79, 117, 159},
    {scan::pgup, 73, 132, 153},  {scan::pgdn, 81, 118, 161},  {scan::ins, 82, 146, 162},
    {scan::del, 83, 147, 163},
}};

// Final bytes that name a key by themselves (after CSI or SS3).
std::optional<std::uint8_t> letter_key(char final) {
    switch (final) {
    case 'A': return scan::up;
    case 'B': return scan::down;
    case 'C': return scan::right;
    case 'D': return scan::left;
    case 'H': return scan::home;
    case 'F': return scan::end;
    case 'P': return scan::f1;
    case 'Q': return scan::f2;
    case 'R': return scan::f3;
    case 'S': return scan::f4;
    default: return std::nullopt;
    }
}

// The number before '~' in a vt220-style sequence.
std::optional<std::uint8_t> tilde_key(int n) {
    // Terminals differ in the numbers for Home and End, hence two for each. The numbering of the
    // function keys skips 16 and 22.
    switch (n) {
    case 1: case 7: return scan::home;
    case 2: return scan::ins;
    case 3: return scan::del;
    case 4: case 8: return scan::end;
    case 5: return scan::pgup;
    case 6: return scan::pgdn;
    case 11: return scan::f1;
    case 12: return scan::f2;
    case 13: return scan::f3;
    case 14: return scan::f4;
    case 15: return scan::f5;
    case 17: return scan::f6;
    case 18: return scan::f7;
    case 19: return scan::f8;
    case 20: return scan::f9;
    case 21: return scan::f10;
    case 23: return scan::f11;
    case 24: return scan::f12;
    default: return std::nullopt;
    }
}

// Parameters "n;m" as numbers; nullopt on anything else.
std::optional<std::vector<int>> parameters(std::string_view text) {
    std::vector<int> out;
    // No parameters at all gives an empty list, not a 1; sequence_key tells the two apart.
    if (text.empty())
        return out;
    std::size_t start = 0;
    for (;;) {
        std::size_t semi = text.find(';', start);
        std::string_view part = text.substr(start, semi == std::string_view::npos ? std::string_view::npos : semi - start);
        int value = 0;
        // An omitted parameter counts as 1, so ";5" gives 1 and 5.
        if (part.empty()) {
            value = 1;
        } else {
            auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
            if (ec != std::errc() || end != part.data() + part.size())
                return std::nullopt;
        }
        out.push_back(value);
        if (semi == std::string_view::npos)
            return out;
        start = semi + 1;
    }
}

std::optional<Key> sequence_key(char introducer, std::string_view params_text, char final) {
    auto params = parameters(params_text);
    if (!params)
        return std::nullopt;
    // The modifier is the second parameter: "1;5" before 'C' is Ctrl with the right arrow, and
    // "3;5" before '~' is Ctrl with Del.
    int modifier = params->size() >= 2 ? (*params)[1] : 1;
    std::optional<std::uint8_t> base;
    if (final == '~') {
        if (introducer != '[' || params->empty())
            return std::nullopt;
        // The terminal's marks around pasted text come as 200 and 201 and must be caught before
        // tilde_key, which does not know them.
        if (params->size() == 1 && ((*params)[0] == 200 || (*params)[0] == 201))
            return extended_key((*params)[0] == 200 ? scan::paste_begin : scan::paste_end);
        base = tilde_key((*params)[0]);
    } else if (final == 'Z' && introducer == '[') {
        return extended_key(scan::shift_tab);
    } else {
        // With a letter as final byte a lone parameter is the modifier, whereas before '~' it
        // names the key.
        if (params->size() == 1)
            modifier = (*params)[0];  // SS3 5D and the like
        base = letter_key(final);
    }
    if (!base)
        return std::nullopt;
    return modified_key(extended_key(*base), modifier);
}

}  // namespace

std::optional<Key> modified_key(Key base, int modifier) {
    if (modifier <= 1)
        return base;
    // The modifier is sent as 1 plus the bits, so 5 means Ctrl alone and 6 means Ctrl with Shift.
    int bits = modifier - 1;  // 1 Shift, 2 Alt, 4 Ctrl
    for (const ModifiedCodes& m : modified_table) {
        // Only keys without a character code can match; a modified key that is not in the table
        // gives no key.
        if (base.code != 0 || base.scan != m.base)
            continue;
        // Each key has one code per modifier, so of several held together Ctrl wins over Alt, and
        // Alt over Shift.
        std::uint8_t code = (bits & 4) ? m.ctrl : (bits & 2) ? m.alt : m.shift;
        if (code == 0)
            return std::nullopt;
        return extended_key(code);
    }
    return std::nullopt;
}

EscapeDecode decode_escape(std::string_view bytes) {
    if (bytes.empty())
        return {};
    char first = bytes[0];
    if (first == '[' || first == 'O') {
        // The Linux console's F1-F5: CSI [ A..E.
        if (first == '[' && bytes.size() >= 2 && bytes[1] == '[') {
            if (bytes.size() < 3)
                return {};
            char c = bytes[2];
            std::optional<Key> key;
            // The addition needs the scan codes of F1 to F5 to be consecutive.
            if (c >= 'A' && c <= 'E')
                key = extended_key(static_cast<std::uint8_t>(scan::f1 + (c - 'A')));
            return {EscapeStatus::complete, 3, key};
        }
        for (std::size_t i = 1; i < bytes.size() && i < max_escape_length; ++i) {
            auto b = static_cast<unsigned char>(bytes[i]);
            // For "[1;5C" the final byte is at index 4: the parameters are "1;5" and 5 bytes are
            // used.
            if (b >= 0x40 && b <= 0x7e)
                return {EscapeStatus::complete, i + 1, sequence_key(first, bytes.substr(1, i - 1), bytes[i])};
            if (b < 0x20 || b > 0x3f)
                return {EscapeStatus::complete, i + 1, std::nullopt};  // not a sequence byte: drop it all
        }
        // An overlong run without a final byte is dropped, so that the decoder does not wait for
        // its end forever.
        if (bytes.size() >= max_escape_length)
            return {EscapeStatus::complete, max_escape_length, std::nullopt};
        return {};
    }
    auto c = static_cast<unsigned char>(first);
    // Length 0 leaves the control byte in the input, to be read as a key of its own.
    if (c < 32)  // Esc, then another key typed quickly: a lone Esc
        return {EscapeStatus::complete, 0, char_key(code::esc)};
    std::optional<Key> key;
    // Esc with a digit stands for a function key: '3' gives F3 and '0' gives F10.
    if (c >= '1' && c <= '9')
        key = extended_key(static_cast<std::uint8_t>(scan::f1 + (c - '1')));
    else if (c == '0')
        key = extended_key(scan::f10);
    else if (std::uint8_t s = alt_scan(static_cast<char>(c)); s != 0 && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
        key = extended_key(s);
    // Other bytes are used up without giving a key.
    return {EscapeStatus::complete, 1, key};
}

}  // namespace platform
