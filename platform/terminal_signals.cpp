/*
 * Puts the terminal back in order however the program ends, and counts presses of Ctrl+C. Handlers
 * cannot be given arguments, so what they need lies in one static state, filled by the save and
 * set functions before the handlers are installed. Ordinary exits and std::terminate go through
 * the registered cleanup; fatal signals and a third quick Ctrl+C go through emergency_restore.
 */
#include "platform/terminal_signals.hpp"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace platform {

namespace {

// State the handlers reach; written before the handlers are installed.
struct SignalState {
    termios saved{};
    bool have_saved = false;
    // A fixed array, so a signal handler can write it out without touching the heap.
    char restore[256] = {};
    std::size_t restore_length = 0;
    UserBreak* user_break = nullptr;
    void (*cleanup)() = nullptr;
    bool hooks_installed = false;
    long long first_press_ms = 0;
    int presses = 0;
    pid_t foreground_before = -1;  // the terminal's foreground group we took over
};

SignalState state;

constexpr int fatal_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTERM, SIGHUP, SIGQUIT};
constexpr long long emergency_window_ms = 2000;

long long monotonic_ms() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void on_break(int) {
    // The interrupted code may be about to test errno, which the calls below can change.
    int saved_errno = errno;
    if (state.user_break && note_break_press(*state.user_break, monotonic_ms())) {
        emergency_restore();
        // 130 is 128 + 2, the number of SIGINT. _exit does not run the atexit hook.
        _exit(130);
    }
    errno = saved_errno;
}

void on_fatal(int sig) {
    emergency_restore();
    raise(sig);  // SA_RESETHAND: the default action now
}

void run_cleanup() {
    if (state.cleanup)
        state.cleanup();
}

void install_hooks() {
    if (state.hooks_installed)
        return;
    // The hooks are registered once and read the cleanup pointer when they run, so a later
    // set_cleanup still takes effect, and a null one turns them off.
    state.hooks_installed = true;
    std::atexit(run_cleanup);
    // std::terminate does not run atexit functions, so the cleanup is called here as well.
    std::set_terminate([] {
        run_cleanup();
        std::abort();
    });
}

}  // namespace

// Has to run before the terminal mode is changed. It fails when standard input is no terminal, and
// emergency_restore then leaves the mode alone.
void save_terminal_settings() { state.have_saved = tcgetattr(0, &state.saved) == 0; }

// tcsetpgrp from a background group raises SIGTTOU unless it is blocked.
static void set_foreground(pid_t group) {
    sigset_t block, old;
    sigemptyset(&block);
    sigaddset(&block, SIGTTOU);
    sigprocmask(SIG_BLOCK, &block, &old);
    tcsetpgrp(0, group);
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

void take_terminal_foreground() {
    pid_t foreground = tcgetpgrp(0);
    // Goes on only if the program shares the foreground group with a leader, such as a script that
    // started it. A group leader has nothing to take over.
    if (foreground < 0 || foreground != getpgrp() || getpgrp() == getpid())
        return;
    if (setpgid(0, 0) != 0)
        return;
    state.foreground_before = foreground;
    set_foreground(getpgrp());
}

void give_back_terminal_foreground() {
    if (state.foreground_before < 0)
        return;
    // Hands the terminal back only while this group still holds it; another group may have taken
    // it meanwhile.
    if (tcgetpgrp(0) == getpgrp())
        set_foreground(state.foreground_before);
    state.foreground_before = -1;
}

void set_restore_sequence(const std::string& bytes) {
    std::size_t n = std::min(bytes.size(), sizeof state.restore);
    std::memcpy(state.restore, bytes.data(), n);
    state.restore_length = n;
}

void set_cleanup(void (*cleanup)()) {
    state.cleanup = cleanup;
    if (cleanup)
        install_hooks();
}

bool note_break_press(UserBreak& user_break, long long now_ms) {
    // Asked before request() below, which would make the answer true on every press.
    bool unconsumed = user_break.pending();
    // The time runs from the first press of a series. Presses at 0, 500 and 1500 ms return true at
    // the third; with the third at 2500 ms the count restarts at 1.
    if (unconsumed && now_ms - state.first_press_ms <= emergency_window_ms) {
        ++state.presses;
    } else {
        state.presses = 1;
        state.first_press_ms = now_ms;
    }
    user_break.request();
    return state.presses >= 3;
}

void install_break_handler(UserBreak& user_break) {
    state.user_break = &user_break;
    state.presses = 0;
    struct sigaction action{};
    action.sa_handler = on_break;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a waiting read returns
    sigaction(SIGINT, &action, nullptr);
}

void install_fatal_handlers() {
    struct sigaction action{};
    action.sa_handler = on_fatal;
    sigemptyset(&action.sa_mask);
    // The handler is dropped on its first use, so raise in on_fatal meets the default action and
    // the process ends by the original signal.
    action.sa_flags = SA_RESETHAND;
    for (int sig : fatal_signals)
        sigaction(sig, &action, nullptr);
}

void remove_terminal_handlers() {
    struct sigaction action{};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    for (int sig : fatal_signals)
        sigaction(sig, &action, nullptr);
    state.user_break = nullptr;
}

// Called from signal handlers, so it keeps to system calls and the stored bytes.
void emergency_restore() {
    std::size_t done = 0;
    while (done < state.restore_length) {
        ssize_t n = write(1, state.restore + done, state.restore_length - done);
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    // Comes before the foreground is given back: from a background group tcsetattr would raise
    // SIGTTOU. TCSAFLUSH also discards input not yet read.
    if (state.have_saved)
        tcsetattr(0, TCSAFLUSH, &state.saved);
    give_back_terminal_foreground();
}

}  // namespace platform
