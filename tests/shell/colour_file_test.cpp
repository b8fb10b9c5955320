/*
 * Tests the text form of one colour entry, "window_attrs(identifier,"name",number,screen,frame)",
 * in both directions. Formatting escapes the name so that an entry stays on one line, and parsing
 * undoes the escapes or returns nothing if the form is wrong. The identifier is plain text at this
 * level: whether such a window exists is not checked here.
 */
#include "shell/colour_file.hpp"

#include <gtest/gtest.h>

namespace shell {
namespace {

TEST(ColourFile, FormatsTheBuiltInLines) {
    EXPECT_EQ(format_colour_line({"vrk_w", "vrk_w", 1, 7, 0}), "window_attrs(vrk_w,\"vrk_w\",1,7,0)");
    EXPECT_EQ(format_colour_line({"msg_w", "mwg_w", 9, 112, 26}),
              "window_attrs(msg_w,\"mwg_w\",9,112,26)");
}

TEST(ColourFile, NamesWithEscapesRoundTrip) {
    // The seventh name holds a backslash, a quote, a backslash and the letter n. Escaping must
    // keep that last pair apart from a real line end.
    const char* names[] = {"plain", "a \"quoted\" name", "back\\slash", "line\nfeed", "carriage\rreturn",
                           "", "\\\"\\n", "trailing\\"};
    for (const char* name : names) {
        ColourLine line{"about_w", name, 7, 18, 94};
        std::string text = format_colour_line(line);
        // The file is read line by line, so a raw line end inside a name would split its entry.
        EXPECT_EQ(text.find('\n'), std::string::npos) << text;
        auto back = parse_colour_line(text);
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(*back, line);
    }
    EXPECT_EQ(quote_colour_name("say \"hi\"\\\n\r"), "\"say \\\"hi\\\"\\\\\\n\\r\"");
}

TEST(ColourFile, ReadingToleratesSurroundingBlanks) {
    // Blanks, a tab or a carriage return around the entry are allowed; a blank after a comma
    // inside it is not, as the next test shows.
    auto line = parse_colour_line("  window_attrs(edit_w,\"edit_w\",17,7,43)\t\r");
    ASSERT_TRUE(line);
    EXPECT_EQ(*line, (ColourLine{"edit_w", "edit_w", 17, 7, 43}));
    EXPECT_EQ(parse_colour_line("window_attrs(x,\"n\",-3,0,0)")->number, -3);
}

TEST(ColourFile, LinesOfBadFormFail) {
    // Each text differs from a good line in one respect or breaks off early. Among the less
    // obvious ones are an unknown escape, a plus sign, the value 40000, an empty identifier and a
    // character after the closing parenthesis.
    const char* bad[] = {
        "",
        "window_attrs",
        "window_attrs()",
        "window_attr(vrk_w,\"vrk_w\",1,7,0)",
        "window_attrs(vrk_w,\"vrk_w\",1,7,0",
        "window_attrs(vrk_w,\"vrk_w\",1,7)",
        "window_attrs(vrk_w,\"vrk_w\",1,7,0,0)",
        "window_attrs(vrk_w, \"vrk_w\",1,7,0)",
        "window_attrs(vrk_w,vrk_w,1,7,0)",
        "window_attrs(vrk_w,\"vrk_w,1,7,0)",
        "window_attrs(vrk_w,\"bad\\escape\",1,7,0)",
        "window_attrs(vrk_w,\"vrk_w\",one,7,0)",
        "window_attrs(vrk_w,\"vrk_w\",1,7,0)x",
        "window_attrs(vrk_w,\"vrk_w\",1,+7,0)",
        "window_attrs(vrk_w,\"vrk_w\",1,7,40000)",
        "window_attrs(,\"vrk_w\",1,7,0)",
    };
    for (const char* text : bad)
        EXPECT_FALSE(parse_colour_line(text)) << text;
}

}  // namespace
}  // namespace shell
