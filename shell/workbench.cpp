/*
 * A start has two phases: read_start_settings finds the settings or explains why there are none,
 * and run_workbench then runs the session on the desktop. Failures come back as report text
 * instead of being printed, because the screen is still in use when they arise. Once the windows
 * are open, a normal end, the end of input and a quit all pass through the same closing steps.
 */
#include "shell/workbench.hpp"

#include "base/error.hpp"
#include "base/text_encoding.hpp"
#include "base/text_file.hpp"
#include "platform/cp437.hpp"
#include "presentation/error_report.hpp"
#include "shell/colours.hpp"
#include "shell/main_menu.hpp"
#include "shell/rescue.hpp"

namespace shell {

namespace {

using presentation::WindowId;

constexpr int kept_window_limit = 245;  // windows numbered below are the program's

}  // namespace

std::string settings_report(const platform::SettingsRead& read) {
    // Fewer than two places leave empty parentheses in the message instead of reading past the
    // end.
    std::string current = read.places.size() > 0 ? read.places[0] : "";
    std::string program = read.places.size() > 1 ? read.places[1] : "";
    std::string places = "looked for in the current directory (" + current + ") and then in the program's directory (" +
                         program + ")";
    std::string text;
    if (read.problem == platform::SettingsProblem::missing) {
        text = "vorkel: cannot start: the settings file " + std::string(platform::settings_file_name) +
               " was not found; it was " + places + ". Building the program writes one next to it.";
    } else {
        text = "vorkel: cannot start: the settings file " + read.path + " " +
               std::string(platform::settings_problem_text(read.problem)) + "; it was " + places +
               ". Remove it, or put there the one the build writes next to the program.";
    }
    // The conversion covers the finished message, so the paths inside it are made visible too.
    return platform::visible_file_name(text) + "\n";
}

std::optional<StartSettings> read_start_settings(const std::string& current_directory,
                                                 const std::string& program_directory, std::string& report) {
    platform::SettingsRead read = platform::read_settings({current_directory, program_directory});
    if (!read.settings) {
        report = settings_report(read);
        return std::nullopt;
    }
    // The absolute path still names the same file if the current directory changes later.
    return StartSettings{*read.settings, base::absolute_path(read.path)};
}

WorkbenchEnd run_workbench(Session& session, const std::string& colour_path, const std::string& settings_out) {
    WorkbenchEnd end;
    platform::Desktop& desktop = session.desktop;
    presentation::WindowServices& services = session.services;
    // A fault in the colour file is reported once the Events window is open,
    // so its "Interrupt!" and message lines are not lost.
    int colour_fault_line = 0;
    // The table is filled before the first window opens, because opening fails for a window
    // without an entry.
    std::optional<int> colour_error = load_colour_file(services.table(), colour_path, &colour_fault_line);
    // The background comes first and Events lies on it: 16 + 8 = 24, so both end at the same row.
    // If the background fails, Events is not tried.
    if (!services.open_window(WindowId::vrk_w, "", 0, 0, 24, 80) ||
        !services.open_window(WindowId::msg_w, "Events", 16, 0, 8, 40)) {
        desktop.windows().remove_below(kept_window_limit);
        desktop.clear_terminal();
        return {1, "vorkel: cannot start: the colour table has no entry for the background (vrk_w) or the Events "
                   "window (msg_w)\n"};
    }
    services.log_event("<config.vrk> <== " + base::screen_file_name(session.settings_path));
    if (colour_error)
        report_colour_fault(services, session.message_files, *colour_error, colour_fault_line, colour_path);
    try {
        run_main_menu(session);
    } catch (const base::Error& e) {
        // Only the end of input counts as an end of the session; other errors go on to the caller,
        // past the closing steps below.
        if (e.number != base::error_end_of_input)
            throw;
        end = {1, "vorkel: the terminal gave no more input; the workbench ended\n"};
    } catch (const platform::QuitRequest&) {
        // A quit keeps exit code 0, unlike the end of input, and its report also carries what
        // keep_changed_texts returns about the changed texts.
        end.report = "vorkel: ended with Ctrl+Q at the size notice\n" +
                     keep_changed_texts(session.slots, base::current_directory());
    }
    desktop.windows().remove_below(kept_window_limit);
    desktop.present(platform::CursorMode::hidden);
    // The message is appended, so a report from the quit or the end of input is kept, and the exit
    // code does not change.
    if (!platform::write_settings(settings_out, desktop.settings()))
        end.report += "vorkel: could not write the settings file " + platform::visible_file_name(settings_out) +
                      "; the key-hint changes of this session are lost\n";
    desktop.clear_terminal();
    return end;
}

}  // namespace shell
