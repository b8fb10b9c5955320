/*
 * Pins the exact text produced for logos, specs, signatures, numbers, keywords and punctuation.
 * The tests build Logo and Spec trees by hand and compare the returned strings, with no parser or
 * knowledge base involved. Outer objects refer to inner ones through local arrays and pointers, so
 * the inner ones are declared first and must stay alive until the text is made.
 */
#include <gtest/gtest.h>

#include <vector>

#include "frontend/message_text.hpp"

using namespace frontend;

TEST(MessageText, IndexWithNestedLogosAndANegativeNumber) {
    Logo a{LogoKind::logo, "a"};
    Spec number_spec[] = {Spec{SpecKind::number}};
    Logo number_index{LogoKind::index, {}, number_spec};
    Logo star_number{LogoKind::star, {}, {}, &number_index};
    const Logo* f_logos[] = {&a, &star_number};
    Spec specs[] = {
        Spec{SpecKind::namespec, 0, "f", {}, f_logos},
        Spec{SpecKind::numberspec, 0, {}, {Sign::minus, "12"}},
    };
    Logo index{LogoKind::index, {}, specs};
    // Semicolons separate the specs in braces and commas separate the logos of f. The star writes
    // its mark and then its element, here an index with braces of its own.
    EXPECT_EQ(text_of_logo(index), "{f(!a,*{$number});-12}");
}

TEST(MessageText, Logos) {
    Logo x{LogoKind::logo, "x"};
    Logo star_x{LogoKind::star, {}, {}, &x};
    Logo star_star_x{LogoKind::star, {}, {}, &star_x};
    EXPECT_EQ(text_of_logo(star_star_x), "**!x");
    EXPECT_EQ(text_of_logo(Logo{LogoKind::index}), "{}");
    std::string prefix = "<term> with <index> ";
    append_logo(prefix, x);
    EXPECT_EQ(prefix, "<term> with <index> !x");
}

TEST(MessageText, EverySpecForm) {
    // Quoted text is written raw: the inner quote and the newline are not escaped. Character code
    // 65 appears as the letter A, while scan code 59 stays decimal. A zero keeps its minus sign.
    const std::pair<Spec, const char*> rows[] = {
        {Spec{SpecKind::namespec, 0, "red"}, "red"},
        {Spec{SpecKind::numberspec, 0, {}, {Sign::plus, "0"}}, "0"},
        {Spec{SpecKind::numberspec, 0, {}, {Sign::minus, "0"}}, "-0"},
        {Spec{SpecKind::quotespec, 0, "a\"b\n"}, "\"a\"b\n\""},
        {Spec{SpecKind::asciicodespec, 65}, "'A'"},
        {Spec{SpecKind::asciicodespec, 7}, "'\a'"},
        {Spec{SpecKind::scancodespec, 59}, "^59^"},
        {Spec{SpecKind::name}, "$name"},
        {Spec{SpecKind::number}, "$number"},
        {Spec{SpecKind::quote}, "$quote"},
        {Spec{SpecKind::asciicode}, "$asciicode"},
        {Spec{SpecKind::scancode}, "$scancode"},
        {Spec{SpecKind::term}, "$term"},
    };
    for (const auto& [spec, text] : rows)
        EXPECT_EQ(text_of_spec(spec), text);
}

TEST(MessageText, Signatures) {
    EXPECT_EQ(text_of_signature("verb", {}), "@verb");
    Logo a{LogoKind::logo, "a"};
    Spec term[] = {Spec{SpecKind::term}};
    Logo t{LogoKind::index, {}, term};
    const Logo* logos[] = {&a, &t};
    EXPECT_EQ(text_of_signature("p", logos), "@p(!a,{$term})");
}

TEST(MessageText, NumbersKeywordsNamesPunctuation) {
    EXPECT_EQ(text_of_number({Sign::minus, "120"}), "-120");
    EXPECT_EQ(text_of_number({Sign::plus, "7"}), "7");
    EXPECT_EQ(text_of_keyword(Keyword::para_end_), "$end_para");
    EXPECT_EQ(text_of_keyword(Keyword::put_indexed_), "$put_indexed");
    // Some keywords have no text, so the result must be tested before it is used.
    EXPECT_FALSE(text_of_keyword(Keyword::cut_));
    EXPECT_FALSE(text_of_keyword(Keyword::rule_end_));
    EXPECT_EQ(text_of_logo_name("color"), "!color");
    EXPECT_EQ(text_of_verb_name("p"), "@p");
    EXPECT_EQ(text_of_punct(Punct::rparen_), ")");
    EXPECT_EQ(text_of_punct(Punct::dummyvar_), "");
}

TEST(MessageText, DeepLogosDoNotRecurse) {
    // The vector gets its full size up front, because the stars point at its elements and growth
    // would move them.
    std::vector<Logo> chain(200000);
    chain[0] = Logo{LogoKind::logo, "x"};
    for (std::size_t i = 1; i < chain.size(); ++i)
        chain[i] = Logo{LogoKind::star, {}, {}, &chain[i - 1]};
    std::string text = text_of_logo(chain.back());
    // 199,999 stars plus the two characters of !x make 200,001.
    EXPECT_EQ(text.size(), chain.size() - 1 + 2);
    EXPECT_EQ(text.substr(text.size() - 3), "*!x");
}
