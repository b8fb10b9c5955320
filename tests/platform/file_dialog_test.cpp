#include "platform/file_dialog.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "tests/platform/component_bench.hpp"
#include "tests/support/temp_dir.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;

class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fresh folder under the temporary directory, short whatever the
        // checkout's path: the dialog takes names of fewer than 80
        // characters, and the rows name whole paths.
        scratch = std::make_unique<test_support::TempDir>("vkdlg");
        dir = scratch->path();
        fs::create_directories(dir + "/sub");
        for (const char* name : {"b.ASK", "a.ask", "c.SAY", "sub/inner.ASK"})
            std::ofstream(dir + "/" + name) << "x";
    }
    void TearDown() override { scratch.reset(); }

    FileDialogRequest request(const std::string& text) {
        return FileDialogRequest{{9, 18}, 112, 94, "ask", text, dir};
    }

    std::unique_ptr<test_support::TempDir> scratch;
    std::string dir;
};

TEST_F(FileDialogTest, Answers) {
    struct Row {
        const char* start;
        const char* script;
        std::optional<std::string> result;  // relative to the test directory
    };
    const Row rows[] = {
        {"", "\"family\" Enter", "family.ASK"},
        {"", "\"x.txt\" Enter", "x.txt"},
        {"", "\"sub/../q\" Enter", "q.ASK"},
        {"", "Enter Enter", "a.ask"},                     // empty line: the list of *.ASK
        {"*.ASK", "Enter Down Enter", "b.ASK"},
        {"*.ASK", "Enter b F10", "b.ASK"},                // a letter moves in the list
        {"", "\"sub/*\" Enter Enter", "sub/inner.ASK"},
        {"", "\"*.zzz\" Enter x C-y \"n\" Enter", "n.ASK"},  // no match: a note, then the line again
        {"", "Esc", std::nullopt},
        {"", "Enter Esc", std::nullopt},
        {"", "\"*.zzz\" Enter Esc", std::nullopt},
    };
    for (const Row& row : rows) {
        ComponentBench bench;
        std::optional<std::string> result;
        EXPECT_TRUE(bench.run(row.script, [&] { result = file_name_dialog(bench.desktop, request(row.start)); }))
            << row.script;
        if (row.result)
            EXPECT_EQ(result, dir + "/" + *row.result) << row.script;
        else
            EXPECT_EQ(result, std::nullopt) << row.script;
        EXPECT_TRUE(bench.desktop.windows().numbers().empty()) << row.script;
    }
}

TEST_F(FileDialogTest, RefusesNamesOfEightyCharactersOrMore) {
    dir = "/tmp";                                     // names are qualified without touching the disk
    std::string name(80 - dir.size() - 1 - 4, 'n');  // dir + "/" + name + ".ASK" is 80 long
    ComponentBench bench;
    std::optional<std::string> result;
    EXPECT_FALSE(bench.run("\"" + name + "\" Enter", [&] { result = file_name_dialog(bench.desktop, request("")); }));
    EXPECT_NE(bench.shown(10, 10).find("Name too long (80 characters or more)."), std::string::npos);
    ComponentBench again;
    EXPECT_TRUE(again.run("\"" + name.substr(1) + "\" Enter", [&] { result = file_name_dialog(again.desktop, request("")); }));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->size(), 79u);
    // After the note the dialog stays, with the name as typed, to shorten.
    ComponentBench kept;
    EXPECT_TRUE(kept.run("\"" + name + "\" Enter Space Backspace Enter",
                         [&] { result = file_name_dialog(kept.desktop, request("")); }));
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, dir + "/" + name.substr(1) + ".ASK");
}

// On the screen a name is CP437 (here the byte 0x82, e acute), on disk it
// is UTF-8; a name on disk that is not UTF-8 is kept byte for byte.
TEST_F(FileDialogTest, NamesBeyondAsciiAreSpelledAsOnDisk) {
    const std::string cafe = "caf\xc3\xa9.ASK";  // UTF-8
    const std::string raw = "r\xe9sum\xe9.ASK";  // ISO 8859-1: not UTF-8
    for (const std::string& name : {cafe, raw})
        std::ofstream(dir + "/" + name) << "x";
    struct Row {
        std::string start;
        const char* script;
        std::string result;  // relative to the test directory
    };
    const Row rows[] = {
        {"", "\"caf\x82\" Enter", cafe},                   // typed
        {"", "\"sub/../caf\x82\" Enter", cafe},
        {dir + "/" + cafe, "Enter", cafe},                 // the starting text as it came
        {dir + "/" + raw, "Enter", raw},
        {"", "\"caf?.ASK\" Enter Enter", cafe},             // one character for '?'
        {"", "\"caf\x82*\" Enter Enter", cafe},
        {"", "\"r?sum?.ASK\" Enter Enter", raw},            // a name that is not UTF-8, byte by byte
        {dir + "/" + raw, "End Backspace Backspace Backspace \"SAY\" Enter", "r\xe9sum\xe9.SAY"},
    };
    for (const Row& row : rows) {
        ComponentBench bench;
        std::optional<std::string> result;
        EXPECT_TRUE(bench.run(row.script, [&] { result = file_name_dialog(bench.desktop, request(row.start)); }))
            << row.script;
        EXPECT_EQ(result, dir + "/" + row.result) << row.script;
    }
    // The line and the list show the characters.
    ComponentBench bench;
    EXPECT_FALSE(bench.run("", [&] { file_name_dialog(bench.desktop, request("*" + cafe.substr(3))); }));
    EXPECT_NE(bench.shown(10, 11).find("File name (.ASK): *\u00e9.ASK "), std::string::npos) << bench.shown(10, 11);
    ComponentBench list;
    EXPECT_FALSE(list.run("Enter", [&] { file_name_dialog(list.desktop, request("c*")); }));
    EXPECT_NE(list.shown(13, 14).find("\u2502 caf\u00e9.ASK "), std::string::npos) << list.shown(12, 15);
}

TEST_F(FileDialogTest, ShowsPromptFieldAndList) {
    ComponentBench bench;
    EXPECT_FALSE(bench.run("", [&] { file_name_dialog(bench.desktop, request("*.ASK")); }));
    EXPECT_EQ(bench.shown(9, 11),
              "                  ┌────────────────────────────────────────────────────────────┐\n"
              "                  │ File name (.ASK): *.ASK                                    │\n"
              "                  └────────────────────────────────────────────────────────────┘\n");
    EXPECT_EQ(bench.backend.screen().cursor, (Point{10, 43}));
    EXPECT_FALSE(bench.run("Enter", [&] { file_name_dialog(bench.desktop, request("*.ASK")); }));
    EXPECT_EQ(bench.shown(12, 15),
              "                  ┌─────────────────────*.ASK──────────────────────┐\n"
              "                  │ a.ask                                          │\n"
              "                  │ b.ASK                                          │\n"
              "                  │                                                │\n");
    EXPECT_EQ(bench.backend.screen().row_text(21).rfind("                  └─", 0), 0u);
    EXPECT_EQ(bench.backend.screen().row_text(22), "");
}

}  // namespace
}  // namespace platform
