// Which key-hint text each component shows on the cue line while it runs.

#include <gtest/gtest.h>

#include <functional>

#include "platform/colour_chooser.hpp"
#include "platform/cue_hint.hpp"
#include "platform/editor.hpp"
#include "platform/file_dialog.hpp"
#include "platform/long_list.hpp"
#include "platform/menu_bar.hpp"
#include "platform/pick_list.hpp"
#include "tests/platform/component_bench.hpp"

namespace platform {
namespace {

// Both written to the cue line and compared with row 24. It is shorter than 80 columns and
// row_text leaves out trailing blanks, so the same string serves for both.
const char* const caller_cue = "[view] the caller's own cue line";

// "About" has no entries of its own, so the script "a" runs its action and the bar waits again;
// "UI" has two, so "u" opens the sub-list.
std::vector<MenuEntry> menu() { return {{"About", {}}, {"UI", {"set colors", "save colors"}}}; }

EditorRequest view_only() {
    EditorRequest request;
    request.text = "abc";
    request.editable = false;
    return request;
}

TEST(ComponentHints, CueLineWhileRunning) {
    struct Row {
        const char* name;
        bool caller_cue_line;  // the caller shows a cue line of its own
        const char* script;    // runs out while the component waits
        std::function<void(Desktop&)> run;
        std::optional<KeyHint> shown;  // nullopt: the caller's cue line stays
    };
    const Row rows[] = {
        {"pick list under a cue line", true, "", [](Desktop& d) { pick_list(d, {"T", {"a", "b"}}); },
         KeyHint::pick_list},
        {"pick list alone", false, "", [](Desktop& d) { pick_list(d, {"T", {"a", "b"}}); }, KeyHint::pick_list},
        {"long list", true, "", [](Desktop& d) { long_list(d, {"T", {"a", "b"}}); }, KeyHint::long_list},
        {"file prompt", true, "", [](Desktop& d) { file_name_dialog(d, {{9, 18}, 112, 94, "say", "x", "/tmp"}); },
         KeyHint::file_prompt},
        {"colour chooser", true, "", [](Desktop& d) { choose_colour(d, ColourPart::interior); },
         KeyHint::colour_chooser},
        {"editor under a cue line", true, "", [](Desktop& d) { run_editor(d, EditorRequest{}); }, KeyHint::editor},
        {"view-only editor under a cue line", true, "", [](Desktop& d) { run_editor(d, view_only()); }, std::nullopt},
        {"editor alone", false, "", [](Desktop& d) { run_editor(d, EditorRequest{}); }, KeyHint::editor},
        {"view-only editor alone", false, "", [](Desktop& d) { run_editor(d, view_only()); }, KeyHint::editor_view},
        {"editor marking a block", true, "F3 Right", [](Desktop& d) { run_editor(d, EditorRequest{"abc"}); },
         KeyHint::editor_block},
        {"editor after Ctrl+K", true, "C-k", [](Desktop& d) { run_editor(d, EditorRequest{"abc"}); },
         KeyHint::editor_block},
        {"editor with a whole block", true, "F3 Right F3", [](Desktop& d) { run_editor(d, EditorRequest{"abc"}); },
         KeyHint::editor},
        {"menu bar", true, "", [](Desktop& d) { run_menu_bar(d, menu(), 26, [](int, int) { return true; }); },
         KeyHint::menu_bar},
        {"menu bar's sub-list", true, "u", [](Desktop& d) { run_menu_bar(d, menu(), 26, [](int, int) { return true; }); },
         KeyHint::sub_menu},
        {"menu bar after an action", true, "a", [](Desktop& d) { run_menu_bar(d, menu(), 26, [](int, int) { return true; }); },
         KeyHint::menu_bar},
        {"pick list for key hints", true, "",
         [](Desktop& d) {
             // The request's own hint takes the place of KeyHint::pick_list, which the first two
             // rows expect when none is set.
             PickListRequest r{"T", {"a", "b"}};
             r.hint = KeyHint::key_hint_list;
             pick_list(d, r);
         },
         KeyHint::key_hint_list},
        {"editor's find prompt", true, "C-f", [](Desktop& d) { run_editor(d, EditorRequest{"abc"}); },
         KeyHint::line_input},
        {"editor's help", true, "F1", [](Desktop& d) { run_editor(d, EditorRequest{"abc"}); }, KeyHint::help_viewer},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh bench for each row keeps windows and presented screens of earlier rows out of
        // the comparison.
        ComponentBench bench;
        WindowStack& windows = bench.desktop.windows();
        if (row.caller_cue_line) {
            // One row high at row 24, the row in which the components show their hints.
            windows.make(WindowSpec{cue_line_window, 94, 0, "", 24, 0, 1, 80});
            windows.write_run({0, 0}, 80, caller_cue);
        }
        // Rows 0 to 23, so row 24 stays free for the hint. The editor rows need this window:
        // run_editor refuses to start without one.
        windows.make(WindowSpec{17, 7, 43, "", 0, 0, 24, 80});
        // False means that the component was still waiting for a key. Had it returned, the
        // presented screen would no longer be the one with its hint.
        EXPECT_FALSE(bench.run(row.script, [&] { row.run(bench.desktop); }));
        // A row with a hint expects the desktop's text for it, whoever had the line before.
        // Without one the caller's cue line must still stand, or the row must be blank if there
        // was none.
        std::string expected = row.shown ? bench.desktop.key_hint(*row.shown) : row.caller_cue_line ? caller_cue : "";
        // The backend keeps what was presented during the wait. Leaving the component changes the
        // desktop's screen but presents nothing more, so the two screens are compared with
        // different texts.
        EXPECT_EQ(bench.backend.screen().row_text(24), expected);
        // Every hint is gone with its component.
        EXPECT_EQ(bench.desktop.screen().row_text(24), row.caller_cue_line ? caller_cue : "");
    }
}

}  // namespace
}  // namespace platform
