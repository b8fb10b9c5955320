#include "base/text_encoding.hpp"

#include <gtest/gtest.h>

#include <set>

#include "tests/support/temp_dir.hpp"

namespace base {
namespace {

std::string all_bytes() {
    std::string text;
    for (int b = 0; b < 256; ++b)
        text += static_cast<char>(b);
    return text;
}

TEST(TextEncoding, EveryByteOfATextComesBackFromItsUtf8File) {
    std::set<std::string> encodings;
    for (int b = 0; b < 256; ++b) {
        std::string text(1, static_cast<char>(b));
        std::string file = encode_file_text(text, FileEncoding::utf8);
        EXPECT_TRUE(encodings.insert(file).second) << "byte " << b << " shares its UTF-8 form";
        DecodedText back = decode_file_text(file);
        EXPECT_EQ(back.text, text) << "byte " << b;
        EXPECT_EQ(back.encoding, FileEncoding::utf8) << "byte " << b;
    }
    std::string text = all_bytes();
    for (FileEncoding encoding : {FileEncoding::utf8, FileEncoding::utf8_bom, FileEncoding::bytes}) {
        DecodedText back = decode_file_text(encode_file_text(text, encoding));
        EXPECT_EQ(back.text, text);
        EXPECT_EQ(back.encoding, encoding);
    }
}

TEST(TextEncoding, EveryByteValueAsAFileSavesBackUnchanged) {
    // Each byte alone, each byte after a UTF-8 letter, and all 256 together:
    // whatever the file, writing back the text it gave restores its bytes.
    std::vector<std::string> files = {all_bytes()};
    for (int b = 0; b < 256; ++b) {
        files.emplace_back(1, static_cast<char>(b));
        files.push_back("caf\xc3\xa9" + std::string(1, static_cast<char>(b)));
    }
    for (const std::string& file : files) {
        DecodedText text = decode_file_text(file);
        EXPECT_EQ(encode_file_text(text.text, text.encoding), file) << testing::PrintToString(file);
        EXPECT_EQ(text.encoding != FileEncoding::bytes, utf8_to_cp437(file).has_value());
    }
}

TEST(TextEncoding, Utf8WithCp437CharactersIsConverted) {
    struct Case {
        const char* file;
        const char* text;
    } cases[] = {
        {"caf\xc3\xa9", "caf\x82"},                       // é
        {"\xe2\x94\x8c\xe2\x94\x80\xe2\x94\x90", "\xda\xc4\xbf"},  // ┌─┐
        {"\xc2\xbd \xe2\x89\xa5 \xce\xb1", "\xab \xf2 \xe0"},       // ½ ≥ α
        {"\xc2\xa0", "\xff"},                             // no-break space
        {"tab\there\x01\x7f", "tab\there\x01\x7f"},       // ASCII controls stay
        {"", ""},
    };
    for (const Case& c : cases) {
        DecodedText text = decode_file_text(c.file);
        EXPECT_EQ(text.text, c.text) << c.file;
        EXPECT_EQ(text.encoding, FileEncoding::utf8) << c.file;
        EXPECT_EQ(encode_file_text(text.text, text.encoding), c.file);
    }
}

// A name on disk as the screen shows it, and the way back for the names that
// were converted.
TEST(TextEncoding, FileNamesOnTheScreenAndOnDisk) {
    struct Case {
        std::string disk;
        std::string screen;
        bool converted;
    } cases[] = {
        {"/tmp/family.SAY", "/tmp/family.SAY", true},
        {"/tmp/caf\xc3\xa9/\xc3\x9cnter.SAY", "/tmp/caf\x82/\x9anter.SAY", true},  // café/Ünter
        {"r\xe9sum\xe9.SAY", "r\xe9sum\xe9.SAY", false},                           // not UTF-8
        {"\xe2\x82\xac.SAY", "\xe2\x82\xac.SAY", false},                            // € is not in CP437
    };
    for (const Case& c : cases) {
        EXPECT_EQ(screen_file_name(c.disk), c.screen) << c.disk;
        if (c.converted) {
            EXPECT_EQ(disk_file_name(c.screen), c.disk) << c.disk;
        }
    }
}

TEST(TextEncoding, OtherFilesAreTakenByteForByte) {
    const char* cases[] = {
        "caf\xe9",                // ISO 8859-1
        "\xc3",                   // truncated
        "\xe2\x94",               // truncated in the middle of a text
        "\x80 lone continuation",
        "\xc0\xaf",               // overlong '/'
        "\xe0\x80\xaf",           // overlong, three bytes
        "\xed\xa0\x80",           // a surrogate
        "\xf4\x90\x80\x80",       // above U+10FFFF
        "\xf8\x88\x80\x80\x80",   // five-byte form
        "\xff\xfe",
        "\xe2\x82\xac",           // € is valid UTF-8 but not in CP437
        "\xe2\x98\xba",           // ☺ only stands for byte 1 on the screen
        "\xef\xbb\xbf\xe9",       // a byte order mark before a non-UTF-8 byte
    };
    for (const char* file : cases) {
        DecodedText text = decode_file_text(file);
        EXPECT_EQ(text.encoding, FileEncoding::bytes) << testing::PrintToString(std::string(file));
        EXPECT_EQ(text.text, file);
        EXPECT_EQ(encode_file_text(text.text, text.encoding), file);
    }
}

TEST(TextEncoding, AByteOrderMarkIsKeptForTheWayBack) {
    DecodedText text = decode_file_text("\xef\xbb\xbfGr\xc3\xbc\xc3\x9f" "e");
    EXPECT_EQ(text.text, "Gr\x81\xe1" "e");
    EXPECT_EQ(text.encoding, FileEncoding::utf8_bom);
    EXPECT_EQ(encode_file_text(text.text, text.encoding), "\xef\xbb\xbfGr\xc3\xbc\xc3\x9f" "e");
}

TEST(TextEncoding, FilesOnDiskRoundTrip) {
    test_support::TempDir dir("vorkel_text_encoding");
    std::string path = dir.path() + "/t.SAY";
    ASSERT_TRUE(write_encoded_text(path, "caf\x82\n", FileEncoding::utf8));
    std::optional<DecodedText> back = read_decoded_text(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->text, "caf\x82\n");
    EXPECT_EQ(back->encoding, FileEncoding::utf8);
    EXPECT_FALSE(read_decoded_text(dir.path() + "/missing"));
}

}  // namespace
}  // namespace base
