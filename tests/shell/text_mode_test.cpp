// A user in the text modes: loading, compiling, fixing a fault in the editor,
// saving, renaming and discarding, watched on the screen and in the Events
// window.

#include "shell/text_mode.hpp"

#include <sys/stat.h>

#include <algorithm>

#include "shell/compile_loop.hpp"

#include "tests/shell/workbench_fixture.hpp"

namespace shell::testing {
namespace {

const std::string small_description =
    "$map !person -> {$name}\n"
    "$topic @parent(!person, !person)\n"
    "$para @parent\n"
    "$rule @parent(ann, bob).\n"
    "$end_para\n";

// The comma between the two logos of the topic is missing.
const std::string faulty_description =
    "$map !person -> {$name}\n"
    "$topic @parent(!person !person)\n";
const std::size_t fault_offset = faulty_description.find("!person)");

using TextModeTest = WorkbenchTest;

TEST_F(TextModeTest, LoadAnExample) {
    write_file("FAMILY.SAY", small_description);
    keys("l \"FAMILY\" Enter");
    run_text_mode(ctx, SlotKind::say);
    const SlotState& slot = session.slots.slot_record(SlotKind::say);
    EXPECT_EQ(slot.text, SlotText::clean(small_description));
    ASSERT_FALSE(slot.file.is_nil());
    EXPECT_EQ(*slot.file.pc_dos, path_of("FAMILY.SAY"));
    EXPECT_EQ(last_events(5), (std::vector<std::string>{"", "<description> mode!", shown(path_of("FAMILY.SAY")),
                                                        "<description> loaded.", "exit <description> mode."}));
}

TEST_F(TextModeTest, ViewShowsTheBeginningOfTheTextUnderItsFileName) {
    write_file("family.SAY", small_description);
    keys("l \"family.SAY\" Enter");
    run_text_mode(ctx, SlotKind::say);
    ASSERT_TRUE(runs_out_of_keys([&] { run_text_mode(ctx, SlotKind::say); }));
    // The view window (row 4, column 6, 18 x 64) with its title and the text,
    // the text menu on top of it, the cue line at the bottom.
    EXPECT_NE(seen_row(4).find("family.SAY"), std::string::npos) << seen();
    EXPECT_NE(seen_row(5).find("$map !person -> {$name}"), std::string::npos) << seen();
    EXPECT_NE(seen().find("edit/compile text"), std::string::npos) << seen();
    EXPECT_NE(seen().find("discard text"), std::string::npos) << seen();
    EXPECT_EQ(seen_row(24), std::string(view_cue_text));
    // Leaving the menu with Esc ends the mode without a change.
    keys("Esc");
    run_text_mode(ctx, SlotKind::say);
    EXPECT_EQ(last_events(1), std::vector<std::string>{"exit <description> mode."});
}

TEST_F(TextModeTest, CompileAnUntouchedText) {
    write_file("small.SAY", small_description);
    keys("l \"small\" Enter");
    run_text_mode(ctx, SlotKind::say);
    keys("e F10");
    run_text_mode(ctx, SlotKind::say);
    EXPECT_EQ(last_events(5),
              (std::vector<std::string>{"<description> not changed.",
                                        "<description> scanned.", "<description> parsed.",
                                        "<description> compiled.", "exit <description> mode."}));
    EXPECT_NE(ctx.kb.find_topic("parent"), nullptr);
    EXPECT_EQ(session.slots.slot_record(SlotKind::say).text.state, TextState::clean);
}

TEST_F(TextModeTest, AnEmptySlotCompilesItsNilComment) {
    keys("e");
    ASSERT_TRUE(runs_out_of_keys([&] { run_text_mode(ctx, SlotKind::say); }));
    EXPECT_NE(seen().find("/* nil text */"), std::string::npos) << seen();
    keys("e F10");
    run_text_mode(ctx, SlotKind::say);
    EXPECT_EQ(last_events(5),
              (std::vector<std::string>{"<description> not changed.", "<description> scanned.",
                                        "<description> parsed.", "<description> compiled.",
                                        "exit <description> mode."}));
    EXPECT_TRUE(session.slots.slot_record(SlotKind::say).text.is_nil());
}

TEST_F(TextModeTest, FixASyntaxErrorInTheEditor) {
    write_file("faulty.SAY", faulty_description);
    keys("l \"faulty\" Enter");
    run_text_mode(ctx, SlotKind::say);
    keys("e F10");
    ASSERT_TRUE(runs_out_of_keys([&] { run_text_mode(ctx, SlotKind::say); }));
    // The editor is open again with the message, the cursor at the fault.
    std::string screen = seen();
    EXPECT_NE(screen.find("The given description..."), std::string::npos) << screen;
    EXPECT_NE(screen.find("expected"), std::string::npos) << screen;
    EXPECT_TRUE(backend.screen().cursor_visible);
    std::size_t line_start = faulty_description.rfind('\n', fault_offset) + 1;
    int column = static_cast<int>(fault_offset - line_start);
    int cursor_column = backend.screen().cursor.column;
    EXPECT_EQ(backend.screen().row_bytes(backend.screen().cursor.row).substr(cursor_column, 8), "!person)")
        << screen;
    EXPECT_GE(cursor_column, column);
    EXPECT_EQ(session.slots.slot_record(SlotKind::say).text.state, TextState::clean);
    EXPECT_EQ(ctx.kb.find_topic("parent"), nullptr);

}

TEST_F(TextModeTest, FixedTextIsMarkedAndCompiled) {
    write_file("faulty.SAY", faulty_description);
    keys("l \"faulty\" Enter");
    run_text_mode(ctx, SlotKind::say);
    // Compile, land at the fault, type the comma, compile again.
    keys("e F10 \",\" F10");
    run_text_mode(ctx, SlotKind::say);
    std::string fixed = faulty_description;
    fixed.insert(fault_offset, ",");
    EXPECT_EQ(session.slots.slot_record(SlotKind::say).text, SlotText::marked(fixed));
    EXPECT_NE(ctx.kb.find_topic("parent"), nullptr);
    EXPECT_EQ(last_events(5),
              (std::vector<std::string>{"<description> updated.", "<description> scanned.",
                                        "<description> parsed.", "<description> compiled.",
                                        "exit <description> mode."}));
}

TEST_F(TextModeTest, CompileTheQuestion) {
    write_file("d.SAY", small_description);
    write_file("q.ASK", "@parent(ann, Child).\n");
    keys("l \"d\" Enter");
    run_text_mode(ctx, SlotKind::say);
    keys("e F10");
    run_text_mode(ctx, SlotKind::say);
    keys("l \"q\" Enter");
    run_text_mode(ctx, SlotKind::ask);
    keys("e F10");
    run_text_mode(ctx, SlotKind::ask);
    EXPECT_NE(ctx.kb.question(), nullptr);
    EXPECT_EQ(last_events(5),
              (std::vector<std::string>{"<question> not changed.", "<question> scanned.", "<question> parsed.",
                                        "<question> compiled.", "exit <question> mode."}));
    // Loading another description clears the compiled question with it.
    keys("l \"d\" Enter");
    run_text_mode(ctx, SlotKind::say);
    EXPECT_EQ(ctx.kb.question(), nullptr);
}

TEST_F(TextModeTest, EscAfterAChangeAsksToDiscard) {
    write_file("d.SAY", small_description);
    keys("l \"d\" Enter");
    run_text_mode(ctx, SlotKind::say);
    // Answer y: the change is dropped.
    keys("e \"x\" Esc y");
    run_text_mode(ctx, SlotKind::say);
    EXPECT_EQ(session.slots.slot_record(SlotKind::say).text, SlotText::clean(small_description));
    EXPECT_EQ(last_events(3), (std::vector<std::string>{"modified <description> discarded.",
                                                        "<description> edit canceled.", "exit <description> mode."}));
    // Answer Enter (default no): the change is kept, marked, not compiled.
    keys("e \"x\" Esc Enter");
    run_text_mode(ctx, SlotKind::say);
    EXPECT_EQ(session.slots.slot_record(SlotKind::say).text, SlotText::marked("x" + small_description));
    EXPECT_EQ(last_events(3), (std::vector<std::string>{"<description> updated.", "<description> edit canceled.",
                                                        "exit <description> mode."}));
}

TEST_F(TextModeTest, SaveToANewFileAndOverAnExistingOne) {
    keys("e \"@a.\" Esc Enter");  // type a question, keep it without compiling
    run_text_mode(ctx, SlotKind::ask);
    ASSERT_EQ(session.slots.slot_record(SlotKind::ask).text, SlotText::marked("@a./* nil text */"));

    // No file yet: the dialog offers *.ASK; a bare name gets the extension.
    keys("s \"mine\" Enter");
    run_text_mode(ctx, SlotKind::ask);
    EXPECT_EQ(read_file("mine.ASK"), "@a./* nil text */");
    EXPECT_EQ(session.slots.slot_record(SlotKind::ask).text, SlotText::clean("@a./* nil text */"));
    EXPECT_EQ(last_events(3), (std::vector<std::string>{shown(path_of("mine.ASK")), "<question> saved.",
                                                        "exit <question> mode."}));

    // Clean now: saving asks first, then about the existing file.
    write_file("other.ASK", "old");
    keys("s y \"other\" Enter n");  // refuse to overwrite: the menu comes back
    ASSERT_TRUE(runs_out_of_keys([&] { run_text_mode(ctx, SlotKind::ask); }));
    EXPECT_EQ(read_file("other.ASK"), "old");
    keys("s y \"other\" Enter y");
    run_text_mode(ctx, SlotKind::ask);
    EXPECT_EQ(read_file("other.ASK"), "@a./* nil text */");
    EXPECT_EQ(*session.slots.slot_record(SlotKind::ask).file.pc_dos, path_of("other.ASK"));
}

TEST_F(TextModeTest, UnwritableFileIsNamedInABoxAndTheSlotKept) {
    keys("e \"@a.\" Esc Enter");
    run_text_mode(ctx, SlotKind::ask);
    keys("s \"nodir/x\" Enter");
    ASSERT_TRUE(runs_out_of_keys([&] { run_text_mode(ctx, SlotKind::ask); }));
    // The box names the file and waits for a key.
    std::string message = "Cannot write " + path_of("nodir/x.ASK") + ": the folder does not exist";
    EXPECT_NE(seen_row(9).find(platform::fit_line(message, 72)), std::string::npos) << seen();
    // Closing it brings the text menu back; Esc leaves the mode.
    keys("s \"nodir/x\" Enter Space Esc");
    run_text_mode(ctx, SlotKind::ask);
    EXPECT_EQ(session.slots.slot_record(SlotKind::ask).text, SlotText::marked("@a./* nil text */"));
    EXPECT_TRUE(session.slots.slot_record(SlotKind::ask).file.is_nil());
    // In the Events window the paths give way at the front, so that the
    // file's name stays visible.
    EXPECT_EQ(last_events(3),
              (std::vector<std::string>{shown(path_of("nodir/x.ASK")), shown(message), "exit <question> mode."}));
    EXPECT_EQ(platform::fit_line("Cannot write " + path_of("nodir/x.ASK"), 38), "Cannot write .../nodir/x.ASK");
}

TEST_F(TextModeTest, LoadingADirectoryIsReportedAndTheSlotKept) {
    fs::create_directory("folder.SAY");
    keys("l \"folder.SAY\" Enter");
    ASSERT_TRUE(runs_out_of_keys([&] { run_text_mode(ctx, SlotKind::say); }));
    // The box says why, the path giving way when the whole does not fit.
    std::string message = platform::fit_line("Cannot read " + path_of("folder.SAY") + ": it is a directory", 72);
    EXPECT_NE(seen_row(9).find(message), std::string::npos) << seen();
    keys("l \"folder.SAY\" Enter Space Esc");
    run_text_mode(ctx, SlotKind::say);
    EXPECT_TRUE(session.slots.slot_record(SlotKind::say).text.is_nil());
    EXPECT_TRUE(session.slots.slot_record(SlotKind::say).file.is_nil());
}

// A FIFO is refused at once ("Cannot read"), not waited on; saving over a
// link writes the file the link leads to and keeps the link.
TEST_F(TextModeTest, FifoIsNotReadAndALinkIsSavedThrough) {
    ASSERT_EQ(::mkfifo("cap.SAY", 0600), 0);
    keys("l \"cap.SAY\" Enter Space Esc");
    run_text_mode(ctx, SlotKind::say);
    EXPECT_TRUE(session.slots.slot_record(SlotKind::say).text.is_nil());
    EXPECT_EQ(last_events(2)[0], shown(cannot_read_message(path_of("cap.SAY"), "it is not a regular file")));

    fs::create_directory("real");
    write_file("real/mine.ASK", "old");
    fs::create_symlink("real/mine.ASK", "mine.ASK");
    keys("e \"@a.\" Esc Enter");
    run_text_mode(ctx, SlotKind::ask);
    keys("s \"mine\" Enter y");
    run_text_mode(ctx, SlotKind::ask);
    EXPECT_TRUE(fs::is_symlink("mine.ASK"));
    EXPECT_EQ(read_file("real/mine.ASK"), "@a./* nil text */");
}

TEST_F(TextModeTest, RenameAndDiscard) {
    write_file("d.SAY", small_description);
    keys("l \"d\" Enter");
    run_text_mode(ctx, SlotKind::say);
    keys("r \"e\" Enter");
    run_text_mode(ctx, SlotKind::say);
    EXPECT_EQ(session.slots.slot_record(SlotKind::say).text, SlotText::marked(small_description));
    EXPECT_EQ(last_events(3), (std::vector<std::string>{shown(path_of("e.SAY")),
                                                        "clean <description> renamed & marked.",
                                                        "exit <description> mode."}));
    EXPECT_FALSE(fs::exists("e.SAY"));
    keys("d y");
    run_text_mode(ctx, SlotKind::say);
    EXPECT_TRUE(session.slots.slot_record(SlotKind::say).text.is_nil());
    EXPECT_TRUE(session.slots.slot_record(SlotKind::say).file.is_nil());
    EXPECT_EQ(last_events(2),
              (std::vector<std::string>{"marked <description> discarded.", "exit <description> mode."}));
}

// X occurs only once in its rule: the parser shows the description read-only
// at it, with its own cue line.
const std::string singleton_description =
    "$map !p -> {a}\n$topic @q(!p)\n$para @q\n$rule @q(X).\n$end_para\n";

TEST_F(TextModeTest, SingletonWarningShowsTheTextReadOnly) {
    write_file("s.SAY", singleton_description);
    keys("l \"s\" Enter");
    run_text_mode(ctx, SlotKind::say);
    backend.keep_frames = true;
    // F10 at the warning goes on: the text compiles.
    keys("e F10 F10");
    run_text_mode(ctx, SlotKind::say);
    const platform::Screen* warning = nullptr;
    for (const platform::Screen& frame : backend.frames)
        if (frame.dump_text().find("DISPLAY") != std::string::npos)
            warning = &frame;
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->row_text(24), std::string(presentation::singleton_cue_text));
    EXPECT_NE(warning->dump_text().find("Caution: <variable> `X' occurs only once in this <rule>."),
              std::string::npos)
        << warning->dump_text();
    EXPECT_EQ(warning->row_bytes(warning->cursor.row).substr(warning->cursor.column, 3), "X).");
    EXPECT_NE(ctx.kb.find_topic("q"), nullptr);
    EXPECT_EQ(last_events(4), (std::vector<std::string>{"<description> (readonly) exit.", "<description> parsed.",
                                                        "<description> compiled.", "exit <description> mode."}));
}

TEST_F(TextModeTest, EscAtASingletonWarningGoesBackToEditing) {
    write_file("s.SAY", singleton_description);
    keys("l \"s\" Enter");
    run_text_mode(ctx, SlotKind::say);
    keys("e F10 Esc");
    ASSERT_TRUE(runs_out_of_keys([&] { run_text_mode(ctx, SlotKind::say); }));
    // The editor, editable again, with the warning and the cursor on X.
    EXPECT_NE(seen().find("EDIT "), std::string::npos) << seen();
    EXPECT_NE(seen().find("occurs only once"), std::string::npos) << seen();
    // The editor's key-hint text over the edit loop's cue line.
    EXPECT_EQ(seen_row(24), desktop.key_hint(platform::KeyHint::editor));
    EXPECT_EQ(ctx.kb.find_topic("q"), nullptr);
}

TEST_F(TextModeTest, CtrlCWhileCompilingIsReportedAndTheEditorComesBack) {
    write_file("s.SAY", singleton_description);
    keys("l \"s\" Enter");
    run_text_mode(ctx, SlotKind::say);
    // The break arrives while the parser waits at its warning.
    keys("e F10 BREAK");
    ASSERT_TRUE(runs_out_of_keys([&] { run_text_mode(ctx, SlotKind::say); }));
    EXPECT_NE(seen_row(9).find(" User break (Ctrl+C). "), std::string::npos) << seen();
    keys("e F10 BREAK Space Esc");
    run_text_mode(ctx, SlotKind::say);
    EXPECT_EQ(last_events(5), (std::vector<std::string>{"Interrupt!", "User break (Ctrl+C).",
                                                        "<description> not changed.", "<description> edit canceled.",
                                                        "exit <description> mode."}));
    EXPECT_FALSE(user_break.pending());
}

// The terminal shrinks while a long text compiles: nothing reads keys, yet
// the notice's Ctrl+Q ends the program at once (the text stays marked, to be
// kept), the keys typed at the notice before it dropped. With the screen
// shown, a compile reads no key.
TEST_F(TextModeTest, CtrlQAtTheSizeNoticeEndsALongCompile) {
    std::string text = "$map !n -> {$name}\n$topic @p(!n)\n$para @p\n";
    for (int i = 0; i < 20000; ++i)
        text += "$rule @p(n" + std::to_string(i) + ").\n";
    text += "$end_para\n";
    session.slots.set_slot_text(SlotKind::say, SlotText::marked(text));
    backend.notice_shown = true;
    keys("x Esc QUIT Space");
    EXPECT_THROW(compile_slot(ctx, SlotKind::say), platform::QuitRequest);
    EXPECT_EQ(backend.keys_left(), 1u);
    EXPECT_TRUE(session.slots.slot_record(SlotKind::say).text.is_marked());
    backend.notice_shown = false;
    EXPECT_TRUE(compile_slot(ctx, SlotKind::say));
    EXPECT_EQ(backend.keys_left(), 1u);
    EXPECT_NE(ctx.kb.find_topic("p"), nullptr);
}

// The compile's lines go into the view below its text: after a text that
// fills the view, and after a last line without a line break. A break at
// the singleton warning keeps them on the screen behind the message box.
TEST_F(TextModeTest, CompileLinesStartBelowTheViewedText) {
    std::string long_text = "$map !p -> {a}\n$topic @q(!p)\n$para @q\n";
    for (int i = 0; i < 20; ++i)
        long_text += "$rule @q(a) /* " + std::to_string(i) + " */.\n";
    long_text += "$rule @q(X).\n$end_para\n";
    // Lines enough to reach below the message box.
    const std::string short_text =
        "/* 1 */\n/* 2 */\n/* 3 */\n/* 4 */\n$map !p -> {a}\n$topic @q(!p)\n$para @q\n$rule @q(X).\n$end_para";
    for (const std::string& text : {long_text, short_text}) {
        write_file("s.SAY", text);
        keys("l \"s\" Enter");
        run_text_mode(ctx, SlotKind::say);
        keys("e F10 BREAK");
        ASSERT_TRUE(runs_out_of_keys([&] { run_text_mode(ctx, SlotKind::say); }));
        // The view's interior: rows 5 to 20, columns 7 to 68.
        std::vector<std::string> view;
        for (int r = 5; r <= 20; ++r) {
            std::string row = backend.screen().row_bytes(r).substr(7, 62);
            view.push_back(row.erase(row.find_last_not_of(' ') + 1));
        }
        auto scanning = std::find(view.begin(), view.end(), "Scanning...");
        ASSERT_NE(scanning, view.end()) << seen();
        ASSERT_NE(scanning, view.begin()) << seen();
        EXPECT_EQ(*(scanning - 1), text == long_text ? "$rule @q(a) /* 12 */." : "$end_para") << seen();
        ASSERT_NE(scanning + 1, view.end()) << seen();
        EXPECT_EQ(*(scanning + 1), "Parsing...") << seen();
        keys("Space Esc");
        run_text_mode(ctx, SlotKind::say);
    }
}

TEST_F(TextModeTest, AUtf8FileShowsItsCharactersAndIsSavedAsUtf8) {
    const std::string file = "/* caf\xc3\xa9 \xc2\xbd \xe2\x94\x80 */\n";
    write_file("utf8.SAY", file);
    keys("l \"utf8.SAY\" Enter");
    run_text_mode(ctx, SlotKind::say);
    EXPECT_EQ(session.slots.slot_record(SlotKind::say).text.text, "/* caf\x82 \xab \xc4 */\n");
    ASSERT_TRUE(runs_out_of_keys([&] { run_text_mode(ctx, SlotKind::say); }));
    EXPECT_NE(backend.screen().row_bytes(5).find("/* caf\x82 \xab \xc4 */"), std::string::npos) << seen();
    // Saved again (clean: save anyway, the same name, overwrite): the same bytes.
    keys("Esc s y Enter y");
    run_text_mode(ctx, SlotKind::say);
    run_text_mode(ctx, SlotKind::say);
    EXPECT_EQ(last_events(2), (std::vector<std::string>{"<description> saved.", "exit <description> mode."}));
    EXPECT_EQ(base::read_binary_file("utf8.SAY"), file);
}

}  // namespace
}  // namespace shell::testing
