// Whole sessions of the workbench on the headless backend, from the start
// screen to Bye!, as a user goes through them: every frame the user saw is
// kept and looked at.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "base/text_file.hpp"
#include "platform/headless_backend.hpp"
#include "shell/colours.hpp"
#include "shell/workbench.hpp"
#include "shell/workbench_context.hpp"

namespace shell {
namespace {

namespace fs = std::filesystem;

// One run of the workbench in a directory (the current one while it runs).
struct WholeRun {
    WholeRun(const std::string& directory, const std::string& script) {
        fs::path home = fs::current_path();
        fs::current_path(directory);
        EXPECT_TRUE(backend.push_script(script)) << script;
        backend.keep_frames = true;
        session.settings_path = directory + "/CONFIG.VRK";
        WorkbenchContext context(session, VORKEL_BINARY_DIR);
        end = run_workbench(session, "vrk.vga", "CONFIG.VRK");
        fs::current_path(home);
    }
    // The first frame that shows all the texts, from the given one on.
    std::optional<std::size_t> frame_with(std::initializer_list<std::string_view> texts, std::size_t from = 0) const {
        for (std::size_t i = from; i < backend.frames.size(); ++i) {
            std::string shown = backend.frames[i].dump_text();
            bool all = true;
            for (std::string_view text : texts)
                all = all && shown.find(text) != std::string::npos;
            if (all)
                return i;
        }
        return std::nullopt;
    }
    std::optional<std::size_t> frame_with(std::string_view text, std::size_t from = 0) const {
        return frame_with({text}, from);
    }
    // Every Events line the run wrote, in order (read from the frames).
    const platform::Screen& last() const { return backend.frames.back(); }

    platform::HeadlessBackend backend;
    platform::UserBreak user_break;
    platform::Desktop desktop{backend, user_break};
    Session session{desktop, {std::string(VORKEL_SOURCE_DIR) + "/data/VRK.ERR"}};
    WorkbenchEnd end;
};

// The screen as a golden text file under tests/shell/golden, the test's
// directory written as DIR; with VORKEL_UPDATE_GOLDEN set the file is written
// instead.
void expect_golden(const platform::Screen& screen, const std::string& name, const std::string& dir) {
    std::string text = screen.dump_text();
    for (std::size_t at; (at = text.find(dir)) != std::string::npos;)
        text.replace(at, dir.size(), "DIR");
    std::string path = std::string(VORKEL_SOURCE_DIR) + "/tests/shell/golden/" + name;
    if (std::getenv("VORKEL_UPDATE_GOLDEN")) {
        ASSERT_TRUE(base::write_file_atomic(path, text));
        return;
    }
    EXPECT_EQ(text, base::read_text_file(path).value_or("<no golden file " + name + ">"));
}

class UserTasks : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "vorkel_tasks_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    void write(const std::string& name, const std::string& content) {
        std::ofstream(dir + "/" + name, std::ios::binary) << content;
    }
    std::string dir;
};

TEST_F(UserTasks, ColoursChangedSavedAndKeptForTheNextStart) {
    // UI / set colors, the about box's entry ("a" finds it in the list), one
    // step right for the frame (foreground), one down for the interior
    // (background), a key to close the dialog; UI / save colors; Bye!.
    {
        WholeRun run(dir, "u Enter a Enter Right Enter Down Enter Space u Down Enter b");
        EXPECT_EQ(run.end.exit_code, 0) << run.end.report;
        auto list = run.frame_with("Windows");
        ASSERT_TRUE(list);
        std::string listed = run.backend.frames[*list].dump_text();
        for (const char* name : {"vrk_w", "mwg_w", "describe_w", "colors_w"})
            EXPECT_NE(listed.find(name), std::string::npos) << name << "\n" << listed;
        auto dialog = run.frame_with("Set colors for about_w window...");
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(run.frame_with("Select frame color...", *dialog));
        auto shown = run.frame_with("ScreenAttr=34", *dialog);
        ASSERT_TRUE(shown) << run.last().dump_text();
        EXPECT_NE(run.backend.frames[*shown].dump_text().find("FrameAttr =95"), std::string::npos);
    }
    auto saved = base::read_text_file(dir + "/vrk.vga");
    ASSERT_TRUE(saved);
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < saved->size();) {
        std::size_t nl = saved->find('\n', at);
        lines.push_back(saved->substr(at, nl - at));
        at = nl + 1;
    }
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines.front(), "window_attrs(vrk_w,\"vrk_w\",1,7,0)");
    EXPECT_EQ(lines.back(), "window_attrs(about_w,\"about_w\",7,34,95)");

    // The next start reads the file: the about box comes up in the new colours.
    WholeRun again(dir, "a Enter b");
    auto about = again.frame_with("Vorkel Prototype");
    ASSERT_TRUE(about);
    const platform::Screen& screen = again.backend.frames[*about];
    EXPECT_EQ(screen.at({6, 18}).attr, 95);  // frame corner
    EXPECT_EQ(screen.at({8, 20}).attr, 34);  // interior
}

TEST_F(UserTasks, ChangingTheCuesColourMovesItsLineToTheEnd) {
    // "vrk_cues" is the third name; Down Down reaches it.
    WholeRun run(dir, "u Enter Down Down Enter Enter Enter Space u Down Enter b");
    auto saved = base::read_text_file(dir + "/vrk.vga");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->find("vrk_cues"), saved->rfind("window_attrs(") + 13) << *saved;
    EXPECT_EQ(saved->find("window_attrs(vrk_w"), 0u);
    EXPECT_LT(saved->find("window_attrs(vrk_menu_w"), saved->find("window_attrs(describe_w"));
}

TEST_F(UserTasks, EscInTheWindowListChangesNothing) {
    WholeRun run(dir, "u Enter Esc u Down Enter b");
    auto saved = base::read_text_file(dir + "/vrk.vga");
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, colour_file_text(presentation::WindowTable::built_in()));
}

TEST_F(UserTasks, LoadCompileAndByeWithAChangedText) {
    write("family.SAY", "$map !p -> {$name}\n$topic @q(!p)\n$para @q\n$rule @q(a).\n$end_para\n");
    // Description: load family, edit it (type a comment in front), F10;
    // Bye!: asked about the changed description, answer n: the menu stays;
    // Bye! again, y: the program ends.
    WholeRun run(dir, "d l \"family\" Enter d e \"/* mine */\" F10 b n b y");
    EXPECT_EQ(run.end.exit_code, 0) << run.end.report;
    auto compiled = run.frame_with("<description> compiled.");
    ASSERT_TRUE(compiled);
    auto asked = run.frame_with(" Discard changes in <description>? [y/N] ", *compiled);
    ASSERT_TRUE(asked);
    auto again = run.frame_with(" Discard changes in <description>? [y/N] ", *asked + 1);
    ASSERT_TRUE(again);
    EXPECT_NE(run.backend.frames[*again].dump_text().find("exit <description> mode."), std::string::npos);
    // The file on disk was never touched.
    EXPECT_EQ(base::read_text_file(dir + "/family.SAY")->find("/* mine */"), std::string::npos);
}

TEST_F(UserTasks, LoadCompileSearchAndBye) {
    write("family.SAY",
          "/* Parents and their descendants. */\n"
          "$map !person -> {$name}\n"
          "$topic @parent(!person, !person)\n"
          "$topic @ancestor(!person, !person)\n\n"
          "$para @parent\n$rule @parent(ann, bob).\n$rule @parent(ann, beth).\n$rule @parent(bob, cid).\n"
          "$end_para\n\n"
          "$para @ancestor\n$rule @ancestor(A, D) $if @parent(A, D).\n"
          "$rule @ancestor(A, D) $if @parent(A, P), @ancestor(P, D).\n$end_para\n");
    write("family.ASK", "@ancestor(ann, Who).\n");
    // Description: load, compile; Question: load, compile; Search: two
    // answers, Esc, the space bar; Bye!.
    WholeRun run(dir,
                 "d l \"family\" Enter d e F10 "
                 "q l \"family\" Enter q e F10 "
                 "s Space Esc Space b");
    EXPECT_EQ(run.end.exit_code, 0) << run.end.report;
    // The text mode of the loaded description, its menu up.
    auto loaded = run.frame_with({"[view] Type 1st letter", "family.SAY", "edit/compile text"});
    ASSERT_TRUE(loaded);
    expect_golden(run.backend.frames[*loaded], "description_view.txt", dir);
    // The search window at the end prompt.
    auto end = run.frame_with("[ press SPACE bar ]");
    ASSERT_TRUE(end);
    expect_golden(run.backend.frames[*end], "search_end.txt", dir);
    // Back at the main menu after the search, the Events window tells the story.
    auto after = run.frame_with("exit <search> mode.", *end);
    ASSERT_TRUE(after);
    expect_golden(run.backend.frames[*after], "after_search.txt", dir);
}

}  // namespace
}  // namespace shell
