// The compiled text of a document (as loading its file gives it) and the
// mapping of offsets and positions between it and the editor's text.

#include <gtest/gtest.h>

#include "lsp/source_text.hpp"

namespace lsp_test {
namespace {

using lsp::Encoding;
using lsp::Position;
using lsp::SourceText;

TEST(LspSourceText, CarriageReturnsAreDropped) {
    SourceText s("ab\r\ncd\re");
    EXPECT_EQ(s.compiled(), "ab\ncde");
    EXPECT_EQ(s.editor_offset(3), 4u);  // c
    EXPECT_EQ(s.editor_offset(2), 2u);  // the LF maps to its CR: the end of line 0
    EXPECT_EQ(s.compiled_offset(2), 2u);
    EXPECT_EQ(s.compiled_offset(3), 2u);
    EXPECT_EQ(s.compiled_offset(4), 3u);
    EXPECT_EQ(s.position(4, Encoding::utf8), (Position{1, 0}));
    EXPECT_EQ(s.position(7, Encoding::utf8), (Position{2, 0}));  // a lone CR ends a line too
    EXPECT_EQ(s.compiled_position(5, Encoding::utf8), (Position{2, 0}));
}

TEST(LspSourceText, UtfEightOfTheCodePageIsConverted) {
    SourceText s("'\xc3\xa9' x");  // 'e-acute' x
    EXPECT_EQ(s.compiled(), "'\x82' x");
    EXPECT_EQ(s.editor_offset(1), 1u);
    EXPECT_EQ(s.editor_offset(2), 3u);
    EXPECT_EQ(s.compiled_offset(2), 1u);  // inside the character
    EXPECT_EQ(s.compiled_offset(3), 2u);
    EXPECT_EQ(s.compiled_position(4, Encoding::utf16), (Position{0, 4}));
    EXPECT_EQ(s.compiled_position(4, Encoding::utf8), (Position{0, 5}));
    EXPECT_EQ(s.to_editor("\"\x82\""), "\"\xc3\xa9\"");
    EXPECT_EQ(s.compiled_offset_at(Position{0, 3}, Encoding::utf16), 3u);
}

TEST(LspSourceText, OtherTextsStayByteForByte) {
    for (std::string text : {std::string("\xe2\x82\xac x"), std::string("\xff x"), std::string("a\xf0\x9d\x84\x9e" "b")}) {
        SourceText s(text);
        EXPECT_EQ(s.compiled(), text);
        EXPECT_EQ(s.to_editor("\xff"), "\xff");
    }
    SourceText clef("a\xf0\x9d\x84\x9e" "b");  // not in CP437: bytes, but positions count characters
    EXPECT_EQ(clef.position(5, Encoding::utf16), (Position{0, 3}));
    EXPECT_EQ(clef.offset(Position{0, 3}, Encoding::utf16), 5u);
    EXPECT_EQ(clef.offset(Position{0, 99}, Encoding::utf16), 6u);
    EXPECT_EQ(clef.offset(Position{7, 0}, Encoding::utf16), 6u);
}

}  // namespace
}  // namespace lsp_test
