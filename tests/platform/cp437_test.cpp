#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>

#include "platform/cp437.hpp"

using namespace platform;

TEST(Cp437, EveryByteHasANarrowPrintableGlyph) {
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    for (int b = 0; b < 256; ++b) {
        char32_t cp = cp437_glyph(static_cast<unsigned char>(b));
        EXPECT_GE(cp, 32u) << b;
        EXPECT_NE(cp, 127u) << b;
        EXPECT_EQ(::wcwidth(static_cast<wchar_t>(cp)), 1) << b;
    }
    std::setlocale(LC_CTYPE, "C");
}

TEST(Cp437, KnownGlyphs) {
    EXPECT_EQ(cp437_glyph(0), U' ');
    EXPECT_EQ(cp437_glyph(1), U'☺');
    EXPECT_EQ(cp437_glyph(27), U'←');
    EXPECT_EQ(cp437_glyph('A'), U'A');
    EXPECT_EQ(cp437_glyph(127), U'⌂');
    EXPECT_EQ(cp437_glyph(128), U'Ç');
    EXPECT_EQ(cp437_glyph(0xc4), U'─');
    EXPECT_EQ(cp437_glyph(0xdb), U'█');
    EXPECT_EQ(cp437_glyph(0xe1), U'ß');
    EXPECT_EQ(cp437_glyph(0xfe), U'■');
    EXPECT_EQ(cp437_glyph(255), U' ');
}

TEST(Cp437, InverseGivesTheByteBack) {
    for (int b = 1; b < 255; ++b)
        EXPECT_EQ(cp437_byte(cp437_glyph(static_cast<unsigned char>(b))), b) << b;
    EXPECT_EQ(cp437_byte(U'é'), 0x82);
    EXPECT_EQ(cp437_byte(0xa0), 255);
    EXPECT_EQ(cp437_byte(U'€'), std::nullopt);
}

TEST(Cp437, PlainFallbackIsNeverAControlCharacter) {
    for (int b = 0; b < 256; ++b) {
        PlainGlyph g = cp437_plain(static_cast<unsigned char>(b));
        if (g.line == LineGlyph::none) {
            EXPECT_TRUE(g.ch >= 32 && g.ch < 127) << b;
        }
    }
    EXPECT_EQ(cp437_plain(0x82).ch, 'e');
    EXPECT_EQ(cp437_plain(0xcd).line, LineGlyph::horizontal);
    EXPECT_EQ(cp437_plain(0xc9).line, LineGlyph::top_left);
    EXPECT_EQ(cp437_plain(0xb1).line, LineGlyph::shade);
}

// The one rule for text shown on a terminal outside the screen: no control
// byte (C0, DEL, C1) goes out raw; line breaks, tabs, printable ASCII and the
// bytes from 160 on are themselves.
TEST(VisibleBytes, ControlBytesAreShownAndTheRestKept) {
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"plain text", "plain text"},
        {"a\nb\tc", "a\nb\tc"},
        {"\x1b[2J", "^[[2J"},
        {std::string("\0\x01\x1f", 3), "^@^A^_"},
        {"\x7f", "^?"},
        {"\x80\x9b\x9f", "\\x80\\x9b\\x9f"},
        {"\xa0\xe9\xff", "\xa0\xe9\xff"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(visible_bytes(c.in), c.out);
        std::string appended = "x";
        append_visible_bytes(appended, c.in);
        EXPECT_EQ(appended, "x" + c.out);
    }
    // Bytes that go out converted to UTF-8 are CP437 characters, C1 included.
    std::string converted;
    append_visible_bytes(converted, "\x1b\x7f\x80\x9b\xa0", UpperBytes::converted);
    EXPECT_EQ(converted, "^[^?\x80\x9b\xa0");
}

// A file name is UTF-8 as a rule: its characters are shown as they are, and
// nothing that a terminal would act on goes out raw.
TEST(VisibleBytes, FileNamesKeepTheirUtf8Characters) {
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"/home/ana/caf\xc3\xa9.SAY", "/home/ana/caf\xc3\xa9.SAY"},              // é
        {"\xc3\x84pfel \xd0\x94\xd0\xb0", "\xc3\x84pfel \xd0\x94\xd0\xb0"},  // Ä, Cyrillic: continuation bytes below 160
        {"\xe2\x82\xac \xf0\x9f\x99\x82", "\xe2\x82\xac \xf0\x9f\x99\x82"},  // three and four bytes
        {"a\x1b[31mb\x7f", "a^[[31mb^?"},                                   // C0 and DEL
        {"\xc2\x9b" "2J", "\\xc2\\x9b" "2J"},                                // U+009B, the C1 CSI
        {"caf\xe9 \xff\x80", "caf\\xe9 \\xff\\x80"},                          // Latin-1, stray bytes
        {"\xc3", "\\xc3"},                                                  // cut short at the end
        {"\xe2\x82" "x", "\\xe2\\x82" "x"},                                  // cut short before ASCII
        {"\xc0\xaf \xed\xa0\x80", "\\xc0\\xaf \\xed\\xa0\\x80"},                // overlong, surrogate
    };
    for (const Case& c : cases) {
        EXPECT_EQ(visible_file_name(c.in), c.out) << c.in;
        std::string appended = "x";
        append_visible_bytes(appended, c.in, UpperBytes::utf8);
        EXPECT_EQ(appended, "x" + c.out);
    }
}
