/*
 * Checks the decoding of the bytes that follow an ESC. Each result carries a status, the number of
 * bytes used up and perhaps a key: a complete result without a key means the bytes are to be
 * dropped, a partial one that more bytes are needed. The last test calls the modifier mapping
 * directly, with the numbers that terminals put in their sequences.
 */
#include <gtest/gtest.h>

#include "platform/escape_decoder.hpp"

using namespace platform;

TEST(EscapeDecoder, KnownSequences) {
    struct Case {
        const char* bytes;  // after the ESC
        const char* key;
    };
    // The number after the semicolon is the modifier: 2 is Shift, 3 Alt, 5 Ctrl. Shift has no
    // effect on Up, and 6 (Ctrl and Shift) gives the same key as 5. A single character means Alt
    // with that key, but a digit stands for a function key, with "0" as F10.
    const Case cases[] = {
        {"OP", "F1"},        {"OQ", "F2"},       {"OR", "F3"},       {"OS", "F4"},
        {"[11~", "F1"},      {"[15~", "F5"},     {"[17~", "F6"},     {"[21~", "F10"},
        {"[23~", "F11"},     {"[24~", "F12"},    {"[[A", "F1"},      {"[[E", "F5"},
        {"[A", "Up"},        {"OB", "Down"},     {"[C", "Right"},    {"OD", "Left"},
        {"[H", "Home"},      {"OF", "End"},      {"[1~", "Home"},    {"[7~", "Home"},
        {"[4~", "End"},      {"[8~", "End"},     {"[2~", "Ins"},     {"[3~", "Del"},
        {"[5~", "PgUp"},     {"[6~", "PgDn"},    {"[Z", "S-Tab"},    {"[1;5D", "C-Left"},
        {"[200~", "PasteBegin"}, {"[201~", "PasteEnd"},
        {"[1;5C", "C-Right"}, {"[1;5H", "C-Home"}, {"[5;5~", "C-PgUp"}, {"[1;2A", "Up"},
        {"[1;3A", "#0:152"}, {"[1;5A", "C-Up"},  {"[1;2P", "S-F1"},  {"[15;5~", "C-F5"},
        {"[24;3~", "A-F12"}, {"[1;6D", "C-Left"}, {"O5D", "C-Left"},
        {"x", "A-x"},        {"Q", "A-q"},       {"1", "F1"},        {"9", "F9"},
        {"0", "F10"},
    };
    for (const Case& c : cases) {
        std::string bytes = c.bytes;
        EscapeDecode d = decode_escape(bytes);
        EXPECT_EQ(d.status, EscapeStatus::complete) << c.bytes;
        EXPECT_EQ(d.length, bytes.size()) << c.bytes;
        ASSERT_TRUE(d.key) << c.bytes;
        EXPECT_EQ(key_name(*d.key), c.key) << c.bytes;
    }
}

TEST(EscapeDecoder, UnknownSequencesAreDroppedWhole) {
    // The length must cover the whole sequence even though there is no key; otherwise its tail
    // would be left over to be read as typed characters.
    for (const char* bytes : {"[99;99~", "[9~", "[1;5X", "OZ", "[;;;q", "[?1049h", "[[Z", "-", "!"}) {
        EscapeDecode d = decode_escape(bytes);
        EXPECT_EQ(d.status, EscapeStatus::complete) << bytes;
        EXPECT_EQ(d.length, std::string(bytes).size()) << bytes;
        EXPECT_FALSE(d.key) << bytes;
    }
    // A byte that cannot be in a sequence ends it there.
    EscapeDecode d = decode_escape(std::string("[1\x01zz"));
    // The three bytes are "[", "1" and the control byte itself; "zz" stays for the next read.
    EXPECT_EQ(d.length, 3u);
    EXPECT_FALSE(d.key);
    // Too long without a final byte.
    d = decode_escape("[" + std::string(30, '1'));
    EXPECT_EQ(d.status, EscapeStatus::complete);
    // All 31 bytes could still belong to a sequence, so without a limit the decoder would go on
    // waiting for a final byte.
    EXPECT_EQ(d.length, max_escape_length);
    EXPECT_FALSE(d.key);
}

TEST(EscapeDecoder, PartialSequencesWait) {
    // Each of these can still grow into a sequence, as "[15" does into "[15~".
    for (const char* bytes : {"", "[", "O", "[1", "[1;", "[1;5", "[[", "[15"})
        EXPECT_EQ(decode_escape(bytes).status, EscapeStatus::partial) << bytes;
}

TEST(EscapeDecoder, EscFollowedByAControlKeyIsALoneEsc) {
    for (std::string bytes : {std::string("\x1b"), std::string("\r"), std::string("\x1b[A")}) {
        EscapeDecode d = decode_escape(bytes);
        EXPECT_EQ(d.status, EscapeStatus::complete);
        // Length 0 leaves the following byte unread, so the second ESC in "\x1b[A" can still begin
        // a sequence of its own.
        EXPECT_EQ(d.length, 0u);
        EXPECT_EQ(d.key, char_key(27));
    }
}

TEST(EscapeDecoder, ModifiedKeys) {
    EXPECT_EQ(modified_key(extended_key(scan::f1), 1), extended_key(scan::f1));
    // The function key codes run in blocks of ten: Shift-F1 is 84, so Shift-F10 is 93; Ctrl then
    // ends at 103 and Alt at 113.
    EXPECT_EQ(modified_key(extended_key(scan::f1), 2), extended_key(84));
    EXPECT_EQ(modified_key(extended_key(scan::f10), 5), extended_key(103));
    EXPECT_EQ(modified_key(extended_key(scan::f10), 3), extended_key(113));
    EXPECT_EQ(modified_key(extended_key(scan::del), 5), extended_key(147));
    EXPECT_EQ(modified_key(extended_key(scan::end), 5), extended_key(117));
    EXPECT_EQ(modified_key(extended_key(scan::pgdn), 5), extended_key(118));
    EXPECT_EQ(modified_key(extended_key(scan::down), 5), extended_key(145));
    EXPECT_FALSE(modified_key(extended_key(scan::shift_tab), 5));
}
