#include "shell/colours.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/error.hpp"
#include "base/text_file.hpp"
#include "platform/desktop.hpp"
#include "platform/headless_backend.hpp"

namespace shell {
namespace {

namespace fs = std::filesystem;
using presentation::WindowId;
using presentation::WindowTable;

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
    about.name = "the \"about\" box\\";
    about.screen_attr = 30;
    table.append(about);
    auto cues = *table.lookup(WindowId::vrk_cues);
    table.remove_number(cues.number);
    cues.frame_attr = 5;
    table.append(cues);

    WindowTable back;
    EXPECT_EQ(read_colour_table(colour_file_text(table), back), std::nullopt);
    EXPECT_EQ(back.entries(), table.entries());
    EXPECT_EQ(back.entries().back().id, WindowId::vrk_cues);
}

struct BadFile {
    const char* what;
    std::string content;
    int error;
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
    EXPECT_EQ(read_colour_table("\n  window_attrs(msg_w,\"mwg_w\",9,31,26)  \n\n", table), std::nullopt);
    EXPECT_EQ(table.entries().front().screen_attr, 31);
    EXPECT_EQ(table.entries().size(), 20u);
}

class ColourFiles : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                ("vorkel_colours_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_path = (m_dir / "vrk.vga").string();
        m_errors = (m_dir / "VRK.ERR").string();
        std::ofstream(m_errors) << "1200 Bad colour line.\n";
        desktop.windows().make({9, 112, 26, "Events", 16, 0, 8, 40});
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string events() {
        std::string out;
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
    EXPECT_EQ(backend.presents, 0);
}

TEST_F(ColourFiles, SavedColoursComeBack) {
    auto search = *table.lookup(WindowId::search_w);
    table.remove_number(search.number);
    search.screen_attr = 31;
    table.append(search);
    save_colors(services, {m_errors}, m_path);
    EXPECT_EQ(base::read_text_file(m_path), colour_file_text(table));

    WindowTable other = WindowTable::built_in();
    presentation::WindowServices other_services{desktop, other};
    load_colours(other_services, {m_errors}, m_path);
    EXPECT_EQ(other.entries(), table.entries());
}

TEST_F(ColourFiles, MalformedFileIsReportedInABoxAndTheEvents) {
    std::ofstream(m_path) << "window_attrs(vrk_w,\"vrk_w\",1,7,0)\nwindow_attrs(oops\n";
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
}

}  // namespace
}  // namespace shell
