// What the colour dialog and the key-hint editor tell the user while they
// wait: titles, prompts and the cue line.

#include "platform/highlight.hpp"
#include "shell/colour_dialogs.hpp"
#include "shell/key_hint_editor.hpp"

#include "tests/shell/workbench_fixture.hpp"

namespace shell::testing {
namespace {

using Prompts = WorkbenchTest;

// A window without a frame (vrk_w) still gets a dialog whose title shows;
// the last key is asked for on the dialog and on the cue line.
TEST_F(Prompts, ColourDialogShowsItsTitleAndAsksForTheLastKey) {
    keys("Enter");  // no frame to choose; the interior colour kept
    ASSERT_TRUE(runs_out_of_keys([&] { colour_dialog(ctx, *session.table.lookup(presentation::WindowId::vrk_w)); }));
    EXPECT_EQ(seen_row(5).substr(31, 30), "Set colors for vrk_w window...");
    EXPECT_EQ(seen_row(12).substr(35, 16), "Press any key...");
    EXPECT_EQ(seen_row(24).rfind("[colors] Any key closes the dialog", 0), 0u) << seen();
    keys("Enter Enter x");  // a framed window: the title in its frame
    colour_dialog(ctx, *session.table.lookup(presentation::WindowId::about_w));
    EXPECT_EQ(backend.keys_left(), 0u);
    EXPECT_EQ(session.table.entries().back().id, presentation::WindowId::about_w);
}

// The list of key-hint texts shows its own hint, the line being edited
// stands above the cue line with the editing hint under it, and the list
// comes back on the line just edited.
TEST_F(Prompts, KeyHintEditorShowsItsHintsAndReturnsToTheLine) {
    keys("Down Down Enter");
    ASSERT_TRUE(runs_out_of_keys([&] { edit_key_hints(session); }));
    platform::Settings defaults = platform::Settings::defaults();
    EXPECT_EQ(seen_row(23), defaults.key_hint(platform::KeyHint::editor_view));
    EXPECT_EQ(seen_row(24), defaults.key_hint(platform::KeyHint::key_hint_line));
    keys("Down Down Enter \"!\" Enter");
    ASSERT_TRUE(runs_out_of_keys([&] { edit_key_hints(session); }));
    EXPECT_EQ(seen_row(24), defaults.key_hint(platform::KeyHint::key_hint_list));
    EXPECT_EQ(session.desktop.key_hint(platform::KeyHint::editor_view),
              defaults.key_hint(platform::KeyHint::editor_view) + "!");
    // The third line ("editor, view only") is the highlighted one.
    const platform::Screen& screen = backend.screen();
    int found = -1;
    for (int r = 0; r < 24 && found < 0; ++r)
        if (screen.row_text(r).find(" editor, view only") != std::string::npos)
            found = r;
    ASSERT_GE(found, 0) << seen();
    int column = static_cast<int>(screen.row_text(found).find("editor, view only"));
    EXPECT_EQ(screen.at({found, column}).attr, platform::highlight_attr(121));
}

}  // namespace
}  // namespace shell::testing
