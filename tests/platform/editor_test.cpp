/*
 * Runs the whole editor on a headless desktop by key scripts and checks the text it returns, its
 * status and the screen. The helper edit makes a window, runs the script in it and reports whether
 * the editor returned. Tests of results let the script end with F10 or Esc, while tests of the
 * screen let it run out, so that the last presented screen shows the moment of interest. Later
 * tests cover inserted files, an external editor, the help file, pastes and the request to quit.
 * They use real files and environment variables, which a fixture sets up and clears.
 */
#include "platform/editor.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/editor_external.hpp"
#include "platform/highlight.hpp"
#include "tests/platform/component_bench.hpp"
#include "tests/support/temp_dir.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The edit window of the text slots: number 17, grey on black, frame 43.
WindowSpec edit_window() { return WindowSpec{17, 7, 43, "The given description...", 0, 0, 24, 80}; }

// Fixed header texts let the tests compare whole screen rows. The cursor is a signed byte offset,
// since tests also pass negative ones and ones past the end.
EditorRequest request_for(const std::string& text, std::int64_t cursor = 0) {
    EditorRequest request;
    request.text = text;
    request.mode_text = "EDIT";
    request.file_text = "FAMILY.SAY";
    request.cursor = cursor;
    return request;
}

// If the script ran out, result is empty because the call never finished. If the editor returned,
// an empty result means that it refused to start.
struct Edited {
    bool returned = false;  // before the script ran out
    std::optional<EditorResult> result;
};

// The window must exist before the call, since the editor works in the current window. The bench
// belongs to the caller, who can look at its screens and windows afterwards.
Edited edit(ComponentBench& bench, const EditorRequest& request, const std::string& script,
            const WindowSpec& window = edit_window()) {
    bench.desktop.windows().make(window);
    Edited edited;
    edited.returned = bench.run(script, [&] { edited.result = run_editor(bench.desktop, request); });
    return edited;
}

TEST(Editor, ShowsHeaderMessageAndTextWithTheCursorAtTheOffset) {
    ComponentBench bench;
    EditorRequest request = request_for("/* nil text */\n  second line\n", 17);
    request.message = "<verb> not defined: ";
    Edited edited = edit(bench, request, "");
    EXPECT_FALSE(edited.returned);
    EXPECT_EQ(bench.shown(0, 5),
              "┌───────────────────────────The given description...───────────────────────────┐\n"
              "│ EDIT  FAMILY.SAY                                       Line 2  Col 3  Insert │\n"
              "│ <verb> not defined:                                                          │\n"
              "│/* nil text */                                                                │\n"
              "│  second line                                                                 │\n"
              "│                                                                              │\n");
    const Screen& screen = bench.backend.screen();
    EXPECT_EQ(screen.cursor, (Point{4, 3}));
    EXPECT_TRUE(screen.cursor_visible);
    // The header has the highlighted form of the window's colour 7, the text the plain one.
    EXPECT_EQ(screen.at({1, 1}).attr, highlight_attr(7));
    EXPECT_EQ(screen.at({3, 1}).attr, 7);
}

TEST(Editor, StatusAndText) {
    struct Row {
        const char* name;
        const char* text;
        std::int64_t cursor;
        const char* script;
        const char* result;
        int status;
    };
    // Offsets outside the text are brought to its nearer end. In "find again" the first search
    // stops at 0, a match at the cursor, and the two repeats go to 3 and 6. In the WordStar row
    // the block is "a", copied to the end; after it is hidden, the delete finds no block and the
    // text stays "abcdefa". In "undo a word" the blank goes with "def".
    const Row rows[] = {
        {"F10 accepts", "abc", 0, "F10", "abc", 0},
        {"Esc leaves, keeping the edit", "abc", 0, "\"x\" Esc", "xabc", 1},
        {"typing at the offset", "abc", 2, "\"XY\" F10", "abXYc", 0},
        {"an offset past the end", "abc", 99, "\"!\" F10", "abc!", 0},
        {"a negative offset", "abc", -5, "\"!\" F10", "!abc", 0},
        {"end of line", "ab\ncd", 0, "End \"!\" F10", "ab!\ncd", 0},
        {"enter keeps the indentation", "  ab\n  cd", 0, "Down End Enter \"x\" F10", "  ab\n  cd\n  x", 0},
        {"backspace joins", "ab\ncd", 0, "C-End Home Backspace F10", "abcd", 0},
        {"delete joins", "ab\ncd", 0, "End Del F10", "abcd", 0},
        {"overwrite", "abcd", 1, "Ins \"XY\" F10", "aXYd", 0},
        {"tab", "ab", 2, "Tab \"|\" F10", "ab      |", 0},
        {"delete a line", "one\ntwo\nthree", 5, "C-y F10", "one\nthree", 0},
        {"undo a word", "", 0, "\"abc def\" C-z F10", "abc", 0},
        {"undo with Alt+U", "", 0, "\"abc\" A-u \"x\" F10", "x", 0},
        {"start and end of text", "ab\ncd\nef", 4, "C-PgUp \"<\" C-PgDn \">\" F10", "<ab\ncd\nef>", 0},
        {"words", "foo bar", 0, "C-Right \"_\" F10", "foo _bar", 0},
        {"copy a block", "abcdef", 0, "F3 Right Right F3 End A-c F10", "abcdefab", 0},
        {"move a block", "abcdef", 0, "F3 Right Right F3 End C-x F10", "cdefab", 0},
        {"move with Alt+M", "abcdef", 4, "F3 Right Right F3 Home A-m F10", "efabcd", 0},
        {"delete a block", "abcdef", 1, "F3 Right Right Right F3 C-d F10", "aef", 0},
        {"delete with Alt+D, open mark", "abcdef", 1, "F3 Right Right A-d F10", "adef", 0},
        {"a hidden block does nothing", "abcdef", 0, "F3 Right F3 F4 End C-d F10", "abcdef", 0},
        {"WordStar block keys", "abcdef", 0, "C-k b Right C-k k End C-k c C-k h C-k y F10", "abcdefa", 0},
        {"find, then type there", "one two three", 0, "C-f \"THR\" Enter \"[\" F10", "one two [three", 0},
        {"find again", "ab ab ab", 0, "A-f \"ab\" Enter C-l A-n \"|\" F10", "ab ab |ab", 0},
        {"find again without a text asks for one", "xyz", 0, "C-l \"z\" Enter \"|\" F10", "xy|z", 0},
        {"find cancelled", "xyz", 0, "C-f \"z\" Esc \"|\" F10", "|xyz", 0},
        {"control keys insert nothing", "ab", 0, "C-a C-b C-e F2 F9 F10", "ab", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ComponentBench bench;
        Edited edited = edit(bench, request_for(row.text, row.cursor), row.script);
        // Asserted, because the lines below read the result, which is missing if the script ran
        // out.
        ASSERT_TRUE(edited.returned);
        ASSERT_TRUE(edited.result);
        EXPECT_EQ(edited.result->text, row.result);
        EXPECT_EQ(static_cast<int>(edited.result->status), row.status);
        // Prompts opened on the way must have closed their windows, leaving the caller's window
        // alone and current.
        EXPECT_EQ(bench.desktop.windows().numbers(), std::vector<int>{17});
        EXPECT_EQ(bench.desktop.windows().current_number(), 17);
    }
}

TEST(Editor, NoticesOnTheMessageLine) {
    struct Row {
        const char* script;
        const char* notice;
    };
    const Row rows[] = {
        {"C-f \"zz\" Enter", " \"zz\" not found."},
        {"C-z", " Nothing to undo."},
        {"A-c", " No block is marked."},
        {"F3 Right Right F3 Left C-x", " A block cannot move into itself."},
        {"C-k", " Ctrl+K:  B=block start  K=block end  C=copy  V=move  Y=delete  H=hide"},
    };
    for (const Row& row : rows) {
        ComponentBench bench;
        EditorRequest request = request_for("abcdef");
        request.message = "the message";
        EXPECT_FALSE(edit(bench, request, row.script).returned);
        // The frame character takes three bytes in UTF-8, so substr(3) starts at the first inner
        // column. The notice is padded to the 78 inner columns; comparing the full row shows that
        // nothing of the request's message is left beside it.
        EXPECT_EQ(bench.backend.screen().row_text(2).substr(3), std::string(row.notice) + std::string(78 - std::strlen(row.notice), ' ') + "│") << row.script;
    }
    ComponentBench bench;
    EditorRequest request = request_for("abcdef");
    request.message = "the message";
    EXPECT_FALSE(edit(bench, request, "C-z Right").returned);  // the notice lasts one key
    EXPECT_EQ(bench.backend.screen().row_text(2).substr(3, 13), " the message ");
}

TEST(Editor, ViewOnlyRefusesChanges) {
    ComponentBench bench;
    EditorRequest request = request_for("abc\ndef", 4);
    request.mode_text = "DISPLAY";
    request.editable = false;
    // The further message takes a row of its own, so the text starts at row 4 instead of 3.
    request.further_message = "$file declared as @likes(person,person)";
    // Each key before Down would change the text or bring in other text if it were allowed. F10
    // still counts as accepting, with the text as it was.
    Edited edited = edit(bench, request, "\"x\" Del Enter Backspace Tab C-y F7 F8 A-c Down F10");
    ASSERT_TRUE(edited.returned);
    EXPECT_EQ(edited.result->text, "abc\ndef");
    EXPECT_EQ(edited.result->status, EditorStatus::accepted);

    ComponentBench shown;
    // The script stops right after the refused key, while the notice still stands in the message
    // line.
    EXPECT_FALSE(edit(shown, request, "\"x\"").returned);
    EXPECT_EQ(shown.shown(1, 4),
              "│ DISPLAY  FAMILY.SAY                                 Line 2  Col 1  View only │\n"
              "│ View only: this text cannot be changed.                                      │\n"
              "│ $file declared as @likes(person,person)                                      │\n"
              "│abc                                                                           │\n");
}

TEST(Editor, ScrollsLongLinesSideways) {
    ComponentBench bench;
    std::string line;
    // Twenty pieces of nine bytes make 180 columns, so End puts the cursor at Col 181, far beyond
    // the window.
    for (int i = 0; i < 20; ++i)
        line += "word" + std::to_string(i % 10) + "____";
    Edited edited = edit(bench, request_for(line + "\nshort"), "End");
    EXPECT_FALSE(edited.returned);
    const Screen& screen = bench.backend.screen();
    EXPECT_NE(screen.row_text(1).find("Line 1  Col 181"), std::string::npos);
    Point cursor = screen.cursor;
    EXPECT_EQ(cursor.row, 3);
    std::string before;
    // Reads back from the cursor's cell, so the check holds however far the editor has scrolled,
    // as long as the end of the line is in view.
    for (int c = cursor.column - 9; c <= cursor.column; ++c)
        before += static_cast<char>(screen.at({3, c}).ch);
    EXPECT_EQ(before, "word9____ ");  // the end of the line, then the cursor's cell
    ComponentBench back;
    // On the short line the view must scroll back to column 0, or the row would look empty.
    EXPECT_FALSE(edit(back, request_for(line + "\nshort"), "End Down").returned);
    EXPECT_EQ(back.backend.screen().row_text(4), "│short" + std::string(73, ' ') + "│");
}

TEST(Editor, ShowsEveryByteAsACellByte) {
    ComponentBench bench;
    EXPECT_FALSE(edit(bench, request_for(std::string("a\x01\x1b\x7f\xff\tb", 7)), "").returned);
    const Screen& screen = bench.backend.screen();
    // The tab is at column 5 and fills columns 5 to 7 with blanks, which puts 'b' at column 8. The
    // other bytes, control codes included, go into their cells unchanged.
    const unsigned char expected[] = {'a', 0x01, 0x1b, 0x7f, 0xff, ' ', ' ', ' ', 'b'};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(screen.at({3, 1 + i}).ch, expected[i]) << i;
}

TEST(Editor, ZoomFillsTheScreenAndComesBack) {
    WindowSpec small{20, 79, 81, "<data> error", 4, 8, 18, 64};
    ComponentBench bench;
    EXPECT_FALSE(edit(bench, request_for("abc"), "F5", small).returned);
    // Zoomed: no frame, the header on the top row, the text from column 0,
    // and the message line says how to go back.
    EXPECT_EQ(bench.backend.screen().row_text(0).rfind(" EDIT  FAMILY.SAY", 0), 0u);
    EXPECT_EQ(bench.backend.screen().row_text(1), " Zoomed to the whole screen: F5 again goes back.");
    EXPECT_EQ(bench.backend.screen().row_text(2), "abc");
    ComponentBench twice;
    // Typing goes on at the same offset through both switches: 'x' goes in while zoomed, 'y' right
    // after it in the small window.
    Edited edited = edit(twice, request_for("abc"), "F5 \"x\" F5 \"y\" F10", small);
    ASSERT_TRUE(edited.returned);
    EXPECT_EQ(edited.result->text, "xyabc");
    EXPECT_EQ(twice.desktop.windows().numbers(), std::vector<int>{20});
    ComponentBench back;
    EXPECT_FALSE(edit(back, request_for("abc"), "F5 F5", small).returned);
    // The window begins at row 4 again, so the top row is blank and the header is at row 5, below
    // the frame.
    EXPECT_EQ(back.backend.screen().row_text(0), "");
    EXPECT_NE(back.backend.screen().row_text(5).find("EDIT  FAMILY.SAY"), std::string::npos);
}

TEST(Editor, RefusesAWindowTooSmall) {
    ComponentBench bench;
    // Four rows are used up by the frame, the header and the message line, with none left for
    // text. No script is pushed, so the refusal has to come before a key is read; waiting for one
    // would throw.
    bench.desktop.windows().make(WindowSpec{20, 7, 43, "", 0, 0, 4, 30});
    EXPECT_FALSE(run_editor(bench.desktop, request_for("abc")));
    ComponentBench none;
    EXPECT_FALSE(run_editor(none.desktop, request_for("abc")));
}

// Gives each test a directory of its own and keeps the editor variables from reaching the next
// test, since the environment is shared by the whole process.
class EditorFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // Short whatever the checkout's path: the F7 dialog takes names of
        // fewer than 80 characters.
        scratch = std::make_unique<test_support::TempDir>("vkedit");
        dir = scratch->path();
    }
    // Removes both variables even if they were set before the tests began; a test that needs one
    // has to set it itself.
    void TearDown() override {
        scratch.reset();
        unsetenv("VISUAL");
        unsetenv("EDITOR");
    }
    std::unique_ptr<test_support::TempDir> scratch;
    std::string dir;
};

TEST_F(EditorFiles, F7InsertsAFileAtTheCursor) {
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // when the editor reads it.
    std::ofstream(dir + "/part.SAY") << "inserted\r\ntext";
    ComponentBench bench;
    // The name is typed without its extension and part.SAY is found. Its CR LF comes in as a plain
    // line break, and the cursor stays in front of the inserted text, where the "|" is typed.
    Edited edited = edit(bench, request_for("ab", 1), "F7 \"" + dir + "/part\" Enter \"|\" F10");
    ASSERT_TRUE(edited.returned);
    EXPECT_EQ(edited.result->text, "a|inserted\ntextb");
    ComponentBench missing;
    EXPECT_FALSE(edit(missing, request_for("ab"), "F7 \"" + dir + "/none.txt\" Enter").returned);
    EXPECT_NE(missing.backend.dump_text().find("The file none.txt cannot be read: it does not exist."),
              std::string::npos);
}

TEST_F(EditorFiles, F8EditsInTheExternalEditor) {
    struct Row {
        // An empty string sets the variable to nothing, whereas a null editor removes it; the
        // first row also checks that EDITOR is not needed when VISUAL names a command.
        const char* visual;
        const char* editor;
        const char* result;
        const char* notice;
    };
    // The commands run without a terminal: sed -i changes the file in place and false just ends
    // with status 1. A failed command must leave the text as it was.
    const Row rows[] = {
        {"sed -i s/a/b/g", nullptr, "bbc\nb", ""},
        {"", "sed -i s/c/C/", "aaC\na", ""},                 // an empty VISUAL: EDITOR
        {"false", nullptr, "aac\na", "The external editor ended with status 1; the text is kept."},
        {"/nonexistent/editor --wait", nullptr, "aac\na", "The external editor \"/nonexistent/editor\" could not be started."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.visual);
        setenv("VISUAL", row.visual, 1);
        if (row.editor)
            setenv("EDITOR", row.editor, 1);
        else
            unsetenv("EDITOR");
        ComponentBench bench;
        Edited edited = edit(bench, request_for("aac\na"), "F8 F10");
        ASSERT_TRUE(edited.returned);
        EXPECT_EQ(edited.result->text, row.result);
        // A second run stops right after F8, because the F10 of the first would end the editor
        // before the notice could be read.
        ComponentBench shown;
        EXPECT_FALSE(edit(shown, request_for("aac\na"), "F8").returned);
        // Skips the frame's three bytes and one blank. An empty notice takes zero characters, so
        // those rows check the text alone.
        EXPECT_EQ(shown.backend.screen().row_text(2).substr(4, std::strlen(row.notice)), row.notice);
    }
    setenv("VISUAL", "sed -i s/a/b/g", 1);
    ComponentBench undo;
    Edited edited = edit(undo, request_for("aac\na"), "F8 C-z F10");
    EXPECT_EQ(edited.result->text, "aac\na");  // one undo step takes the whole edit back
}

TEST_F(EditorFiles, F8AndF7TakeUtf8Files) {
    // The external editor sees the text as UTF-8 and its UTF-8 comes back as
    // the screen's characters (\x82 is é, \x81 ü); a character the screen
    // lacks (€) makes the file come back byte for byte.
    const std::pair<const char*, const char*> rows[] = {
        {"sed -i s/\xc3\xa9/\xc3\xbc/", "caf\x81"},
        {"sed -i s/\xc3\xa9/\xe2\x82\xac/", "caf\xe2\x82\xac"},
    };
    for (const auto& [visual, result] : rows) {
        SCOPED_TRACE(visual);
        setenv("VISUAL", visual, 1);
        ComponentBench bench;
        // One run covers both directions: sed matches the two UTF-8 bytes of é, so byte 82 must
        // have been converted on the way out, and what sed writes is converted on the way back if
        // it can be.
        Edited edited = edit(bench, request_for("caf\x82"), "F8 F10");
        ASSERT_TRUE(edited.returned);
        EXPECT_EQ(edited.result->text, result);
    }
    // F7 converts in the same way: C2 BD is ½ in UTF-8, which is byte AB in CP437.
    std::ofstream(dir + "/part.SAY") << "\xc2\xbd";
    ComponentBench bench;
    Edited edited = edit(bench, request_for(""), "F7 \"" + dir + "/part\" Enter F10");
    ASSERT_TRUE(edited.returned);
    EXPECT_EQ(edited.result->text, "\xab");
}

// The first argument that holds a word wins and is split at blanks into command and arguments. A
// null one and one of blanks or tabs alone count as not given, and vi is the last resort.
TEST(ExternalEditor, CommandChoice) {
    EXPECT_EQ(external_editor_command("code --wait", "nano"), (std::vector<std::string>{"code", "--wait"}));
    EXPECT_EQ(external_editor_command("  ", "nano"), (std::vector<std::string>{"nano"}));
    EXPECT_EQ(external_editor_command(nullptr, nullptr), (std::vector<std::string>{"vi"}));
    EXPECT_EQ(external_editor_command(nullptr, "\t"), (std::vector<std::string>{"vi"}));
}

TEST_F(EditorFiles, F1ShowsTheHelpFile) {
    std::string help = dir + "/help.txt";
    std::ofstream out(help);
    for (int i = 1; i <= 60; ++i)
        out << "help line " << i << "\n";
    // Closed by hand, since the stream lives to the end of the test and buffered lines might not
    // be in the file yet when the editor opens it.
    out.close();
    EditorRequest request = request_for("abc");
    request.help_file = help;
    ComponentBench bench;
    EXPECT_FALSE(edit(bench, request, "F1 PgDn").returned);
    EXPECT_NE(bench.backend.screen().row_text(0).find("Help: help.txt"), std::string::npos);
    EXPECT_EQ(bench.backend.screen().row_text(1), "│help line 22" + std::string(66, ' ') + "│");
    ComponentBench back;
    // End belongs to the help viewer and must not move the editor's cursor, so the 'x' typed after
    // Esc lands at offset 0.
    Edited edited = edit(back, request, "F1 End Esc \"x\" F10");
    ASSERT_TRUE(edited.returned);
    EXPECT_EQ(edited.result->text, "xabc");
    EXPECT_EQ(back.desktop.windows().numbers(), std::vector<int>{17});
    request.help_file = dir + "/missing.txt";
    ComponentBench missing;
    EXPECT_FALSE(edit(missing, request, "F1").returned);
    EXPECT_NE(missing.backend.screen().row_text(1).find("The help file "), std::string::npos);
}

// A text of a megabyte: every key is one edit of the buffer and one draw of
// the visible lines, never a pass per line of the text.
TEST(Editor, LargeText) {
    std::string big;
    // The number in a line is the size of the text before it, so the lines all differ.
    while (big.size() < (1u << 20))
        big += "claim(" + std::to_string(big.size()) + ").\n";
    ComponentBench bench;
    // Three bytes are typed and Del takes one, so the text grows by two. The 'z' stays in front
    // because Del takes a byte behind it, and the 'x' typed at the very end stays last.
    Edited edited = edit(bench, request_for(big), "C-End \"x\" PgUp PgUp \"y\" C-Home \"z\" C-f \"(1000)\" Enter Del F10");
    ASSERT_TRUE(edited.returned);
    EXPECT_EQ(edited.result->text.size(), big.size() + 2);
    EXPECT_EQ(edited.result->text.front(), 'z');
    EXPECT_EQ(edited.result->text.back(), 'x');
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A paste comes in as it stands: Enter keeps no indentation and Tab is a tab
// byte, whether the terminal marks the paste or the keys come in one burst.
TEST(EditorPaste, TakesAPasteWithoutAutoIndent) {
    struct Row {
        const char* name;
        const char* script;
        bool burst;  // the keys arrive faster than typing
        const char* text;
    };
    // The text is "  x" with the cursor at its end. Typed, Enter brings the two blanks of
    // indentation and Tab fills columns 3 to 7 with five blanks. Pasted, the blanks before 'y'
    // come from the paste itself, and the tab stays one byte.
    const Row rows[] = {
        {"typed", "Enter \"y\" Tab \"z\" F10", false, "  x\n  y     z"},
        // After the paste Enter indents again.
        {"bracketed paste", "PasteBegin Enter \"  y\" Tab PasteEnd Enter \"w\" F10", false, "  x\n  y\t\n  w"},
        {"one burst", "Enter \"y\" Tab \"z\" F10", true, "  x\ny\tz"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ComponentBench bench;
        // Set before the run, since the editor takes in the script's keys while edit is working.
        bench.backend.typeahead = row.burst;
        Edited edited = edit(bench, request_for("  x", 3), row.script);
        ASSERT_TRUE(edited.returned);
        EXPECT_EQ(edited.result->text, row.text);
    }
}

TEST(EditorHeader, MarksAChangedTextAndAViewOnlyOne) {
    ComponentBench bench;
    EXPECT_FALSE(edit(bench, request_for("ab"), "").returned);
    EXPECT_EQ(bench.backend.screen().row_text(1).find("Modified"), std::string::npos);
    ComponentBench typed;
    EXPECT_FALSE(edit(typed, request_for("ab"), "\"c\"").returned);
    // The mark stands in front of the position, so one search covers the mark, the column after
    // the typed byte and the insert mode.
    EXPECT_NE(typed.backend.screen().row_text(1).find("Modified  Line 1  Col 2  Insert"), std::string::npos);
    ComponentBench undone;  // back to the text it was given: no mark
    EXPECT_FALSE(edit(undone, request_for("ab"), "\"c\" Backspace").returned);
    EXPECT_EQ(undone.backend.screen().row_text(1).find("Modified"), std::string::npos);
}

TEST(EditorDialogs, F7DialogSaysWhatItDoes) {
    ComponentBench bench;
    EXPECT_FALSE(edit(bench, request_for("ab"), "F7").returned);
    // Looks through the whole screen, so the test does not depend on where the dialog is placed.
    EXPECT_NE(bench.backend.dump_text().find("Insert a file at the cursor"), std::string::npos);
}

// Ctrl+Q at the size notice while editing: the edited text leaves with the
// request to end, an unchanged one does not.
TEST(Editor, QuitTakesTheEditedTextAlong) {
    for (bool change : {true, false}) {
        ComponentBench bench;
        bench.desktop.windows().make(edit_window());
        // The script is pushed by hand and the editor called directly, so that the QuitRequest can
        // be caught here and its text examined.
        ASSERT_TRUE(bench.backend.push_script(change ? "\"x\" QUIT" : "Right QUIT"));
        try {
            run_editor(bench.desktop, request_for("ab"));
            // A normal return would mean that the request to end was lost on the way.
            ADD_FAILURE() << "the editor returned";
        } catch (const QuitRequest& quit) {
            // With 'x' typed at offset 0 the request carries "xab". Right merely moves the cursor,
            // so nothing is carried and a caller can tell that there is no edit to keep.
            EXPECT_EQ(quit.editor_text, change ? std::optional<std::string>("xab") : std::nullopt);
        }
        // The exception passes through the editor, which must still leave the window list as it
        // found it.
        EXPECT_EQ(bench.desktop.windows().numbers(), std::vector<int>{17});
    }
}

}  // namespace
}  // namespace platform
