#pragma once
// A workbench on the headless backend in a fresh directory of its own (the
// current directory while the test runs), with the background and Events
// windows open as at start-up. Keys come from scripts; when a script runs out
// the operation waiting for a key ends with error_end_of_input, and the
// backend keeps the screen as the user last saw it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/error.hpp"
#include "base/text_file.hpp"
#include "platform/desktop.hpp"
#include "platform/headless_backend.hpp"
#include "platform/text_fit.hpp"
#include "shell/session.hpp"
#include "shell/workbench_context.hpp"
#include "tests/support/events_window.hpp"

namespace shell::testing {

namespace fs = std::filesystem;

class WorkbenchTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_home = fs::current_path();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = (fs::temp_directory_path() /
               ("vk" + std::to_string(::getpid()) + "_" + std::to_string(std::hash<std::string>{}(
                                                               std::string(info->test_suite_name()) + info->name()) %
                                                           100000)))
                  .string();
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::current_path(dir);
        services().open_window(presentation::WindowId::vrk_w, "", 0, 0, 24, 80);
        services().open_window(presentation::WindowId::msg_w, "Events", 16, 0, 8, 40);
    }
    void TearDown() override {
        fs::current_path(m_home);
        fs::remove_all(dir);
    }

    presentation::WindowServices& services() { return session.services; }

    void keys(std::string_view script) { ASSERT_TRUE(backend.push_script(script)) << script; }

    // Runs an operation until it returns or the keys run out.
    template <class F>
    bool runs_out_of_keys(F&& operation) {
        try {
            operation();
        } catch (const base::Error& e) {
            EXPECT_EQ(e.number, base::error_end_of_input);
            return true;
        }
        return false;
    }

    // The lines of the Events window as they are now, trailing blanks cut;
    // the empty line where the next event goes is left out.
    std::vector<std::string> events() const { return test_support::events_lines(desktop.screen()); }
    // The last n lines of the Events window.
    std::vector<std::string> last_events(std::size_t n) const {
        std::vector<std::string> all = events();
        return {all.end() - static_cast<std::ptrdiff_t>(std::min(n, all.size())), all.end()};
    }
    // A screen row of what the user saw last, as text.
    std::string seen_row(int r) const { return backend.screen().row_text(r); }
    std::string seen() const { return backend.dump_text(); }
    std::string now() const { return desktop.screen().dump_text(); }

    void write_file(const std::string& name, const std::string& content) {
        std::ofstream(name, std::ios::binary) << content;
    }
    std::string read_file(const std::string& name) { return base::read_text_file(name).value_or("<missing>"); }
    // An Events line as the window shows it: a long path shortened at the
    // front, anything else cut at the width; events() reads rows without
    // their trailing blanks, so a cut that ends in a blank loses it too.
    static std::string shown(const std::string& text) {
        std::string line = platform::fit_line(text, 38).substr(0, 38);
        line.erase(line.find_last_not_of(' ') + 1);
        return line;
    }
    std::string path_of(const std::string& name) const { return dir + "/" + name; }

    std::string dir;
    platform::HeadlessBackend backend;
    platform::UserBreak user_break;
    platform::Desktop desktop{backend, user_break};
    Session session{desktop, {std::string(VORKEL_SOURCE_DIR) + "/data/VRK.ERR"}};
    WorkbenchContext ctx{session, VORKEL_BINARY_DIR};

private:
    fs::path m_home;
};

}  // namespace shell::testing
