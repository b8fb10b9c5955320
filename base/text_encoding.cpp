/*
 * Converts between UTF-8 file bytes and text of one CP437 byte per character. On reading,
 * decode_file_text sets a byte order mark aside, tries a strict conversion and falls back to the
 * raw bytes, noting in a FileEncoding which case held; encode_file_text needs that same value to
 * rebuild the bytes. The conversion takes code points from next_code_point and looks each up in a
 * reverse table sorted by character. That table is the only shared state: it is built on first use
 * and constant afterwards.
 */
#include "base/text_encoding.hpp"

#include <algorithm>
#include <array>
#include <new>
#include <utility>

#include "base/text_file.hpp"

namespace base {

namespace {

constexpr std::string_view byte_order_mark = "\xef\xbb\xbf";

// CP437's characters for the bytes 128-255.
constexpr std::array<char32_t, 128> upper_half = {
    0x00c7, 0x00fc, 0x00e9, 0x00e2, 0x00e4, 0x00e0, 0x00e5, 0x00e7,
    0x00ea, 0x00eb, 0x00e8, 0x00ef, 0x00ee, 0x00ec, 0x00c4, 0x00c5,
    0x00c9, 0x00e6, 0x00c6, 0x00f4, 0x00f6, 0x00f2, 0x00fb, 0x00f9,
    0x00ff, 0x00d6, 0x00dc, 0x00a2, 0x00a3, 0x00a5, 0x20a7, 0x0192,
    0x00e1, 0x00ed, 0x00f3, 0x00fa, 0x00f1, 0x00d1, 0x00aa, 0x00ba,
    0x00bf, 0x2310, 0x00ac, 0x00bd, 0x00bc, 0x00a1, 0x00ab, 0x00bb,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255d, 0x255c, 0x255b, 0x2510,
    0x2514, 0x2534, 0x252c, 0x251c, 0x2500, 0x253c, 0x255e, 0x255f,
    0x255a, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256c, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256b,
    0x256a, 0x2518, 0x250c, 0x2588, 0x2584, 0x258c, 0x2590, 0x2580,
    0x03b1, 0x00df, 0x0393, 0x03c0, 0x03a3, 0x03c3, 0x00b5, 0x03c4,
    0x03a6, 0x0398, 0x03a9, 0x03b4, 0x221e, 0x03c6, 0x03b5, 0x2229,
    0x2261, 0x00b1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00f7, 0x2248,
    0x00b0, 0x2219, 0x00b7, 0x221a, 0x207f, 0x00b2, 0x25a0, 0x00a0,
};

// The bytes 128-255 sorted by their character, for the way back.
struct HighCharacter {
    char32_t code_point;
    unsigned char byte;
};

// The static is initialised once, on the first call, and C++ makes that initialisation
// thread-safe, so callers need no lock.
const std::array<HighCharacter, 128>& high_characters() {
    static const std::array<HighCharacter, 128> table = [] {
        std::array<HighCharacter, 128> t{};
        for (int b = 128; b < 256; ++b)
            t[static_cast<std::size_t>(b - 128)] = {cp437_character(static_cast<unsigned char>(b)),
                                                    static_cast<unsigned char>(b)};
        // upper_half is in byte order, not character order (byte 128 is U+00C7, 129 is U+00FC, 130
        // is U+00E9). The binary search in byte_of needs this sort.
        std::sort(t.begin(), t.end(), [](const HighCharacter& a, const HighCharacter& b) {
            return a.code_point < b.code_point;
        });
        return t;
    }();
    return table;
}

// U+00E9, for instance, is found in the sorted table with byte 130; ASCII never touches the table.
std::optional<unsigned char> byte_of(char32_t code_point) {
    if (code_point < 128)
        return static_cast<unsigned char>(code_point);
    const auto& table = high_characters();
    auto it = std::lower_bound(table.begin(), table.end(), code_point,
                               [](const HighCharacter& h, char32_t cp) { return h.code_point < cp; });
    // lower_bound gives the first entry that is not smaller, which need not be a match: U+00C0
    // lands on U+00C4, so equality has to be checked too.
    if (it == table.end() || it->code_point != code_point)
        return std::nullopt;
    return it->byte;
}

// The cast matters where plain char is signed: there a byte such as 0xe9 is negative and would
// pass as less than 128.
bool is_ascii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 128; });
}

}  // namespace

// The lead byte gives the length and the first bits, and each following byte adds six more. E2 96
// 91 gives 0x2000 | 0x580 | 0x11 = U+2591. `at` moves only on success, so after nullopt it still
// marks the start of the bad sequence.
std::optional<char32_t> next_code_point(std::string_view bytes, std::size_t& at) {
    auto b0 = static_cast<unsigned char>(bytes[at]);
    int length = 0;
    char32_t cp = 0;
    char32_t least = 0;
    if (b0 < 0x80) {
        ++at;
        // The range starts at 0xc2 because 0xc0 and 0xc1 could only begin overlong forms of ASCII.
        // 0x80-0xbf are continuation bytes and cannot lead, and anything above 0xf4 would exceed
        // U+10FFFF.
        return b0;
    } else if (b0 >= 0xc2 && b0 <= 0xdf) {
        length = 2, cp = b0 & 0x1f, least = 0x80;
    } else if (b0 >= 0xe0 && b0 <= 0xef) {
        length = 3, cp = b0 & 0x0f, least = 0x800;
    } else if (b0 >= 0xf0 && b0 <= 0xf4) {
        length = 4, cp = b0 & 0x07, least = 0x10000;
    } else {
        return std::nullopt;
    }
    // Must come before the loop, which reads the following bytes without looking at the size
    // again.
    if (bytes.size() - at < static_cast<std::size_t>(length))
        return std::nullopt;
    for (int i = 1; i < length; ++i) {
        auto b = static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
        if ((b & 0xc0) != 0x80)
            return std::nullopt;
        cp = (cp << 6) | (b & 0x3f);
    }
    // The lead byte alone does not rule these out: E0 80 80 decodes to 0, below the 0x800 that
    // three bytes are for; F4 90 80 80 gives 0x110000; ED A0 80 gives the surrogate 0xD800.
    if (cp < least || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
        return std::nullopt;
    at += static_cast<std::size_t>(length);
    return cp;
}

char32_t cp437_character(unsigned char byte) {
    return byte < 128 ? char32_t(byte) : upper_half[static_cast<std::size_t>(byte - 128)];
}

// Takes the shortest form that holds the value, the inverse of next_code_point: U+2591 becomes E2
// 96 91. The value itself is not checked, so the caller must pass a real code point.
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xc0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xe0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    }
}

// All or nothing: one malformed sequence or one character without a byte discards the whole
// result, so a caller never gets partly converted text.
std::optional<std::string> utf8_to_cp437(std::string_view bytes) {
    if (is_ascii(bytes))
        return std::string(bytes);
    std::string text;
    // Each code point takes at least one input byte and yields exactly one, so the result cannot
    // outgrow this.
    text.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        std::optional<char32_t> cp = next_code_point(bytes, at);
        if (!cp)
            return std::nullopt;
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
    // Only an estimate: a line-drawing character takes three bytes, and the string grows further
    // when there are many.
    out.reserve(text.size() + text.size() / 2);
    for (char c : text) {
        auto b = static_cast<unsigned char>(c);
        if (b < 128)
            out += c;
        else
            append_utf8(out, cp437_character(b));
    }
    return out;
}

// A lone byte E9 at the end of a name announces three bytes that are not there, so the conversion
// fails and the name is returned unchanged.
std::string screen_file_name(std::string_view disk_name) {
    std::optional<std::string> converted = utf8_to_cp437(disk_name);
    return converted ? std::move(*converted) : std::string(disk_name);
}

DecodedText decode_file_text(std::string bytes) {
    std::string_view body = bytes;
    FileEncoding encoding = FileEncoding::utf8;
    if (body.starts_with(byte_order_mark)) {
        body.remove_prefix(byte_order_mark.size());
        encoding = FileEncoding::utf8_bom;
    }
    if (std::optional<std::string> text = utf8_to_cp437(body))
        return {std::move(*text), encoding};
    // `bytes` is returned whole, with any byte order mark that `body` skipped, because
    // FileEncoding::bytes adds none when writing.
    return {std::move(bytes), FileEncoding::bytes};
}

std::string encode_file_text(std::string_view text, FileEncoding encoding) {
    switch (encoding) {
    // Converting here would alter the file: a raw byte E9 would be taken for CP437's U+0398 and
    // written as CE 98.
    case FileEncoding::bytes: return std::string(text);
    case FileEncoding::utf8_bom: return std::string(byte_order_mark) + cp437_to_utf8(text);
    case FileEncoding::utf8: break;
    }
    return cp437_to_utf8(text);
}

std::optional<DecodedText> read_decoded_text(const std::string& path) {
    ReadFailure why;
    return read_decoded_text(path, why);
}

std::optional<DecodedText> read_decoded_text(const std::string& path, ReadFailure& why) {
    std::optional<std::string> bytes = read_text_file(path, why);
    if (!bytes)
        return std::nullopt;
    // The conversion builds a second string while the file's bytes are still held, so memory can
    // run out here even though the read succeeded.
    try {
        return decode_file_text(std::move(*bytes));
    } catch (const std::bad_alloc&) {
        why = ReadFailure::too_large;
        return std::nullopt;
    }
}

bool write_encoded_text(const std::string& path, std::string_view text, FileEncoding encoding) {
    // The encoding is finished before write_file_atomic starts, so an exception while converting
    // leaves the disk untouched.
    return write_file_atomic(path, encode_file_text(text, encoding));
}

}  // namespace base
