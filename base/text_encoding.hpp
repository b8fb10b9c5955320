#pragma once
// Text files are UTF-8 on disk; inside, a text is one byte per character in
// the screen's code page (CP437). This layer sits between the two at the file
// boundary: a file that is valid UTF-8 and holds only characters CP437 has is
// converted on reading and written back as UTF-8; any other file is taken byte
// for byte and written back byte for byte, so nothing is ever lost or changed
// behind the user's back.

#include <optional>
#include <string>
#include <string_view>

#include "base/text_file.hpp"

namespace base {

// How a text's file is written back.
enum class FileEncoding : unsigned char {
    utf8,      // CP437 characters as UTF-8 (the default for a new text)
    utf8_bom,  // the same, after a byte order mark that the file began with
    bytes,     // the text's bytes as they are
};

// The character a byte stands for in a file: ASCII (controls included) as
// itself, 128-255 as CP437 has them (255 is the no-break space).
char32_t cp437_character(unsigned char byte);
void append_utf8(std::string& out, char32_t code_point);

struct DecodedText {
    std::string text;
    FileEncoding encoding = FileEncoding::utf8;
};

// One code point of strict UTF-8 starting at `at`, which must be inside
// `bytes` (moved past it), or nullopt for a malformed sequence (`at` left).
std::optional<char32_t> next_code_point(std::string_view bytes, std::size_t& at);

// The CP437 text of UTF-8 bytes; nullopt when the bytes are not valid UTF-8
// (overlong forms, surrogates, truncated sequences) or name a character that
// CP437 lacks. ASCII, control characters included, stays as it is.
std::optional<std::string> utf8_to_cp437(std::string_view bytes);
// Every byte's character as UTF-8: ASCII as itself, 128-254 as the CP437
// character, 255 as the no-break space.
std::string cp437_to_utf8(std::string_view text);

// File names the same way: on disk a name is UTF-8, on the screen it is
// CP437. A name that is UTF-8 of CP437's characters is shown converted; any
// other name is shown byte for byte.
std::string screen_file_name(std::string_view disk_name);
// A name typed on the screen as it is spelled on disk: as UTF-8.
inline std::string disk_file_name(std::string_view screen_name) { return cp437_to_utf8(screen_name); }

// The text of a file's bytes and how to write it back.
DecodedText decode_file_text(std::string bytes);
// The bytes that a text is written as: decode_file_text of them gives the
// text back, and for a text that decoding gave, they are the file's bytes.
std::string encode_file_text(std::string_view text, FileEncoding encoding);

// read_text_file and write_file_atomic with the conversion.
std::optional<DecodedText> read_decoded_text(const std::string& path);
// The same, with the reason when the file cannot be read (too_large also
// when the converted text does not fit in memory).
std::optional<DecodedText> read_decoded_text(const std::string& path, ReadFailure& why);
bool write_encoded_text(const std::string& path, std::string_view text, FileEncoding encoding);

}  // namespace base
