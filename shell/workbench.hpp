#pragma once
// The workbench from start to end: the settings file first (before anything
// is drawn), then the window table, the background and Events windows, the
// main menu, and at the end the windows removed, the settings written and the
// screen cleared.

#include <optional>
#include <string>
#include <vector>

#include "platform/settings_file.hpp"
#include "shell/session.hpp"

namespace shell {

struct StartSettings {
    platform::Settings settings;
    std::string path;  // the file read, made absolute
};

// Step 1: "CONFIG.VRK" from the current directory, else the program's. When
// it is missing, unreadable, of a wrong signature or truncated, nullopt and
// the report to print on stderr (naming both places looked in).
std::optional<StartSettings> read_start_settings(const std::string& current_directory,
                                                 const std::string& program_directory, std::string& report);

// The fatal report for a settings file that could not be used.
std::string settings_report(const platform::SettingsRead& read);

struct WorkbenchEnd {
    int exit_code = 0;
    std::string report;  // for stderr once the terminal is restored; may be empty
};

// Steps 2 to 11 on a desktop whose settings were read in step 1. Colours come
// from `colour_path` when that file exists; the settings are written to
// `settings_out` at the end.
WorkbenchEnd run_workbench(Session& session, const std::string& colour_path, const std::string& settings_out);

}  // namespace shell
