#pragma once
// The Console of the batch verbs: the current window is stdout, keys and
// answer lines come from stdin, the Events window is stderr (with --log only),
// and the interactive callbacks report on stderr instead of opening a view.
// An answer line read from a stdin that is not a terminal is echoed, so that
// stdout is the transcript the search window shows.

#include <cstdio>
#include <string>
#include <string_view>

#include "frontend/console.hpp"
#include "frontend/edit_messages.hpp"
#include "platform/user_break.hpp"

namespace app {

class BatchConsole : public frontend::Console {
public:
    // `messages` is the store the singleton warning and the data-file error
    // take their pending record from.
    BatchConsole(frontend::EditMessages& messages, bool log_events);
    ~BatchConsole() override;
    BatchConsole(const BatchConsole&) = delete;
    BatchConsole& operator=(const BatchConsole&) = delete;

    // The text being compiled and its path, for the positions of warnings.
    void set_source(std::string path, std::string text);

    // Output is CP437 text. It goes out as UTF-8 when the stream is a
    // terminal or the texts the verb read were UTF-8 files; byte for byte
    // otherwise (texts read byte for byte print their strings in the same
    // bytes they were written in).
    void set_inputs_utf8(bool utf8) { m_inputs_utf8 = utf8; }

    // Ctrl+C sets the user-break flag instead of ending the program.
    void install_break_handler();
    platform::UserBreak& break_state() { return m_break; }

    // Writes buffered stdout output.
    void flush();
    // One line on stderr ("\n" added), after flushing stdout so the two
    // streams keep their order on a shared terminal. Where stdout and stderr
    // go to the same place, a line that stdout left unfinished (a prompt) is
    // ended first, so that the report starts a line of its own.
    void report(std::string_view line);
    // Whether the last console left stdout in the middle of a line that goes
    // to the same place as stderr: a message written after it is gone (the
    // out-of-memory line) starts with a line feed then.
    static bool left_line_open();

    void write(std::string_view text) override;
    void newline() override;
    frontend::CursorPos cursor() override { return m_cursor; }
    void set_cursor(frontend::CursorPos pos) override { m_cursor = pos; }
    frontend::Key read_key() override;
    // The longest line a `get` reads from stdin.
    static constexpr std::size_t max_line_bytes = std::size_t(1) << 20;
    std::optional<std::string> read_line() override;
    const std::atomic<bool>& user_break() override { return m_break.flag; }
    void log_event(std::string_view text) override;
    int singleton_prompt() override;
    void show_search_cue(bool) override {}
    void show_data_error(std::string_view file_name, std::string_view text, std::string_view message) override;

private:
    int next_byte();  // EOF at the end of input; raises the user break when Ctrl+C interrupts the wait
    void put(std::string_view text, bool terminal, std::string& into) const;

    frontend::EditMessages& m_messages;
    bool m_log_events;
    bool m_stdout_is_terminal;
    bool m_stderr_is_terminal;
    bool m_stdin_is_terminal;
    bool m_streams_shared;  // stdout and stderr are the same file, pipe or terminal
    bool m_line_open = false;  // what stdout shows ends in the middle of a line
    bool m_inputs_utf8 = true;
    std::string m_buffer;
    frontend::CursorPos m_cursor;
    std::string m_source_path;
    std::string m_source_text;
    platform::UserBreak m_break;
};

}  // namespace app
