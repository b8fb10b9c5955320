/*
 * Tests saving and loading the window colours, from plain text up to files on disk. A table
 * becomes one line per entry in table order. Reading puts the file's entries first and then adds
 * the built-in entry of each window the file did not name, so a damaged file still leaves a full
 * table. The file tests use a temporary directory and a headless desktop with an Events window,
 * where results and errors are logged; an error box also waits for a key, so one is scripted
 * beforehand.
 */
#include "shell/colours.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/error.hpp"
#include "base/text_file.hpp"
#include "platform/desktop.hpp"
#include "platform/error_messages.hpp"
#include "platform/headless_backend.hpp"
#include "platform/text_fit.hpp"

namespace shell {
namespace {

namespace fs = std::filesystem;
using presentation::WindowId;
using presentation::WindowTable;

// getline yields no extra line after a final line end, so twenty ended lines count as twenty.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(Colours, BuiltInTableGivesTwentyLines) {
    std::vector<std::string> lines = lines_of(colour_file_text(WindowTable::built_in()));
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[0], "window_attrs(vrk_w,\"vrk_w\",1,7,0)");
    EXPECT_EQ(lines[2], "window_attrs(vrk_cues,\"vrk_cues\",3,94,0)");
    EXPECT_EQ(lines[6], "window_attrs(msg_w,\"mwg_w\",9,112,26)");
    EXPECT_EQ(lines[19], "window_attrs(about_w,\"about_w\",7,18,94)");
}

TEST(Colours, TableRoundTripsThroughTheFileText) {
    WindowTable table = WindowTable::built_in();
    auto about = *table.lookup(WindowId::about_w);
    table.remove_number(about.number);
    // The quotes and the trailing backslash make the name depend on escaping in the file.
    about.name = "the \"about\" box\\";
    about.screen_attr = 30;
    table.append(about);
    auto cues = *table.lookup(WindowId::vrk_cues);
    table.remove_number(cues.number);
    cues.frame_attr = 5;
    table.append(cues);

    // Starts empty, so the entries can only come from the text. All twenty windows are named
    // there, hence nothing is added and the order matches the changed table, with vrk_cues last.
    WindowTable back;
    EXPECT_EQ(read_colour_table(colour_file_text(table), back), std::nullopt);
    EXPECT_EQ(back.entries(), table.entries());
    EXPECT_EQ(back.entries().back().id, WindowId::vrk_cues);
}

struct BadFile {
    const char* what;
    std::string content;
    int error;
    // It also gives the number of leading lines that must appear unchanged at the front of the
    // table.
    std::size_t read_before;  // entries of the file kept
};

TEST(Colours, ReadingStopsAtTheFirstBadLineKeepingTheEntriesBefore) {
    const BadFile cases[] = {
        {"bad syntax on line 3",
         "window_attrs(vrk_w,\"vrk_w\",1,7,0)\nwindow_attrs(msg_w,\"events\",9,30,26)\nwindow_attrs(edit_w\n"
         "window_attrs(about_w,\"about_w\",7,18,94)\n",
         base::error_colour_syntax, 2},
        {"unknown identifier on line 2",
         "window_attrs(msg_w,\"events\",9,30,26)\nwindow_attrs(nosuch_w,\"x\",40,1,1)\n",
         base::error_colour_window, 1},
        {"error on the first line", "garbage\n", base::error_colour_syntax, 0},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.what);
        WindowTable table = WindowTable::built_in();
        EXPECT_EQ(read_colour_table(c.content, table), c.error);
        // The entries read come first, then every window the file did not
        // name, from the built-in table.
        ASSERT_EQ(table.entries().size(), 20u);
        std::vector<std::string> lines = lines_of(c.content);
        for (std::size_t i = 0; i < c.read_before; ++i)
            EXPECT_EQ(format_colour_line({std::string(presentation::window_id_name(table.entries()[i].id)),
                                          table.entries()[i].name, table.entries()[i].number,
                                          table.entries()[i].screen_attr, table.entries()[i].frame_attr}),
                      lines[i]);
        for (int id = 0; id < presentation::window_id_count; ++id)
            EXPECT_TRUE(table.lookup(static_cast<WindowId>(id)));
    }
}

TEST(Colours, BlankAndEmptyLinesAreSkipped) {
    WindowTable table;
    // One entry is read into an empty table and the other 19 are filled in behind it.
    EXPECT_EQ(read_colour_table("\n  window_attrs(msg_w,\"mwg_w\",9,31,26)  \n\n", table), std::nullopt);
    EXPECT_EQ(table.entries().front().screen_attr, 31);
    EXPECT_EQ(table.entries().size(), 20u);
}

class ColourFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The directory carries the name of the test, so tests running side by side do not share
        // files.
        m_dir = fs::temp_directory_path() /
                ("vorkel_colours_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left, since TearDown would not have been
        // reached.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_path = (m_dir / "vrk.vga").string();
        m_errors = (m_dir / "VRK.ERR").string();
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement, before a test reads it.
        std::ofstream(m_errors) << "1200 Bad colour line.\n";
        // Number 9 is the number of msg_w in the built-in table. The window covers rows 16 to 23
        // and is 40 columns wide.
        desktop.windows().make({9, 112, 26, "Events", 16, 0, 8, 40});
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string events() {
        std::string out;
        // Rows 17 to 22 are the inside of the Events window, without its frame.
        for (int r = 17; r < 23; ++r)
            out += desktop.screen().row_text(r) + "\n";
        return out;
    }

    fs::path m_dir;
    std::string m_path;
    std::string m_errors;
    platform::HeadlessBackend backend;
    platform::UserBreak brk;
    platform::Desktop desktop{backend, brk};
    WindowTable table = WindowTable::built_in();
    presentation::WindowServices services{desktop, table};
};

TEST_F(ColourFiles, MissingFileKeepsTheTableSilently) {
    load_colours(services, {m_errors}, m_path);
    EXPECT_EQ(table.entries(), WindowTable::built_in().entries());
    // Nothing was shown: a missing file is normal and leads to neither a box nor a redraw.
    EXPECT_EQ(backend.presents, 0);
}

TEST_F(ColourFiles, SavedColoursComeBack) {
    auto search = *table.lookup(WindowId::search_w);
    table.remove_number(search.number);
    search.screen_attr = 31;
    table.append(search);
    save_colors(services, {m_errors}, m_path);
    EXPECT_EQ(base::read_text_file(m_path), colour_file_text(table));
    // The Events window says what went where.
    EXPECT_NE(events().find("│20 window colors saved in "), std::string::npos) << events();
    // The path has a row to itself and is shortened to 38 columns, the inner width of a 40-column
    // window.
    EXPECT_NE(events().find("│" + platform::shorten_path(m_path, 38)), std::string::npos) << events();

    WindowTable other = WindowTable::built_in();
    // A second table on the same desktop, so that equal entries prove the file was read and not
    // that the first table was still in place.
    presentation::WindowServices other_services{desktop, other};
    load_colours(other_services, {m_errors}, m_path);
    EXPECT_EQ(other.entries(), table.entries());
}

TEST_F(ColourFiles, MalformedFileIsReportedInABoxAndTheEvents) {
    std::ofstream(m_path) << "window_attrs(vrk_w,\"vrk_w\",1,7,0)\nwindow_attrs(oops\n";
    // The error box waits for a key; with no key scripted, waiting would end in an exception.
    backend.push_script("Space");
    load_colours(services, {m_errors}, m_path);
    // The box was shown (and waited for the key).
    EXPECT_NE(backend.screen().row_text(9).find(" Bad colour line. "), std::string::npos)
        << backend.dump_text();
    EXPECT_EQ(backend.keys_left(), 0u);
    std::string log = events();
    EXPECT_NE(log.find("Interrupt!"), std::string::npos) << log;
    EXPECT_NE(log.find("Bad colour line."), std::string::npos) << log;
}

TEST_F(ColourFiles, FailedSaveIsReportedAndKeepsTheOldFile) {
    std::string dir_path = (m_dir / "sub").string();
    fs::create_directories(dir_path);
    backend.push_script("Space");
    save_colors(services, {m_errors}, dir_path);  // a directory cannot be replaced by a file
    EXPECT_TRUE(fs::is_directory(dir_path));
    EXPECT_NE(events().find("Error No. = 1102"), std::string::npos) << events();
    EXPECT_NE(events().find("colors not saved in"), std::string::npos) << events();
}

// The box names the line of the fault and shows the whole message, however
// long, wrapped inside the box.
TEST_F(ColourFiles, TheBoxNamesTheLineAndShowsTheWholeMessage) {
    // The message file shipped with the program is used instead of the one from SetUp, whose
    // message is too short to need wrapping.
    std::string shipped = std::string(VORKEL_SOURCE_DIR) + "/data/VRK.ERR";
    std::ofstream(m_path) << "window_attrs(vrk_w,\"vrk_w\",1,7,0)\n\nwindow_attrs(msg_w,\"m\",9,112,26)\n"
                          << "window_attrs(msg_w,\"m\",9,112)\n";
    backend.push_script("Space");
    load_colours(services, {shipped}, m_path);
    std::string box;
    // Box rows from 8 downwards, enough for its frame and the wrapped lines.
    for (int r = 8; r < 14; ++r)
        box += backend.screen().row_text(r) + "\n";
    std::string message = platform::error_message_text({shipped}, base::error_colour_syntax);
    ASSERT_GT(message.size(), 74u);  // too long for one line of the box
    std::string text = message + " Line 4 of vrk.vga.";
    std::string shown;  // the box's lines joined again
    // Wraps the expected text at 74, the box's own limit, and looks for each piece with the blank
    // that the box puts on either side.
    for (std::string_view row : presentation::wrap_text(text, 74)) {
        EXPECT_NE(box.find(" " + std::string(row) + " "), std::string::npos) << box;
        shown += std::string(row) + " ";
    }
    // Each row was joined with a blank, hence the one at the end. Equality shows that wrapping
    // lost no word.
    EXPECT_EQ(shown, message + " Line 4 of vrk.vga. ");
    EXPECT_EQ(table.entries().size(), 20u);  // the rest from the built-in table
}

TEST(WrapText, CutsAtBlanksOrWhereALineEnds) {
    using presentation::wrap_text;
    using Lines = std::vector<std::string_view>;
    EXPECT_EQ(wrap_text("short", 10), Lines{"short"});
    // "one two" is exactly seven long and fits; the blank at the cut is dropped. Without a blank,
    // as in the next case, the text is cut at the width.
    EXPECT_EQ(wrap_text("one two three", 7), (Lines{"one two", "three"}));
    EXPECT_EQ(wrap_text("abcdefghij", 4), (Lines{"abcd", "efgh", "ij"}));
    // Empty text gives one empty line rather than none.
    EXPECT_EQ(wrap_text("", 4), Lines{""});
}

// A FIFO in place of the file is "cannot be opened" at once, not a wait for
// a writer that never comes.
TEST_F(ColourFiles, FifoIsReportedAsNotOpenedAtOnce) {
    ASSERT_EQ(::mkfifo(m_path.c_str(), 0600), 0);
    // Opening a FIFO for reading normally blocks until a writer appears, so a plain open would
    // hang this test instead of failing it.
    EXPECT_EQ(load_colour_file(table, m_path), base::error_file_open);
}

// Saving through a link to the colour file replaces the file it leads to.
TEST_F(ColourFiles, SaveGoesThroughASymbolicLink) {
    std::string real = (m_dir / "real.vga").string();
    std::ofstream(real) << "old";
    // The relative target is resolved from the link's own directory, where real.vga lies.
    fs::create_symlink("real.vga", m_path);
    save_colors(services, {m_errors}, m_path);
    // Replacing the link itself would leave a regular file here and the old text in real.vga.
    EXPECT_TRUE(fs::is_symlink(m_path));
    EXPECT_EQ(base::read_text_file(real), colour_file_text(table));
}

}  // namespace
}  // namespace shell
