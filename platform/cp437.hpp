#pragma once
// How the 256 cell bytes look: the CP437 glyph of each byte as a Unicode code
// point (every one a single narrow column), its inverse for reading typed
// characters back into bytes, and a plain fallback for terminals that cannot
// show Unicode (line drawing by name, accented letters as their base letter).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/text_encoding.hpp"

namespace platform {

// The code point shown for a byte. 0 and 255 show as a blank.
char32_t cp437_glyph(unsigned char byte);

// The byte whose glyph is the code point; ASCII maps to itself. nullopt for a
// code point that has no byte.
std::optional<unsigned char> cp437_byte(char32_t code_point);

using base::append_utf8;

// Line-drawing and block glyphs that a non-Unicode terminal draws by name.
enum class LineGlyph : std::uint8_t {
    none,
    horizontal, vertical,
    top_left, top_right, bottom_left, bottom_right,
    tee_left, tee_right, tee_up, tee_down, cross,   // tee_left: ├ (points right)
    shade, block,
    arrow_up, arrow_down, arrow_left, arrow_right,
    bullet, degree, plus_minus, diamond,
};

struct PlainGlyph {
    LineGlyph line = LineGlyph::none;  // when set, draw this
    char ch = '?';                     // otherwise this printable ASCII character
};

// The fallback for a byte: printable ASCII as itself, box drawing (single and
// double lines) and blocks by name, accented letters as the base letter, the
// rest '?'. Never a control character.
PlainGlyph cp437_plain(unsigned char byte);

// What the bytes above 127 are on their way out: sent as they are, 128..159
// are the C1 control codes; converted to UTF-8 (as CP437 characters) they are
// all characters; taken as UTF-8 (a file name on disk), a valid sequence is
// one character and any other byte stands alone.
enum class UpperBytes : unsigned char { raw, converted, utf8 };

// Text for a terminal outside the screen (the batch verbs' output, stderr
// after the terminal is restored): control bytes other than LF and TAB
// become ^X (^[ for ESC), DEL ^?, and raw C1 bytes \xNN; every other byte is
// itself. With UpperBytes::utf8 a UTF-8 character from U+00A0 on is itself
// and every other byte above 127 (a C1 control, a byte of no valid
// sequence) is \xNN.
void append_visible_bytes(std::string& out, std::string_view text, UpperBytes upper = UpperBytes::raw);
std::string visible_bytes(std::string_view text);
// A name as it is spelled on disk (UTF-8 as a rule), for a message on stderr.
std::string visible_file_name(std::string_view name);

}  // namespace platform
