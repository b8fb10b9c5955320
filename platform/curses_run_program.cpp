// The terminal handed to another program (the editor's F8) and taken back.

#include <csignal>
#include <curses.h>
#include <unistd.h>

#include "platform/curses_backend.hpp"
#include "platform/process.hpp"
#include "platform/terminfo.hpp"

namespace platform {

// Like the shell, without its greeting: curses leaves the terminal as the
// program found it, the child runs in the foreground, and afterwards our
// terminal modes come back and the whole screen is drawn again.
std::optional<int> CursesBackend::run_program(const std::vector<std::string>& argv) {
    terminfo_put("\033[?2004l");  // no bracketed paste for the other program
    def_prog_mode();
    endwin();
    std::optional<int> status = run_process(argv);
    if (tcgetpgrp(0) != getpgrp()) {
        struct sigaction ignore {}, old_ttou {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGTTOU, &ignore, &old_ttou);
        tcsetpgrp(0, getpgrp());
        sigaction(SIGTTOU, &old_ttou, nullptr);
    }
    reset_prog_mode();
    terminfo_put("\033[?2004h");
    flushinp();
    update_size();
    draw(true);
    return status;
}

}  // namespace platform
