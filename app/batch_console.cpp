#include "app/batch_console.hpp"

#include <cerrno>
#include <csignal>
#include <unistd.h>

#include "base/error.hpp"
#include "frontend/source_position.hpp"

namespace app {

namespace {

constexpr std::size_t flush_threshold = 64 * 1024;

// The flag the SIGINT handler sets. A signal handler can reach nothing but
// a global; it points at the one console that installed the handler.
std::atomic<bool>* g_break_flag = nullptr;

extern "C" void on_sigint(int) {
    if (g_break_flag)
        g_break_flag->store(true, std::memory_order_relaxed);
}

bool is_control(unsigned char c) { return (c < 32 && c != '\n' && c != '\t') || c == 127 || (c >= 128 && c < 160); }

void append_visible(std::string& out, unsigned char c) {
    if (c < 32) {
        out += '^';
        out += static_cast<char>(c + 64);
    } else if (c == 127) {
        out += "^?";
    } else {
        const char* hex = "0123456789abcdef";
        out += "\\x";
        out += hex[c >> 4];
        out += hex[c & 15];
    }
}

// Control bytes other than LF and TAB made visible ("^[" for ESC, "^?" for
// DEL, "\x9b" style for the C1 range), for output to a terminal.
void append_visible_text(std::string& out, std::string_view text) {
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (is_control(c))
            append_visible(out, c);
        else
            out += ch;
    }
}

// The break handler does not restart system calls (so a read waiting for
// input notices Ctrl+C): writes interrupted by it are carried on here.
void write_all(std::FILE* stream, std::string_view text) {
    while (!text.empty()) {
        std::size_t n = std::fwrite(text.data(), 1, text.size(), stream);
        text.remove_prefix(n);
        if (text.empty() || !std::ferror(stream) || errno != EINTR)
            return;
        std::clearerr(stream);
    }
}

void flush_all(std::FILE* stream) {
    while (std::fflush(stream) != 0 && errno == EINTR)
        std::clearerr(stream);
}

}  // namespace

BatchConsole::BatchConsole(frontend::EditMessages& messages, bool log_events)
    : m_messages(messages),
      m_log_events(log_events),
      m_stdout_is_terminal(::isatty(STDOUT_FILENO) == 1),
      m_stderr_is_terminal(::isatty(STDERR_FILENO) == 1) {}

BatchConsole::~BatchConsole() {
    flush();
    if (g_break_flag == &m_break.flag) {
        std::signal(SIGINT, SIG_DFL);
        g_break_flag = nullptr;
    }
}

void BatchConsole::set_source(std::string path, std::string text) {
    m_source_path = std::move(path);
    m_source_text = std::move(text);
}

void BatchConsole::install_break_handler() {
    g_break_flag = &m_break.flag;
    struct sigaction action {};
    action.sa_handler = on_sigint;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a read waiting for input is interrupted
    sigaction(SIGINT, &action, nullptr);
}

void BatchConsole::flush() {
    write_all(stdout, m_buffer);
    m_buffer.clear();
    flush_all(stdout);
}

void BatchConsole::put(std::string_view text, bool visible_controls, std::string& into) {
    if (visible_controls)
        append_visible_text(into, text);
    else
        into += text;
}

void BatchConsole::report(std::string_view line) {
    flush();
    std::string out;
    put(line, m_stderr_is_terminal, out);
    out += '\n';
    write_all(stderr, out);
    std::fflush(stderr);
}

// Text may hold line feeds; the cursor follows them as the window's would.
void BatchConsole::write(std::string_view text) {
    if (text.size() >= flush_threshold && !m_stdout_is_terminal) {
        flush();
        write_all(stdout, text);
    } else {
        put(text, m_stdout_is_terminal, m_buffer);
    }
    for (char c : text) {
        if (c == '\n') {
            ++m_cursor.row;
            m_cursor.column = 0;
        } else {
            ++m_cursor.column;
        }
    }
    if (m_buffer.size() >= flush_threshold)
        flush();
}

void BatchConsole::newline() {
    m_buffer += '\n';
    ++m_cursor.row;
    m_cursor.column = 0;
    if (m_buffer.size() >= flush_threshold)
        flush();
}

// One byte of stdin, or EOF at its end. Ctrl+C while waiting ends the wait
// with the user break.
int BatchConsole::next_byte() {
    for (;;) {
        int c = std::fgetc(stdin);
        if (c != EOF || !std::ferror(stdin) || errno != EINTR)
            return c;
        std::clearerr(stdin);
        if (m_break.flag.load())
            base::raise(base::error_user_break);
    }
}

// One byte of stdin is one key; byte 0 announces an extended key whose scan
// code is the next byte.
frontend::Key BatchConsole::read_key() {
    flush();
    int c = next_byte();
    if (c == EOF)
        base::raise(base::error_end_of_input);
    if (c != 0)
        return frontend::Key{static_cast<std::uint8_t>(c), 0};
    int scan = next_byte();
    if (scan == EOF)
        base::raise(base::error_end_of_input);
    return frontend::Key{0, static_cast<std::uint8_t>(scan)};
}

// One line of stdin without its LF (and without a CR right before it); the
// end of input ends the line.
std::optional<std::string> BatchConsole::read_line() {
    flush();
    std::string line;
    int c = next_byte();
    if (c == EOF)
        return std::nullopt;
    while (c != EOF && c != '\n') {
        line += static_cast<char>(c);
        c = next_byte();
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

void BatchConsole::log_event(std::string_view text) {
    if (m_log_events)
        report(text);
}

// The warning goes to stderr and the compile goes on, as F10 would.
int BatchConsole::singleton_prompt() {
    frontend::EditMessage pending = m_messages.take();
    report(frontend::located(m_source_path, m_source_text, pending.position) + ": warning: " + pending.message);
    return 0;
}

// The data file's path with the line and column of the pending fault; the
// pending message follows as a note when there is one.
void BatchConsole::show_data_error(std::string_view file_name, std::string_view text, std::string_view message) {
    frontend::EditMessage pending = m_messages.take();
    std::string where = frontend::located(file_name, text, pending.position);
    report(where + ": " + std::string(message));
    if (!pending.message.empty())
        report(where + ": note: " + pending.message);
}

}  // namespace app
