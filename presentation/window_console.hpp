#pragma once
// The Console of the workbench: output into whatever window is current, keys
// from the backend, events into the Events window, and the interactive
// callbacks of the language core on the screen.
//
// The singleton prompt needs the shell's editor entry, which sits above this
// layer, so the shell hands it in as a callable.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frontend/console.hpp"
#include "frontend/edit_messages.hpp"
#include "presentation/window_services.hpp"

namespace presentation {

// The search cue lines: while answers pause, and while they run on.
constexpr std::string_view pausing_cue_text =
    "  Press any key other than ESC to see next <answer>.                  ESC=exit";
constexpr std::string_view running_cue_text = "  Press CTRL+C to interrupt search.";
// The cue line under the read-only description at a singleton warning.
constexpr std::string_view singleton_cue_text = "  ESC=>EDIT mode    F10=continue";

class WindowConsole : public frontend::Console {
public:
    // Runs the editor read-only on the description; its status, or nullopt
    // when the editor could not be run.
    using ReadOnlyEdit = std::function<std::optional<int>()>;

    // help_file: the help the editor shows on F1 ("vrk-hlp.txt").
    WindowConsole(WindowServices& services, frontend::EditMessages& messages, std::string help_file)
        : m_services(services), m_messages(messages), m_help_file(std::move(help_file)) {}

    void set_read_only_edit(ReadOnlyEdit edit) { m_read_only_edit = std::move(edit); }

    void write(std::string_view text) override;
    void newline() override;
    frontend::CursorPos cursor() override;
    void set_cursor(frontend::CursorPos pos) override;
    frontend::Key read_key() override;
    std::optional<std::string> read_line() override;
    const std::atomic<bool>& user_break() override;
    void log_event(std::string_view text) override;
    int singleton_prompt() override;
    void show_search_cue(bool pausing) override;
    void idle() override;
    void show_data_error(std::string_view file_name, std::string_view text,
                         std::string_view message) override;

private:
    WindowServices& m_services;
    frontend::EditMessages& m_messages;
    std::string m_help_file;
    ReadOnlyEdit m_read_only_edit;
};

// The line input of a `get` goal on an interactive console: keys are read one
// at a time and echoed; backspace removes the last character, Enter or any
// extended key ends the line (a line break is written).
std::optional<std::string> read_line_by_keys(frontend::Console& console);

}  // namespace presentation
