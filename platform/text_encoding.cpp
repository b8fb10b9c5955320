/*
 * Converts between the bytes of a file and the CP437 text held in memory, keeping the file's
 * encoding so that it can be written back in the same form. Reading ends in decode_file_text,
 * which tries strict UTF-8 and falls back to the raw bytes when the content is malformed or has a
 * character outside CP437. Writing goes through encode_file_text with the encoding that reading
 * returned. Both directions take the bytes from 128 up from file_character, so a converted text
 * maps back to the same characters.
 */
#include "platform/text_encoding.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/cp437.hpp"
#include "platform/text_file.hpp"

namespace platform {

namespace {

constexpr std::string_view byte_order_mark = "\xef\xbb\xbf";
constexpr char32_t no_break_space = 0xa0;

// The character a byte above 127 stands for in a file. The screen shows 255
// as a blank, but in CP437 it is the no-break space.
char32_t file_character(unsigned char byte) { return byte == 255 ? no_break_space : cp437_glyph(byte); }

// The bytes 128-255 sorted by their character, for the way back.
struct HighCharacter {
    char32_t code_point;
    unsigned char byte;
};

// Built on the first call and shared from then on. The order by code_point is what the binary
// search in byte_of relies on.
const std::array<HighCharacter, 128>& high_characters() {
    static const std::array<HighCharacter, 128> table = [] {
        std::array<HighCharacter, 128> t{};
        for (int b = 128; b < 256; ++b)
            t[static_cast<std::size_t>(b - 128)] = {file_character(static_cast<unsigned char>(b)),
                                                    static_cast<unsigned char>(b)};
        std::sort(t.begin(), t.end(), [](const HighCharacter& a, const HighCharacter& b) {
            return a.code_point < b.code_point;
        });
        return t;
    }();
    return table;
}

std::optional<unsigned char> byte_of(char32_t code_point) {
    // Below 128 the byte and the character have the same number, so control bytes such as the line
    // break pass unchanged and need no table entry.
    if (code_point < 128)
        return static_cast<unsigned char>(code_point);
    const auto& table = high_characters();
    auto it = std::lower_bound(table.begin(), table.end(), code_point,
                               [](const HighCharacter& h, char32_t cp) { return h.code_point < cp; });
    // lower_bound finds the first entry not below the code point, which may be a different
    // character. U+00E9 is found as byte 130; the euro sign U+20AC has no entry and gives nullopt.
    if (it == table.end() || it->code_point != code_point)
        return std::nullopt;
    return it->byte;
}

bool is_ascii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 128; });
}

// One code point of strict UTF-8 starting at `at` (which it moves past), or
// nullopt for a malformed sequence.
std::optional<char32_t> next_code_point(std::string_view bytes, std::size_t& at) {
    // Needs at < bytes.size(). On failure `at` stays on the lead byte.
    auto b0 = static_cast<unsigned char>(bytes[at]);
    int length = 0;
    char32_t cp = 0;
    char32_t least = 0;
    if (b0 < 0x80) {
        ++at;
        return b0;
    } else if (b0 >= 0xc2 && b0 <= 0xdf) {
        // Lead bytes 0xc0 and 0xc1 are refused because they could only begin overlong forms of
        // ASCII. `least` is the smallest value that needs this length.
        length = 2, cp = b0 & 0x1f, least = 0x80;
    } else if (b0 >= 0xe0 && b0 <= 0xef) {
        length = 3, cp = b0 & 0x0f, least = 0x800;
    } else if (b0 >= 0xf0 && b0 <= 0xf4) {
        length = 4, cp = b0 & 0x07, least = 0x10000;
    } else {
        return std::nullopt;
    }
    // Catches a sequence cut off by the end of the text before the loop reads past it.
    if (bytes.size() - at < static_cast<std::size_t>(length))
        return std::nullopt;
    for (int i = 1; i < length; ++i) {
        auto b = static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
        if ((b & 0xc0) != 0x80)
            return std::nullopt;
        // Each continuation byte adds six bits: c3 a9 starts as 3 and becomes 3 * 64 + 0x29 =
        // 0xe9.
        cp = (cp << 6) | (b & 0x3f);
    }
    // Refuses what the lead byte alone cannot rule out: e0 80 80 is an overlong 0, ed a0 80 is the
    // surrogate 0xd800, and f4 90 80 80 is 0x110000, above the last code point.
    if (cp < least || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
        return std::nullopt;
    at += static_cast<std::size_t>(length);
    return cp;
}

}  // namespace

std::optional<std::string> utf8_to_cp437(std::string_view bytes) {
    if (is_ascii(bytes))
        return std::string(bytes);
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        std::optional<char32_t> cp = next_code_point(bytes, at);
        if (!cp)
            return std::nullopt;
        // One character without a CP437 byte fails the whole text; a substitute would be written
        // back in place of the original.
        std::optional<unsigned char> byte = byte_of(*cp);
        if (!byte)
            return std::nullopt;
        text += static_cast<char>(*byte);
    }
    return text;
}

std::string cp437_to_utf8(std::string_view text) {
    if (is_ascii(text))
        return std::string(text);
    std::string out;
    // Only a first guess: a high byte grows to two or three bytes, and the string grows further if
    // needed.
    out.reserve(text.size() + text.size() / 2);
    for (char c : text) {
        auto b = static_cast<unsigned char>(c);
        if (b < 128)
            out += c;
        else
            append_utf8(out, file_character(b));
    }
    return out;
}

DecodedText decode_file_text(std::string bytes) {
    // A view into `bytes`, so `bytes` may be moved away only once the view is no longer used.
    std::string_view body = bytes;
    FileEncoding encoding = FileEncoding::utf8;
    if (body.starts_with(byte_order_mark)) {
        body.remove_prefix(byte_order_mark.size());
        encoding = FileEncoding::utf8_bom;
    }
    if (std::optional<std::string> text = utf8_to_cp437(body))
        return {std::move(*text), encoding};
    // The result holds the whole input, a byte order mark included, so that writing it back gives
    // the same bytes.
    return {std::move(bytes), FileEncoding::bytes};
}

std::string encode_file_text(std::string_view text, FileEncoding encoding) {
    switch (encoding) {
    case FileEncoding::bytes: return std::string(text);
    case FileEncoding::utf8_bom: return std::string(byte_order_mark) + cp437_to_utf8(text);
    case FileEncoding::utf8: break;
    }
    return cp437_to_utf8(text);
}

std::optional<DecodedText> read_decoded_text(const std::string& path) {
    std::optional<std::string> bytes = read_text_file(path);
    // Only a failed read gives nullopt; content that is not UTF-8 still comes back, as
    // FileEncoding::bytes.
    if (!bytes)
        return std::nullopt;
    return decode_file_text(std::move(*bytes));
}

bool write_encoded_text(const std::string& path, std::string_view text, FileEncoding encoding) {
    return write_file_atomic(path, encode_file_text(text, encoding));
}

}  // namespace platform
