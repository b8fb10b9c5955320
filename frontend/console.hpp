#pragma once
// The narrow interface through which the language core (scanner, parser,
// printers, engine) reaches the world: the current window, the keyboard, the
// Events log and the few interactive callbacks the core needs. The workbench
// implements it over the current window, the batch verbs over stdin/stdout and
// the tests over memory.

#include <atomic>
#include <optional>
#include <string>
#include <string_view>

#include "base/key.hpp"

namespace frontend {

using base::CursorPos;
using base::Key;

class Console {
public:
    virtual ~Console() = default;

    // Output into the current window, at its cursor.
    virtual void write(std::string_view text) = 0;
    virtual void newline() = 0;
    virtual CursorPos cursor() = 0;
    virtual void set_cursor(CursorPos pos) = 0;

    // Waits for one key. Raises base::Error (error_end_of_input) when no
    // key can come any more (batch input ended).
    virtual Key read_key() = 0;
    // The answer line of a `get` goal; nullopt when the input ended before any
    // character. The workbench reads it key by key with echo; the batch console
    // reads one line of stdin.
    virtual std::optional<std::string> read_line() = 0;

    // The user-break flag, set asynchronously (Ctrl+C); long loops poll it.
    virtual const std::atomic<bool>& user_break() = 0;

    // One line in the Events window (nothing in batch mode unless --log).
    virtual void log_event(std::string_view text) = 0;

    // Singleton warning: the message is already in the edit-message store.
    // Shows the description read-only at it and returns the editor's status:
    // 0 (F10: go on) or 1 (Esc: the user wants to edit).
    virtual int singleton_prompt() = 0;

    // The search cue line: pausing or not (shown at search start and by the
    // pause / no_pause goals).
    virtual void show_search_cue(bool pausing) = 0;

    // Called now and then while a long computation runs, so that what was
    // written so far can reach the screen.
    virtual void idle() {}

    // A data file that does not scan or parse: the read-only error view.
    virtual void show_data_error(std::string_view file_name, std::string_view text,
                                 std::string_view message) = 0;
};

}  // namespace frontend
