#pragma once
// Keeping the terminal usable whatever happens, and Ctrl+C as a polled flag.
//
// The signal handlers need state they can reach without arguments; it lives
// in terminal_signals.cpp and is set only here: the tty settings saved at
// start, the byte string that undoes what curses did (sgr0 cnorm rmkx rmcup),
// the user-break flag, and the normal clean-up function of the backend.
//
//   - SIGINT (no SA_RESTART, so a waiting read returns): sets the flag. Three
//     presses within 2 s that nothing consumed restore the terminal and end
//     the program with status 130: the way out of a loop that never polls.
//   - SEGV BUS FPE ILL ABRT TERM HUP QUIT (SA_RESETHAND): the emergency
//     restore (async-signal-safe: write and tcsetattr), then the signal again.
//   - atexit and std::terminate: the backend's normal clean-up.
//
// The program runs in a process group of its own in the terminal's
// foreground, so Ctrl+C reaches it and not the processes that started it
// (make, a script); the foreground goes back to their group on every way
// out, the emergency restore included.

#include <termios.h>

#include <string>

#include "platform/user_break.hpp"

namespace platform {

// Saves the tty settings for the emergency restore (before curses starts).
void save_terminal_settings();
// Moves the program into a process group of its own and makes that group the
// terminal's foreground, when the program shares the foreground group of
// its parent; does nothing otherwise (a shell with job control did it).
void take_terminal_foreground();
// Gives the terminal's foreground back to the group that had it; safe in a
// signal handler and more than once.
void give_back_terminal_foreground();
// The bytes that leave curses' modes, written by the emergency restore.
void set_restore_sequence(const std::string& bytes);
// The normal clean-up, run at exit and on std::terminate; nullptr clears it.
void set_cleanup(void (*cleanup)());

void install_break_handler(UserBreak& user_break);
void install_fatal_handlers();
// The handlers back to the system's defaults (after the terminal is restored).
void remove_terminal_handlers();

// The SIGINT handler's own work, also called by tests: sets the flag and
// answers true when this press is the third unconsumed one within 2 s.
bool note_break_press(UserBreak& user_break, long long now_ms);

// Writes the restore sequence and puts the saved tty settings back; safe in
// a signal handler.
void emergency_restore();

}  // namespace platform
