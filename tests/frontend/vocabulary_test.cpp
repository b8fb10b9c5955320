/*
 * Walks every keyword and punctuation value to its written form and back, so that the two
 * directions of each table cannot drift apart. Values without a written form give an empty
 * optional and are skipped, which is why both loops count what they did check. Opcodes are checked
 * through the spelling of the keyword they map to.
 */
#include <gtest/gtest.h>

#include "frontend/token.hpp"

using namespace frontend;

TEST(Vocabulary, EveryWrittenFormReadsBackAsItsKeyword) {
    int written = 0;
    for (int i = 0; i < keyword_count; ++i) {
        auto keyword = static_cast<Keyword>(i);
        auto text = keyword_text(keyword);
        if (!text)
            continue;
        ++written;
        EXPECT_EQ(keyword_from_text(*text), keyword) << *text;
    }
    EXPECT_EQ(written, 39);
    EXPECT_FALSE(keyword_text(Keyword::cut_));
    EXPECT_FALSE(keyword_text(Keyword::rule_end_));
}

TEST(Vocabulary, KeywordLookupFoldsCaseOnly) {
    EXPECT_EQ(keyword_from_text("End_Para"), Keyword::para_end_);
    EXPECT_EQ(keyword_from_text("PUT_INDEXED"), Keyword::put_indexed_);
    EXPECT_EQ(*keyword_text(Keyword::para_end_), "end_para");
    // The enumerator para_end_ is written end_para, so its own name is no keyword; a trailing
    // blank is not trimmed either.
    EXPECT_FALSE(keyword_from_text("para_end"));
    EXPECT_FALSE(keyword_from_text("cut"));
    EXPECT_FALSE(keyword_from_text(""));
    EXPECT_FALSE(keyword_from_text("map "));
}

TEST(Vocabulary, PunctuationPairsBothWays) {
    const std::string chars = "*@!:,=|-{[(.}]>);";
    int found = 0;
    for (int i = 0; i < punct_count; ++i) {
        auto punct = static_cast<Punct>(i);
        auto c = punct_char(punct);
        if (!c)
            continue;
        ++found;
        EXPECT_NE(chars.find(*c), std::string::npos);
        EXPECT_EQ(punct_from_char(*c), punct);
    }
    // Each character found is in chars and reads back as its own value, so no two values share one
    // and 17 finds cover all of chars.
    EXPECT_EQ(found, 17);
    EXPECT_FALSE(punct_char(Punct::dummyvar_));
    EXPECT_FALSE(punct_from_char('#'));
    EXPECT_FALSE(punct_from_char('\0'));
    EXPECT_EQ(punct_from_char('>'), Punct::rcaret_);
    EXPECT_EQ(punct_from_char('|'), Punct::fence_);
}

TEST(Vocabulary, OpcodesMapToTheirKeywords) {
    const std::pair<Opcode, const char*> rows[] = {
        {Opcode::add, "add"}, {Opcode::sub, "sub"}, {Opcode::mul, "mul"}, {Opcode::div, "div"},
        {Opcode::lt, "lt"},   {Opcode::neg, "neg"}, {Opcode::key, "key"},
    };
    for (auto [op, text] : rows)
        EXPECT_EQ(*keyword_text(opcode_keyword(op)), text);
}
