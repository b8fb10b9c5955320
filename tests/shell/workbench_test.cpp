#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>

#include "base/error.hpp"
#include "base/text_file.hpp"
#include "platform/error_messages.hpp"
#include "platform/headless_backend.hpp"
#include "platform/settings_file.hpp"
#include "shell/main_menu.hpp"
#include "shell/rescue.hpp"
#include "shell/workbench.hpp"
#include "tests/support/events_window.hpp"
#include "tests/support/temp_dir.hpp"

using namespace shell;

namespace {

std::string golden(const std::string& name) {
    auto text = base::read_text_file(std::string(VORKEL_SOURCE_DIR) + "/tests/shell/golden/" + name);
    EXPECT_TRUE(text) << name;
    return text.value_or("");
}

// A whole run of the workbench on the headless backend, the description and
// question entries standing in for an edit that changes the slot's text.
struct WorkbenchRun {
    test_support::TempDir made{"vorkel_workbench"};
    std::string dir = made.path();
    platform::HeadlessBackend backend;
    platform::UserBreak user_break;
    platform::Desktop desktop{backend, user_break};
    Session session{desktop, {}};
    WorkbenchEnd end;

    // file: the name (in dir) the edited slot is bound to, or "" for none.
    explicit WorkbenchRun(const std::string& script, const std::string& file = "") {
        EXPECT_TRUE(backend.push_script(script));
        backend.keep_frames = true;
        session.settings_path = "/home/user/CONFIG.VRK";
        session.actions.text_mode = [this, file](SlotKind kind) {
            if (!file.empty())
                session.slots.set_slot_file(kind, SlotFile::dos(dir + "/" + file));
            session.slots.set_slot_text(kind, SlotText::marked("edited"));
            session.services.log_event(std::string(slot_name(kind)) + " updated.");
        };
        end = run_workbench(session, dir + "/vrk.vga", dir + "/CONFIG.VRK");
    }
    const platform::Screen& frame(std::size_t i) { return backend.frames.at(i); }
};

}  // namespace

TEST(Workbench, StartScreen) {
    WorkbenchRun run("b");
    ASSERT_EQ(run.backend.frames.size(), 1u);
    EXPECT_EQ(run.frame(0).dump_text(), golden("start_screen.txt"));
    // Colours: the menu bar, the Events frame and interior, the cue line.
    EXPECT_EQ(run.frame(0).at({0, 20}).attr, 26);
    EXPECT_EQ(run.frame(0).at({16, 0}).attr, 26);
    EXPECT_EQ(run.frame(0).at({17, 1}).attr, 112);
    EXPECT_EQ(run.frame(0).at({24, 70}).attr, 94);
    EXPECT_EQ(run.frame(0).at({5, 5}).attr, 7);
    EXPECT_FALSE(run.frame(0).cursor_visible);
}

TEST(Workbench, AboutThenByeWithNothingChanged) {
    WorkbenchRun run("a Enter b");
    EXPECT_EQ(run.end.exit_code, 0);
    EXPECT_EQ(run.end.report, "");
    ASSERT_EQ(run.backend.frames.size(), 3u);
    EXPECT_EQ(run.frame(1).dump_text(), golden("about_screen.txt"));
    EXPECT_EQ(run.frame(2).dump_text(), golden("start_screen.txt"));  // everything restored
    // The end: windows gone, screen cleared, settings written.
    EXPECT_TRUE(run.desktop.windows().numbers().empty());
    EXPECT_EQ(run.backend.clears, 1);
    EXPECT_EQ(run.backend.screen().dump_text(), std::string(25, '\n'));
    auto written = base::read_binary_file(run.dir + "/CONFIG.VRK");
    ASSERT_TRUE(written);
    EXPECT_EQ(platform::decode_settings(*written), platform::Settings::defaults());
}

TEST(Workbench, ByeAsksAboutChangedSlotsInOrderOfChange) {
    // Change the question, then the description; Bye!: yes to the first
    // question, Esc to the second; the menu stays; Bye! again asks only about
    // the description.
    WorkbenchRun run("q d b y Esc b y");
    EXPECT_EQ(run.end.exit_code, 0);
    ASSERT_EQ(run.backend.frames.size(), 7u);
    EXPECT_NE(run.frame(3).row_text(9).find(" Discard changes in <question>? [y/N] "), std::string::npos);
    EXPECT_NE(run.frame(4).row_text(9).find(" Discard changes in <description>? [y/N] "), std::string::npos);
    EXPECT_EQ(run.frame(5).row_text(0), "  About  Bye!  Description  Question  Search  UI  Xos                   F1=help");
    EXPECT_EQ(run.frame(5).row_text(9), "");
    EXPECT_NE(run.frame(6).row_text(9).find(" Discard changes in <description>? [y/N] "), std::string::npos);
    EXPECT_EQ(run.frame(6).dump_text().find("<question>? [y/N]"), std::string::npos);
    EXPECT_TRUE(run.session.slots.slot_record(SlotKind::ask).text.is_nil());
    EXPECT_TRUE(run.session.slots.slot_record(SlotKind::say).text.is_nil());
    std::string events = run.frame(6).dump_text();
    EXPECT_NE(events.find("<question> updated."), std::string::npos);
    EXPECT_NE(events.find("<question> discarded."), std::string::npos);
}

TEST(Workbench, ByeRefusedKeepsTheMenuUp) {
    WorkbenchRun run("d b n");  // the script ends with the menu still up
    EXPECT_EQ(run.end.exit_code, 1);
    EXPECT_NE(run.end.report.find("no more input"), std::string::npos);
    EXPECT_TRUE(run.session.slots.slot_record(SlotKind::say).text.is_marked());
    // Even so the windows go and the settings are written.
    EXPECT_TRUE(run.desktop.windows().numbers().empty());
    EXPECT_TRUE(base::file_exists(run.dir + "/CONFIG.VRK"));
}

TEST(Workbench, KeyHintEditsAreWrittenAtExit) {
    // UI / aux status lines, the fourth text ("help viewer"), End, a few
    // characters, Enter; Esc leaves the list; Bye!.
    WorkbenchRun run("u Up Enter Down Down Down Enter End \"!!\" Enter Esc b");
    EXPECT_EQ(run.end.exit_code, 0);
    auto written = base::read_binary_file(run.dir + "/CONFIG.VRK");
    ASSERT_TRUE(written);
    auto settings = platform::decode_settings(*written);
    ASSERT_TRUE(settings);
    platform::Settings expected = platform::Settings::defaults();
    expected.key_hints[3] += "!!";
    EXPECT_EQ(settings->key_hints, expected.key_hints);
    EXPECT_EQ(*settings, expected);
}

TEST(Workbench, TypingInAKeyHintEditsItInPlace) {
    // The cursor starts at the end of the text; the first key adds to it
    // instead of replacing the whole line.
    WorkbenchRun run("u Up Enter Down Down Down Enter \"!!\" Enter Esc b");
    EXPECT_EQ(run.end.exit_code, 0);
    auto written = base::read_binary_file(run.dir + "/CONFIG.VRK");
    ASSERT_TRUE(written);
    auto settings = platform::decode_settings(*written);
    ASSERT_TRUE(settings);
    platform::Settings expected = platform::Settings::defaults();
    expected.key_hints[3] += "!!";
    EXPECT_EQ(settings->key_hints, expected.key_hints);
}

TEST(Workbench, XosRunsTheShellAndTheScreenComesBack) {
    WorkbenchRun run("x b");
    EXPECT_EQ(run.backend.shell_runs, 1);
    ASSERT_EQ(run.backend.frames.size(), 2u);
    EXPECT_EQ(run.frame(1).dump_text(), golden("start_screen.txt"));
}

TEST(Workbench, MissingWindowEntriesStopTheStart) {
    test_support::TempDir made_dir("vorkel_workbench");
    std::string dir = made_dir.path();
    ASSERT_TRUE(base::write_file_atomic(dir + "/vrk.vga", "window_attrs(vrk_w,\"vrk_w\",1,7,0)\n"));
    platform::HeadlessBackend backend;
    platform::UserBreak user_break;
    platform::Desktop desktop{backend, user_break};
    Session session{desktop, {}};
    session.table.clear();
    WorkbenchEnd end = run_workbench(session, dir + "/none.vga", dir + "/CONFIG.VRK");
    EXPECT_EQ(end.exit_code, 1);
    EXPECT_NE(end.report.find("msg_w"), std::string::npos);
    EXPECT_TRUE(desktop.windows().numbers().empty());
}

TEST(Workbench, ABadColourFileIsReportedOnceTheEventsWindowIsOpen) {
    test_support::TempDir made_dir("vorkel_workbench");
    std::string dir = made_dir.path();
    ASSERT_TRUE(base::write_file_atomic(dir + "/vrk.vga", "window_attrs(oops\n"));
    platform::HeadlessBackend backend;
    ASSERT_TRUE(backend.push_script("Space b"));
    backend.keep_frames = true;
    platform::UserBreak user_break;
    platform::Desktop desktop{backend, user_break};
    Session session{desktop, {}};
    session.settings_path = "/home/user/CONFIG.VRK";
    WorkbenchEnd end = run_workbench(session, dir + "/vrk.vga", dir + "/CONFIG.VRK");
    EXPECT_EQ(end.exit_code, 0);
    // The first frame waits in the message box, over the background and the Events window.
    ASSERT_FALSE(backend.frames.empty());
    const platform::Screen& box = backend.frames.front();
    EXPECT_NE(box.row_text(16).find("Events"), std::string::npos) << box.dump_text();
    std::vector<std::string> events = test_support::events_lines(backend.frames.back());
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[0], "<config.vrk> <== /home/user/CONFIG.VRK");
    EXPECT_EQ(events[1], "Interrupt!");
    EXPECT_EQ(events[2], platform::error_message_text(session.message_files, base::error_colour_syntax) +
                             " Line 1 of vrk.vga.");
}

// The settings path is a name on disk (UTF-8); the Events line shows it in the
// screen's characters, and a path that is not UTF-8 of them byte for byte.
TEST(Workbench, TheSettingsPathIsShownInTheScreensCharacters) {
    struct Case {
        std::string path, shown;
    };
    // The first just fits the window as characters, not as UTF-8 bytes.
    for (const Case& c : {Case{"/home/jos\xc3\xa9/CONFIG.VRK", "/home/jos\x82/CONFIG.VRK"},
                          Case{"/\xc2\xbd/CONFIG.VRK", "/\xab/CONFIG.VRK"},
                          Case{"/home/jos\xe9/CONFIG.VRK", "/home/jos\xe9/CONFIG.VRK"},
                          Case{"/home/user/CONFIG.VRK", "/home/user/CONFIG.VRK"}}) {
        SCOPED_TRACE(c.path);
        test_support::TempDir made_dir("vorkel_workbench");
        platform::HeadlessBackend backend;
        ASSERT_TRUE(backend.push_script("b"));
        platform::UserBreak user_break;
        platform::Desktop desktop{backend, user_break};
        Session session{desktop, {}};
        session.settings_path = c.path;
        backend.keep_frames = true;
        WorkbenchEnd end = run_workbench(session, made_dir.path() + "/vrk.vga", made_dir.path() + "/CONFIG.VRK");
        EXPECT_EQ(end.exit_code, 0);
        ASSERT_FALSE(backend.frames.empty());
        std::vector<std::string> events = test_support::events_lines(backend.frames.front());
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events[0], "<config.vrk> <== " + c.shown);
    }
}

TEST(StartSettings, ProgramDirectoryWhenNotInTheCurrentOne) {
    test_support::TempDir made_here("vorkel_workbench"), made_program("vorkel_workbench");
    std::string here = made_here.path(), program = made_program.path();
    std::string report;
    EXPECT_FALSE(read_start_settings(here, program, report));
    EXPECT_NE(report.find("CONFIG.VRK was not found"), std::string::npos);
    EXPECT_NE(report.find("current directory (" + here + ")"), std::string::npos);
    EXPECT_NE(report.find("program's directory (" + program + ")"), std::string::npos);
    ASSERT_TRUE(platform::write_settings(program + "/CONFIG.VRK", platform::Settings::defaults()));
    auto start = read_start_settings(here, program, report);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->path, program + "/CONFIG.VRK");
    ASSERT_TRUE(base::write_file_atomic(here + "/CONFIG.VRK", "Vorkel config 0 and more"));
    report.clear();
    EXPECT_FALSE(read_start_settings(here, program, report));
    EXPECT_NE(report.find(here + "/CONFIG.VRK is not a Vorkel settings file"), std::string::npos);
    EXPECT_NE(report.find("program's directory (" + program + ")"), std::string::npos);
    ASSERT_TRUE(base::write_file_atomic(here + "/CONFIG.VRK", std::string("Vorkel config 1E\x03", 17)));
    EXPECT_FALSE(read_start_settings(here, program, report));
    EXPECT_NE(report.find("is truncated"), std::string::npos);
}

TEST(StartSettings, ReportShowsNoControlBytes) {
    platform::SettingsRead read;
    read.places = {"/tmp/\x1b[31mred", "/opt"};
    read.problem = platform::SettingsProblem::missing;
    std::string report = settings_report(read);
    EXPECT_EQ(report.find('\x1b'), std::string::npos);
    EXPECT_NE(report.find("^[[31mred"), std::string::npos);
}

TEST(Workbench, RandomKeysNeverBreakIt) {
    // Any key, including Ctrl+C, in any dialog of the menu keeps the program
    // working. Without "b" (Bye!) every key is used and the run ends with the
    // script, cleaning up.
    for (unsigned seed : {1u, 7u, 42u, 2026u}) {
        SCOPED_TRACE(seed);
        test_support::TempDir made_dir("vorkel_workbench");
        std::string dir = made_dir.path();
        platform::HeadlessBackend backend;
        unsigned state = seed;
        auto next = [&state] {
            state = state * 1103515245u + 12345u;
            return (state >> 16) & 0x7fff;
        };
        for (int i = 0; i < 3000; ++i) {
            unsigned r = next();
            if (r % 50 == 0)
                backend.push_break();
            else if (r % 3 == 0)
                backend.push_key(platform::extended_key(static_cast<std::uint8_t>(next() % 256)));
            else if (std::uint8_t c = static_cast<std::uint8_t>(1 + next() % 255); c != 'b' && c != 'B')
                backend.push_key(platform::char_key(c));
        }
        platform::UserBreak user_break;
        platform::Desktop desktop{backend, user_break};
        Session session{desktop, {}};
        session.settings_path = dir + "/CONFIG.VRK";
        WorkbenchEnd end = run_workbench(session, dir + "/vrk.vga", dir + "/CONFIG.VRK");
        EXPECT_EQ(end.exit_code, 1);
        EXPECT_EQ(backend.keys_left(), 0u);
        EXPECT_TRUE(desktop.windows().numbers().empty());
        auto written = base::read_binary_file(dir + "/CONFIG.VRK");
        ASSERT_TRUE(written);
        auto settings = platform::decode_settings(*written);
        ASSERT_TRUE(settings);
        for (const std::string& hint : settings->key_hints)
            EXPECT_LE(hint.size(), 80u);
    }
}

// Ctrl+Q at the size notice ends the workbench like Bye! (windows gone,
// settings written, status 0), and every changed text is kept beside its
// file as NAME.unsaved, a name already taken getting a number.
TEST(Workbench, QuitFromTheSizeNoticeKeepsTheChangedTexts) {
    test_support::TempDir other{"vorkel_rescue"};
    std::string dir = other.path();
    WorkbenchRun run("d QUIT", "FAMILY.SAY");
    std::string path = run.dir + "/FAMILY.SAY";
    EXPECT_EQ(run.end.exit_code, 0);
    EXPECT_NE(run.end.report.find("ended with Ctrl+Q"), std::string::npos) << run.end.report;
    EXPECT_NE(run.end.report.find("the changed <description> is kept in " + path + ".unsaved (" + path +
                                  " is unchanged)"),
              std::string::npos)
        << run.end.report;
    EXPECT_EQ(base::read_text_file(path + ".unsaved"), "edited");
    EXPECT_FALSE(base::file_exists(path));
    EXPECT_TRUE(run.desktop.windows().numbers().empty());
    EXPECT_TRUE(base::file_exists(run.dir + "/CONFIG.VRK"));
    EXPECT_EQ(run.backend.clears, 1);

    SlotTable slots;
    slots.set_slot(SlotKind::ask, SlotFile::dos(path), SlotText::marked("caf\x82"));  // CP437 inside
    slots.set_slot_text(SlotKind::say, SlotText::clean("not changed"));
    std::string report = keep_changed_texts(slots, dir);
    EXPECT_EQ(report, "vorkel: the changed <question> is kept in " + path + ".unsaved.1 (" + path + " is unchanged)\n");
    EXPECT_EQ(base::read_text_file(path + ".unsaved.1"), "caf\xc3\xa9");  // UTF-8 on disk, as a save writes it
    // A name in the user's own language is shown as it is spelled.
    const std::string own = dir + "/\xc3\x84pfel-\xd0\x94.SAY";
    SlotTable named;
    named.set_slot(SlotKind::say, SlotFile::dos(own), SlotText::marked("x"));
    EXPECT_EQ(keep_changed_texts(named, dir),
              "vorkel: the changed <description> is kept in " + own + ".unsaved (" + own + " is unchanged)\n");
    EXPECT_EQ(base::read_text_file(own + ".unsaved"), "x");
    SlotTable no_file;
    no_file.set_slot_text(SlotKind::ask, SlotText::marked("loose"));
    EXPECT_EQ(keep_changed_texts(no_file, dir), "vorkel: the changed <question> is kept in " + dir + "/unsaved.ASK.unsaved\n");
}
