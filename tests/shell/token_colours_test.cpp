// The slots' editor shows the text's tokens in colours: every kind, comments
// and strings over lines, an unclosed comment to the end, the fault of a
// failed compile; F6 switches the colours off for this and later editors.

#include "shell/token_colours.hpp"

#include "platform/text_colours.hpp"
#include "shell/text_mode.hpp"
#include "tests/shell/workbench_fixture.hpp"

namespace shell::testing {
namespace {

using platform::TextClass;

const std::string every_kind =
    "/* every kind\n"
    "   of token */\n"
    "$map !colour -> {red; green}\n"
    "$topic @paint(!colour, {$number})\n"
    "$para @paint\n"
    "$rule @paint(red, 42) $if $put({$quote}: \"hot\n"
    "pink\"), X = 'a', Y = ^59^, # = 7.\n"
    "$end_para\n";

class TokenColoursTest : public WorkbenchTest {
protected:
    // Opens the description's editor on the text and leaves it waiting.
    void open_editor(const std::string& text, const std::string& more_keys = "") {
        write_file("KINDS.SAY", text);
        keys("l \"KINDS\" Enter");
        run_text_mode(ctx, SlotKind::say);
        keys("e " + more_keys);
        ASSERT_TRUE(runs_out_of_keys([&] { run_text_mode(ctx, SlotKind::say); }));
    }
    // The attribute shown on the byte `at` of the first row that holds `text`.
    platform::Attr attr_of(const std::string& text, std::size_t at = 0) const {
        const platform::Screen& screen = backend.screen();
        for (int row = 0; row < platform::screen_rows; ++row) {
            std::size_t column = screen.row_bytes(row).find(text);
            if (column != std::string::npos)
                return screen.at({row, static_cast<int>(column + at)}).attr;
        }
        ADD_FAILURE() << "not on the screen: " << text << "\n" << seen();
        return 0;
    }
    platform::Attr colour(TextClass cls) const { return platform::class_attr(m_attrs, cls); }

private:
    platform::ClassAttrs m_attrs = platform::class_attrs(7);  // edit_w: grey on black
};

TEST_F(TokenColoursTest, EveryKindOfTokenHasItsColour) {
    open_editor(every_kind);
    struct Expect {
        const char* text;
        std::size_t at;
        TextClass cls;
    };
    const Expect expected[] = {
        {"/* every", 0, TextClass::comment},  {"of token */", 10, TextClass::comment},
        {"$map", 1, TextClass::keyword},      {"{$number}", 1, TextClass::keyword},
        {"!colour ->", 0, TextClass::logo},   {"!colour ->", 3, TextClass::logo},
        {"@paint(!", 4, TextClass::topic},    {"red;", 0, TextClass::name},
        {"42)", 0, TextClass::number},        {"\"hot", 2, TextClass::string},
        {"pink\")", 3, TextClass::string},    {"X =", 0, TextClass::variable},
        {"# =", 0, TextClass::variable},      {"'a'", 1, TextClass::character},
        {"^59^", 3, TextClass::character},    {"-> {", 0, TextClass::punct},
        {"red, 42)", 3, TextClass::punct},    {"X =", 1, TextClass::plain},
    };
    for (const Expect& e : expected)
        EXPECT_EQ(attr_of(e.text, e.at), colour(e.cls)) << e.text << " + " << e.at;
    // The colours are distinct where the kinds are.
    EXPECT_NE(colour(TextClass::keyword), colour(TextClass::logo));
    EXPECT_NE(colour(TextClass::comment), 7);
}

TEST_F(TokenColoursTest, AnUnclosedCommentRunsToTheEndAndTheFaultStaysWhereItIs) {
    const std::string text = "$map !a -> {$name}\n/* open\n$topic @t(!a)\n";
    open_editor(text, "F10");
    // The compile failed at the "/": the editor is back with the message on
    // its own line in the window's colour, the cursor on the fault.
    EXPECT_NE(seen_row(2).find("Unacceptable input."), std::string::npos) << seen();
    EXPECT_EQ(backend.screen().at({2, 3}).attr, 7);
    EXPECT_EQ(backend.screen().cursor, (platform::Point{4, 1}));
    EXPECT_EQ(attr_of("/* open"), colour(TextClass::comment));
    EXPECT_EQ(attr_of("$topic @t"), colour(TextClass::comment));
    EXPECT_EQ(attr_of("$map"), colour(TextClass::keyword));
}

TEST_F(TokenColoursTest, WhatNoTokenAcceptsShowsAsAFault) {
    open_editor("$map !a -> {$name} % $nokey\n");
    EXPECT_EQ(attr_of("% $no"), colour(TextClass::fault));
    EXPECT_EQ(attr_of("$nokey", 3), colour(TextClass::fault));
    EXPECT_EQ(attr_of("{$name}", 2), colour(TextClass::keyword));
}

TEST_F(TokenColoursTest, F6SwitchesThemOffForThisAndTheNextEditor) {
    open_editor(every_kind, "F6");
    EXPECT_EQ(attr_of("$map"), 7);
    EXPECT_EQ(attr_of("/* every"), 7);
    EXPECT_FALSE(desktop.settings().editor.colours);
    keys("e");
    ASSERT_TRUE(runs_out_of_keys([&] { run_text_mode(ctx, SlotKind::say); }));
    EXPECT_EQ(attr_of("$map"), 7);
    keys("e F6");
    ASSERT_TRUE(runs_out_of_keys([&] { run_text_mode(ctx, SlotKind::say); }));
    EXPECT_EQ(attr_of("$map"), colour(TextClass::keyword));
    EXPECT_TRUE(desktop.settings().editor.colours);
}

}  // namespace
}  // namespace shell::testing
