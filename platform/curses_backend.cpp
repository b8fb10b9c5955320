#include "platform/curses_backend.hpp"

#include <curses.h>
#include <langinfo.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/error.hpp"
#include "platform/cp437.hpp"
#include "platform/escape_decoder.hpp"
#include "platform/terminal_signals.hpp"
#include "platform/terminfo.hpp"
#include "platform/text_fit.hpp"

namespace platform {

namespace {

constexpr auto frame_interval = std::chrono::milliseconds(50);  // at most 20 frames a second
constexpr int default_escape_delay_ms = 50;
constexpr int max_read_errors = 50;  // a terminal that only answers errors is gone
constexpr std::uint8_t quit_key = 17;  // Ctrl+Q: the way out named on the size notice
const char* const paste_mode_on = "\033[?2004h";  // bracketed paste: a paste arrives marked
const char* const paste_mode_off = "\033[?2004l";

// The backend the exit hooks clean up (there is one terminal).
CursesBackend* active_backend = nullptr;

void cleanup_active() {
    if (active_backend)
        active_backend->restore();
}

std::string capability(const char* name) { return terminfo_string(name).value_or(""); }

attr_t curses_attrs(const CellStyle& style) {
    attr_t attrs = A_NORMAL;
    if (style.bold)
        attrs |= A_BOLD;
    if (style.blink)
        attrs |= A_BLINK;
    if (style.reverse)
        attrs |= A_REVERSE;
    return attrs;
}

chtype line_glyph(LineGlyph g) {
    switch (g) {
    case LineGlyph::horizontal: return ACS_HLINE;
    case LineGlyph::vertical: return ACS_VLINE;
    case LineGlyph::top_left: return ACS_ULCORNER;
    case LineGlyph::top_right: return ACS_URCORNER;
    case LineGlyph::bottom_left: return ACS_LLCORNER;
    case LineGlyph::bottom_right: return ACS_LRCORNER;
    case LineGlyph::tee_left: return ACS_LTEE;
    case LineGlyph::tee_right: return ACS_RTEE;
    case LineGlyph::tee_up: return ACS_BTEE;
    case LineGlyph::tee_down: return ACS_TTEE;
    case LineGlyph::cross: return ACS_PLUS;
    case LineGlyph::shade: return ACS_CKBOARD;
    case LineGlyph::block: return ACS_BLOCK;
    case LineGlyph::arrow_up: return ACS_UARROW;
    case LineGlyph::arrow_down: return ACS_DARROW;
    case LineGlyph::arrow_left: return ACS_LARROW;
    case LineGlyph::arrow_right: return ACS_RARROW;
    case LineGlyph::bullet: return ACS_BULLET;
    case LineGlyph::degree: return ACS_DEGREE;
    case LineGlyph::plus_minus: return ACS_PLMINUS;
    case LineGlyph::diamond: return ACS_DIAMOND;
    case LineGlyph::none: break;
    }
    return '?';
}

// Only Ctrl+C signals: ISIG back on after raw(), quit and suspend keys off,
// so ^\ and ^Z arrive as keys.
void enable_break_signal_only() {
    termios t{};
    if (tcgetattr(0, &t) != 0)
        return;
    t.c_lflag |= ISIG;
    t.c_cc[VQUIT] = _POSIX_VDISABLE;
    t.c_cc[VSUSP] = _POSIX_VDISABLE;
#ifdef VDSUSP
    t.c_cc[VDSUSP] = _POSIX_VDISABLE;
#endif
    tcsetattr(0, TCSANOW, &t);
}

}  // namespace

bool size_fits(int width, int height) { return width >= screen_columns && height >= screen_rows; }

std::string size_notice(int width, int height, bool utf8) {
    const char* times = utf8 ? "\xc3\x97" : "x";
    return std::string("needs 80") + times + "25, this terminal is " + std::to_string(width) + times +
           std::to_string(height) + "; enlarge it";
}

std::vector<std::string> size_notice_lines(int width, int height, bool utf8) {
    std::vector<std::string> lines;
    for (const std::string& paragraph : {size_notice(width, height, utf8), std::string(size_notice_quit_text)}) {
        std::vector<std::string> wrapped = wrap_words(paragraph, std::max(width, 1));
        lines.insert(lines.end(), wrapped.begin(), wrapped.end());
    }
    return lines;
}

std::unique_ptr<CursesBackend> CursesBackend::open(UserBreak& user_break, std::string& why) {
    if (!isatty(0) || !isatty(1)) {
        why = "vorkel: the workbench needs a terminal: standard input and output must be one";
        return nullptr;
    }
    std::unique_ptr<CursesBackend> backend(new CursesBackend(user_break));
    if (!backend->start(why))
        return nullptr;
    return backend;
}

bool CursesBackend::start(std::string& why) {
    std::setlocale(LC_ALL, "");
    take_terminal_foreground();
    use_env(FALSE);
    use_tioctl(TRUE);
    save_terminal_settings();
    const char* term = std::getenv("TERM");
    m_screen = newterm(nullptr, stdout, stdin);
    if (!m_screen) {
        why = "vorkel: cannot use this terminal (TERM=" + visible_bytes(term ? term : "") + ")";
        return false;
    }
    set_term(m_screen);
    if (!terminfo_string("cup")) {
        endwin();
        delscreen(m_screen);
        m_screen = nullptr;
        why = "vorkel: this terminal cannot move the cursor (TERM=" + visible_bytes(term ? term : "") +
              "); the workbench needs a full-screen terminal";
        return false;
    }
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    enable_break_signal_only();
    def_prog_mode();
    init_colours();
    m_utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    set_restore_sequence(std::string(paste_mode_off) + capability("sgr0") + capability("cnorm") + capability("rmkx") +
                         capability("rmcup"));
    active_backend = this;
    set_cleanup(cleanup_active);
    install_fatal_handlers();
    install_break_handler(m_user_break);
    if (!std::getenv("ESCDELAY"))
        set_escdelay(default_escape_delay_ms);
    m_extra_keys = extra_key_codes();
    terminfo_put(paste_mode_on);
    getmaxyx(stdscr, m_rows, m_columns);
    if (!size_fits(m_columns, m_rows)) {
        terminfo_put("\033[8;25;80t");  // xterm's window operation: ask for 25 x 80
        std::fflush(stdout);
    }
    update_size();
    return true;
}

void CursesBackend::init_colours() {
    bool has = has_colors();
    if (has)
        start_color();
    const char* no_color = std::getenv("NO_COLOR");
    m_palette = choose_palette(has, has ? COLORS : 0, has ? COLOR_PAIRS : 0, no_color && *no_color);
    switch (m_palette) {
    case Palette::vga256:
    case Palette::ansi16:
        for (int bg = 0; bg < 8; ++bg)
            for (int fg = 0; fg < 16; ++fg) {
                CellStyle s = style_for(static_cast<Attr>(bg << 4 | fg), m_palette);
                init_pair(static_cast<short>(s.pair), static_cast<short>(s.foreground),
                          static_cast<short>(s.background));
            }
        break;
    case Palette::ansi8:
        for (int bg = 0; bg < 8; ++bg)
            for (int fg = 0; fg < 8; ++fg) {
                CellStyle s = style_for(static_cast<Attr>(bg << 4 | fg), m_palette);
                if (s.pair != 0)
                    init_pair(static_cast<short>(s.pair), static_cast<short>(s.foreground),
                              static_cast<short>(s.background));
            }
        break;
    case Palette::mono: break;
    }
}

CursesBackend::~CursesBackend() { restore(); }

void CursesBackend::restore() {
    if (!m_screen)
        return;
    if (!isendwin()) {
        terminfo_put(paste_mode_off);
        endwin();
    }
    if (!m_clear_on_exit.empty())
        std::fputs(m_clear_on_exit.c_str(), stdout);
    std::fflush(stdout);
    delscreen(m_screen);
    m_screen = nullptr;
    if (active_backend == this) {
        active_backend = nullptr;
        set_cleanup(nullptr);
    }
    remove_terminal_handlers();
    give_back_terminal_foreground();
}

// The size from the kernel: ncurses keeps the size it started with when the
// environment carries LINES and COLUMNS (and with use_env(FALSE) at all), so
// the window size is asked for here and ncurses told when it differs.
bool CursesBackend::size_changed() const {
    winsize size{};
    return ioctl(1, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
           (size.ws_row != m_rows || size.ws_col != m_columns);
}

void CursesBackend::update_size() {
    winsize size{};
    getmaxyx(stdscr, m_rows, m_columns);
    if (ioctl(1, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
        (size.ws_row != m_rows || size.ws_col != m_columns)) {
        resize_term(size.ws_row, size.ws_col);
        getmaxyx(stdscr, m_rows, m_columns);
    }
    m_size_fits = size_fits(m_columns, m_rows);
    m_full_redraw = true;
}

// The notice on a cleared terminal: after a shrink the terminal may have
// moved what it showed (tmux keeps the cursor's line in view), so what
// curses believes is on it cannot be trusted; only a size change redraws it.
void CursesBackend::show_size_notice() {
    if (!m_full_redraw)
        return;
    CellStyle normal = style_for(attr_normal, m_palette);
    bkgdset(' ' | COLOR_PAIR(m_palette == Palette::mono ? 0 : normal.pair));
    erase();
    clearok(curscr, TRUE);
    std::vector<std::string> lines = size_notice_lines(m_columns, m_rows, m_utf8);
    for (int row = 0; row < m_rows && row < static_cast<int>(lines.size()); ++row)
        mvaddnstr(row, 0, lines[static_cast<std::size_t>(row)].c_str(), m_columns);
    curs_set(0);
    refresh();
    m_full_redraw = false;
}

void CursesBackend::draw_row(int row) {
    const ScreenRow& cells = m_model.row(row);
    if (m_utf8) {
        cchar_t out[screen_columns];
        for (int c = 0; c < screen_columns; ++c) {
            CellStyle style = style_for(cells[static_cast<std::size_t>(c)].attr, m_palette);
            wchar_t text[2] = {style.blank ? L' ' : static_cast<wchar_t>(cp437_glyph(cells[static_cast<std::size_t>(c)].ch)), 0};
            setcchar(&out[c], text, curses_attrs(style), static_cast<short>(style.pair), nullptr);
        }
        mvadd_wchnstr(row, 0, out, screen_columns);
        return;
    }
    chtype out[screen_columns + 1];
    for (int c = 0; c < screen_columns; ++c) {
        CellStyle style = style_for(cells[static_cast<std::size_t>(c)].attr, m_palette);
        PlainGlyph g = cp437_plain(cells[static_cast<std::size_t>(c)].ch);
        chtype glyph = style.blank ? ' ' : g.line != LineGlyph::none ? line_glyph(g.line) : static_cast<chtype>(g.ch);
        out[c] = glyph | curses_attrs(style) | COLOR_PAIR(style.pair);
    }
    out[screen_columns] = 0;
    mvaddchnstr(row, 0, out, screen_columns);
}

void CursesBackend::draw(bool full) {
    if (m_pending) {
        m_model = *m_pending;
        m_pending = nullptr;
    }
    if (!m_size_fits) {
        show_size_notice();
        m_dirty = false;
        m_last_draw = std::chrono::steady_clock::now();
        return;
    }
    if (full || m_full_redraw) {
        CellStyle normal = style_for(attr_normal, m_palette);
        bkgdset(' ' | COLOR_PAIR(m_palette == Palette::mono ? 0 : normal.pair));
        erase();
        clearok(curscr, TRUE);
    }
    bool all = full || m_full_redraw;
    for (int r = 0; r < screen_rows; ++r)
        if (all || m_model.row(r) != m_drawn.row(r))
            draw_row(r);
    if (m_model.cursor_visible && Screen::contains(m_model.cursor)) {
        curs_set(1);
        move(m_model.cursor.row, m_model.cursor.column);
    } else {
        curs_set(0);
    }
    refresh();
    m_drawn = m_model;
    m_full_redraw = false;
    m_dirty = false;
    m_last_draw = std::chrono::steady_clock::now();
}

// Cheap when called often: within a frame interval of the last drawing only
// the screen is remembered, and the next present or key read draws it. A
// long computation reads no keys, so ncurses' resize key would wait for the
// next read: the size is looked at here too (the key then finds it settled).
void CursesBackend::present(const Screen& screen) {
    m_pending = &screen;
    m_dirty = true;
    if (std::chrono::steady_clock::now() - m_last_draw < frame_interval)
        return;
    if (size_changed())
        update_size();
    draw(false);
}

void CursesBackend::draw_pending() {
    if (m_dirty)
        draw(false);
}

// The bytes after an ESC that ncurses did not recognise. What follows a lone
// Esc quickly is pushed back and read as keys of its own.
std::optional<Key> CursesBackend::read_escape() {
    std::string bytes;
    timeout(0);
    std::optional<Key> result;
    for (;;) {
        EscapeDecode d = decode_escape(bytes);
        if (d.status == EscapeStatus::complete) {
            for (std::size_t i = bytes.size(); i > d.length; --i)
                unget_wch(static_cast<wchar_t>(static_cast<unsigned char>(bytes[i - 1])));
            result = d.key;
            break;
        }
        wint_t ch = 0;
        int status = get_wch(&ch);
        if (status == ERR) {
            if (bytes.empty())
                result = char_key(code::esc);
            break;  // an unfinished sequence is dropped whole
        }
        if (status == KEY_CODE_YES || ch >= 128) {
            if (status == KEY_CODE_YES)
                ungetch(static_cast<int>(ch));
            else
                unget_wch(static_cast<wchar_t>(ch));
            if (bytes.empty())
                result = char_key(code::esc);
            break;
        }
        bytes += static_cast<char>(ch);
    }
    timeout(-1);
    return result;
}

std::optional<Key> CursesBackend::translate(int status, unsigned ch) {
    if (status == KEY_CODE_YES) {
        if (static_cast<int>(ch) == KEY_RESIZE) {
            update_size();
            draw(true);
            return std::nullopt;
        }
        return key_from_curses_code(static_cast<int>(ch), m_extra_keys);
    }
    if (ch == 27)
        return read_escape();
    return key_from_character(static_cast<char32_t>(ch));
}

Key CursesBackend::read_key(UserBreak& user_break) {
    for (;;) {
        if (m_dirty || m_full_redraw)
            draw(false);
        if (user_break.pending()) {
            user_break.clear();
            if (user_break.guarded())
                base::raise(base::error_user_break);
        }
        wint_t ch = 0;
        int status = get_wch(&ch);
        if (status == ERR) {
            if (user_break.pending() || errno == EINTR)
                continue;
            if (++m_read_errors > max_read_errors)
                base::raise(base::error_end_of_input);
            continue;
        }
        m_read_errors = 0;
        auto key = translate(status, static_cast<unsigned>(ch));
        if (key && m_size_fits)
            return *key;
        if (key && is_char(*key, quit_key))
            throw QuitRequest{};
    }
}

std::optional<Key> CursesBackend::poll_key(UserBreak&) {
    if (m_dirty && std::chrono::steady_clock::now() - m_last_draw >= frame_interval)
        draw(false);
    timeout(0);
    wint_t ch = 0;
    int status = get_wch(&ch);
    timeout(-1);
    if (status == ERR)
        return std::nullopt;
    auto key = translate(status, static_cast<unsigned>(ch));
    if (!m_size_fits && key && is_char(*key, quit_key))
        throw QuitRequest{};
    return m_size_fits ? key : std::nullopt;
}

bool CursesBackend::input_pending() {
    timeout(0);
    wint_t ch = 0;
    int status = get_wch(&ch);
    timeout(-1);
    if (status == ERR)
        return false;
    if (status == KEY_CODE_YES)
        ungetch(static_cast<int>(ch));
    else
        unget_wch(static_cast<wchar_t>(ch));
    return true;
}

void CursesBackend::flush_input() { flushinp(); }

// Stops reading once the terminal is large enough again (a resize among the
// keys): what follows is typed ahead for the screen.
void CursesBackend::poll_quit(UserBreak&) {
    while (!m_size_fits) {
        timeout(0);  // set each time: an escape sequence's reading resets it
        wint_t ch = 0;
        int status = get_wch(&ch);
        timeout(-1);
        if (status == ERR)
            return;
        auto key = translate(status, static_cast<unsigned>(ch));
        if (key && is_char(*key, quit_key))
            throw QuitRequest{};
    }
}

// The user's shell in the terminal, the way system() runs a command: our
// handlers off in the child, SIGINT and SIGQUIT ignored while we wait, the
// terminal's foreground group taken back, then a full redraw.
bool CursesBackend::run_shell() {
    terminfo_put(paste_mode_off);
    def_prog_mode();
    endwin();
    std::fputs("Type exit to return\n", stdout);
    std::fflush(stdout);
    struct sigaction ignore{}, old_int{}, old_quit{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &old_int);
    sigaction(SIGQUIT, &ignore, &old_quit);
    const char* shell = std::getenv("SHELL");
    if (!shell || !*shell)
        shell = "/bin/sh";
    pid_t child = fork();
    if (child == 0) {
        struct sigaction dfl{};
        dfl.sa_handler = SIG_DFL;
        sigemptyset(&dfl.sa_mask);
        for (int sig : {SIGINT, SIGQUIT, SIGTSTP, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTERM, SIGHUP})
            sigaction(sig, &dfl, nullptr);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        execl(shell, shell, static_cast<char*>(nullptr));
        _exit(127);
    }
    bool started = child > 0;
    if (started) {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        started = !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
    }
    if (tcgetpgrp(0) != getpgrp()) {
        struct sigaction old_ttou{};
        sigaction(SIGTTOU, &ignore, &old_ttou);
        tcsetpgrp(0, getpgrp());
        sigaction(SIGTTOU, &old_ttou, nullptr);
    }
    sigaction(SIGQUIT, &old_quit, nullptr);
    sigaction(SIGINT, &old_int, nullptr);
    reset_prog_mode();
    terminfo_put(paste_mode_on);
    flushinp();
    update_size();
    draw(true);
    return started;
}

void CursesBackend::clear_terminal() {
    CellStyle normal = style_for(attr_normal, m_palette);
    bkgdset(' ' | COLOR_PAIR(m_palette == Palette::mono ? 0 : normal.pair));
    erase();
    curs_set(1);
    refresh();
    m_pending = nullptr;
    m_model.clear();
    m_drawn = m_model;
    // The terminal's own screen (shown again when the program ends) may still
    // hold what a shell started from the menu wrote: clear it too on the way out.
    const char* clear = tigetstr(const_cast<char*>("clear"));
    m_clear_on_exit = clear && clear != reinterpret_cast<const char*>(-1) ? clear : "\033[H\033[2J";
}

}  // namespace platform
