/*
 * Starts the interactive workbench, or writes a default settings file. The workbench is built in
 * layers: settings, then the curses backend, then desktop, session and context on top of it. A
 * normal end and a caught exception both leave their exit code and report in one WorkbenchEnd, so
 * they share the same way out through the terminal's restore.
 */
#include <cstdio>
#include <exception>
#include <string>

#include "app/verbs.hpp"
#include "base/error.hpp"
#include "base/text_file.hpp"
#include "platform/cp437.hpp"
#include "platform/curses_backend.hpp"
#include "platform/error_messages.hpp"
#include "platform/settings_file.hpp"
#include "shell/colours.hpp"
#include "shell/workbench.hpp"
#include "shell/workbench_context.hpp"

namespace app {

namespace {

// An empty directory gives the bare name, and the root gets no second slash: "/" and "a" make
// "/a", "/home" and "a" make "/home/a".
std::string in_directory(const std::string& directory, std::string_view name) {
    if (directory.empty())
        return std::string(name);
    return (directory == "/" ? "/" : directory + "/") + std::string(name);
}

}  // namespace

// The settings file comes first: a missing or foreign one stops the program
// before the terminal is touched. Everything after runs on the real terminal,
// which is put back before any message is printed.
int workbench(const std::string& program_path) {
    std::string program_dir = platform::program_directory(program_path);
    std::string current_dir = base::current_directory();
    std::string report;
    auto start = shell::read_start_settings(current_dir, program_dir, report);
    if (!start) {
        std::fputs(report.c_str(), stderr);
        return 1;
    }
    platform::UserBreak user_break;
    std::string why;
    auto backend = platform::CursesBackend::open(user_break, why);
    if (!backend) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 1;
    }
    shell::WorkbenchEnd end;
    // Context, session and desktop live inside this block, so they are destroyed before the
    // backend they run on is restored, also when an exception ends the run.
    try {
        platform::Desktop desktop(*backend, user_break);
        desktop.settings() = start->settings;
        std::vector<std::string> message_files = platform::error_file_paths(program_dir);
        // Needs the list intact, so it has to stay ahead of the session, into which the vector is
        // moved.
        platform::preload_error_messages(message_files);
        shell::Session session(desktop, std::move(message_files));
        session.settings_path = start->path;
        shell::WorkbenchContext context(session, program_dir);
        end = shell::run_workbench(session, std::string(shell::colour_file_name),
                                   in_directory(current_dir, platform::settings_file_name));
    } catch (const base::Error& e) {
        // base::Error does not derive from std::exception and needs its own clause; number 1100
        // gives "stopped by error No. 1100" and status 1.
        end = {1, "vorkel: stopped by error No. " + std::to_string(e.number) + "\n"};
    } catch (const std::exception& e) {
        end = {1, "vorkel: stopped: " + platform::visible_bytes(e.what()) + "\n"};
    }
    backend->restore();
    if (!end.report.empty())
        std::fputs(end.report.c_str(), stderr);
    return end.exit_code;
}

int write_default_config(const std::string& path) {
    if (platform::write_settings(path, platform::Settings::defaults()))
        return 0;
    std::fprintf(stderr, "vorkel: could not write %s\n", platform::visible_file_name(path).c_str());
    return 1;
}

}  // namespace app
