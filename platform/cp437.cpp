/*
 * Translates cell bytes to Unicode and back, and makes text fit to print on a terminal.
 * cp437_glyph is the base mapping, and cp437_byte builds its inverse from it, so a change to a
 * glyph reaches both directions. cp437_plain is a separate fallback of ASCII characters and named
 * line glyphs, which has to be kept in step by hand. The visible_ functions share
 * append_visible_bytes, which spells out control bytes according to what the upper bytes mean.
 */
#include "platform/cp437.hpp"

#include <array>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "base/text_encoding.hpp"

namespace platform {

namespace {

// 0 is a blank; 1-31 and 127 are the PC's symbols for control codes. The
// bytes above 127 show as the CP437 characters they stand for in files.
constexpr std::array<char32_t, 128> lower_glyphs = {
    0x0020, 0x263a, 0x263b, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25d8, 0x25cb, 0x25d9, 0x2642, 0x2640, 0x266a, 0x266b, 0x263c,
    0x25ba, 0x25c4, 0x2195, 0x203c, 0x00b6, 0x00a7, 0x25ac, 0x21a8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221f, 0x2194, 0x25b2, 0x25bc,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002a, 0x002b, 0x002c, 0x002d, 0x002e, 0x002f,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003a, 0x003b, 0x003c, 0x003d, 0x003e, 0x003f,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004a, 0x004b, 0x004c, 0x004d, 0x004e, 0x004f,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005a, 0x005b, 0x005c, 0x005d, 0x005e, 0x005f,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006a, 0x006b, 0x006c, 0x006d, 0x006e, 0x006f,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007a, 0x007b, 0x007c, 0x007d, 0x007e, 0x2302,
};

// Base letters of the accented letters 128-165, for the plain fallback.
constexpr std::string_view accented_base = "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao";

}  // namespace

char32_t cp437_glyph(unsigned char byte) {
    if (byte < 128)
        return lower_glyphs[byte];
    // Byte 255 is the no-break space in CP437; it is shown as an ordinary blank.
    return byte == 255 ? U' ' : base::cp437_character(byte);
}

std::optional<unsigned char> cp437_byte(char32_t code_point) {
    if (code_point >= 32 && code_point < 127)
        return static_cast<unsigned char>(code_point);
    // Built on the first call and kept for later ones. Bytes 0 and 255 are left out of the loop
    // because both show as a blank, and a typed space has to stay byte 32.
    static const std::unordered_map<char32_t, unsigned char> inverse = [] {
        std::unordered_map<char32_t, unsigned char> map;
        for (int b = 1; b < 255; ++b)
            map.emplace(cp437_glyph(static_cast<unsigned char>(b)), static_cast<unsigned char>(b));
        // A no-break space still gets its own byte, though cp437_glyph shows that byte as U+0020.
        map.emplace(char32_t(0xa0), static_cast<unsigned char>(255));
        return map;
    }();
    auto it = inverse.find(code_point);
    // Control codes end here, as the table holds the symbols and not the codes: U+007F has no
    // byte, while U+2302 gives 127.
    if (it == inverse.end())
        return std::nullopt;
    return it->second;
}

PlainGlyph cp437_plain(unsigned char byte) {
    using L = LineGlyph;
    if (byte >= 32 && byte < 127)
        return {L::none, static_cast<char>(byte)};
    if (byte == 0 || byte == 255)
        return {L::none, ' '};
    // The length of the string sets the range: its 40 letters cover bytes 128 to 167, and byte 130
    // takes index 2, an 'e'. Adding or removing a letter shifts the ones after it.
    if (byte >= 128 && byte < 128 + accented_base.size())
        return {L::none, accented_base[byte - 128]};
    switch (byte) {
    // Single, double and mixed lines share one name, so 0xda, 0xc9, 0xd5 and 0xd6 are all drawn as
    // the same corner.
    case 0xb3: case 0xba: return {L::vertical};
    case 0xc4: case 0xcd: return {L::horizontal};
    case 0xda: case 0xc9: case 0xd5: case 0xd6: return {L::top_left};
    case 0xbf: case 0xbb: case 0xb7: case 0xb8: return {L::top_right};
    case 0xc0: case 0xc8: case 0xd3: case 0xd4: return {L::bottom_left};
    case 0xd9: case 0xbc: case 0xbd: case 0xbe: return {L::bottom_right};
    case 0xc3: case 0xcc: case 0xc6: case 0xc7: return {L::tee_left};
    case 0xb4: case 0xb9: case 0xb5: case 0xb6: return {L::tee_right};
    case 0xc1: case 0xca: case 0xcf: case 0xd0: return {L::tee_up};
    case 0xc2: case 0xcb: case 0xd1: case 0xd2: return {L::tee_down};
    case 0xc5: case 0xce: case 0xd7: case 0xd8: return {L::cross};
    case 0xb0: case 0xb1: case 0xb2: return {L::shade};
    case 0xdb: case 0xdc: case 0xdd: case 0xde: case 0xdf: case 0xfe: return {L::block};
    // The solid triangles fall back to the same arrows as the real arrow symbols.
    case 0x18: case 0x1e: return {L::arrow_up};
    case 0x19: case 0x1f: return {L::arrow_down};
    case 0x1b: case 0x11: return {L::arrow_left};
    case 0x1a: case 0x10: return {L::arrow_right};
    case 0x07: case 0xf9: case 0xfa: return {L::bullet};
    case 0xf8: return {L::degree};
    case 0xf1: return {L::plus_minus};
    case 0x04: return {L::diamond};
    // These two lie beyond the accented range and get the Latin letter that looks closest.
    case 0xe1: return {L::none, 's'};
    case 0xe6: return {L::none, 'u'};
    default: return {L::none, '?'};
    }
}

void append_visible_bytes(std::string& out, std::string_view text, UpperBytes upper) {
    static const char hex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // char may be signed, which would make bytes above 127 negative, so the comparisons and
        // the hex digits use the unsigned value.
        auto b = static_cast<unsigned char>(c);
        if (b >= 128 && upper == UpperBytes::utf8) {
            // A whole character is itself, unless it is a C1 control.
            std::size_t end = i;
            // next_code_point moves end past the character it reads. When it finds none, or one
            // below 160, i has not moved, so just this one byte is escaped below and the next is
            // tried afresh.
            if (std::optional<char32_t> cp = base::next_code_point(text, end); cp && *cp >= 160) {
                out.append(text.substr(i, end - i));
                // The loop's own increment then lands on the byte after the character.
                i = end - 1;
                continue;
            }
        }
        // With UpperBytes::utf8 no byte above 127 passes this test, so those not copied above end
        // up as hex. LF and TAB must be let through here, before the b < 32 branch would turn them
        // into ^J and ^I.
        if (b == '\n' || b == '\t' || (b >= 32 && b < 127) || (b >= 160 && upper == UpperBytes::raw) ||
            (b >= 128 && upper == UpperBytes::converted)) {
            out += c;
        } else if (b < 32) {
            out += '^';
            // Adding 64 gives the letter of the control key: CR is 13 and becomes 77, 'M'.
            out += static_cast<char>(b + 64);
        } else if (b == 127) {
            out += "^?";
        } else {
            // Two lower-case digits, high half first: a raw 0x9b is written as \x9b.
            out += "\\x";
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
}

// Uses the default UpperBytes::raw, so bytes from 160 up pass unchanged and 128 to 159 are
// escaped.
std::string visible_bytes(std::string_view text) {
    std::string out;
    append_visible_bytes(out, text);
    return out;
}

std::string visible_file_name(std::string_view name) {
    std::string out;
    append_visible_bytes(out, name, UpperBytes::utf8);
    return out;
}

}  // namespace platform
