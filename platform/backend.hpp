#pragma once
// The seam between the program and a terminal. Two backends implement it: the
// curses backend (platform/curses_backend.hpp) for the real terminal and the
// headless backend (platform/headless_backend.hpp) for tests. Nothing above
// this interface includes curses.

#include <optional>
#include <string>
#include <vector>

#include "platform/keys.hpp"
#include "platform/process.hpp"
#include "platform/screen.hpp"
#include "platform/user_break.hpp"

namespace platform {

// Raised by read_key and poll_key when the user ends the program from the
// size notice (a terminal too small to work in). Not an Error: no trap
// catches it; it unwinds to the top of the workbench, which keeps the
// changed texts and ends as at Bye!. An editor it passes through leaves its
// text here.
struct QuitRequest {
    std::optional<std::string> editor_text;
};

class Backend {
public:
    virtual ~Backend() = default;

    // Shows the screen (only what changed since the last call, where the
    // backend can tell) with its cursor. A backend may put off drawing for
    // a frame interval (at most 20 frames a second) and draw at the next
    // present, poll_key or read_key, so long computations may call it at
    // every step; the screen must stay alive until then.
    virtual void present(const Screen& screen) = 0;
    // Draws a screen that present() only remembered, at once: before a
    // computation that may not present again for a long time.
    virtual void draw_pending() {}

    // Waits for one key. A user break while waiting raises base::error_user_break
    // when an operation is guarded (user_break.guarded()), and is dropped
    // otherwise. Raises base::error_end_of_input when no key can come any more
    // (the terminal went away, a key script ended).
    virtual Key read_key(UserBreak& user_break) = 0;
    // A key that is already waiting, without blocking. A pending user break
    // is left in the flag for the caller to poll.
    virtual std::optional<Key> poll_key(UserBreak& user_break) = 0;
    // Drops the keys typed ahead.
    virtual void flush_input() = 0;
    // For long computations, which read no keys: while the size notice is
    // shown, reads what was typed at it (the notice drops keys) and raises
    // QuitRequest on its Ctrl+Q. Does nothing while the screen is shown.
    virtual void poll_quit(UserBreak&) {}
    // Whether another key is already waiting: a burst of keys faster than
    // anyone types (a paste into a terminal without bracketed paste).
    virtual bool input_pending() { return false; }

    // Runs the user's interactive shell and comes back to the program; false
    // when it could not be started.
    virtual bool run_shell() = 0;
    // Hands the terminal to another program (no shell: platform/process.hpp)
    // until it ends, then takes it back; the next present() redraws all.
    // The exit status, or nullopt when it could not be started. A backend
    // without a terminal just runs it.
    virtual std::optional<int> run_program(const std::vector<std::string>& argv) { return run_process(argv); }
    // Clears the terminal (the last thing at exit).
    virtual void clear_terminal() = 0;
};

}  // namespace platform
