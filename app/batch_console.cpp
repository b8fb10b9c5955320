#include "app/batch_console.hpp"

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

#include "base/error.hpp"
#include "base/text_encoding.hpp"
#include "frontend/source_position.hpp"
#include "platform/cp437.hpp"

namespace app {

namespace {

constexpr std::size_t flush_threshold = 64 * 1024;

// The flag the SIGINT handler sets. A signal handler can reach nothing but
// a global; it points at the one console that installed the handler.
std::atomic<bool>* g_break_flag = nullptr;

// Set as a console goes, for the messages written after it.
bool g_left_line_open = false;

extern "C" void on_sigint(int) {
    if (g_break_flag)
        g_break_flag->store(true, std::memory_order_relaxed);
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

bool same_file(int a, int b) {
    struct stat sa {}, sb {};
    return ::fstat(a, &sa) == 0 && ::fstat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

BatchConsole::BatchConsole(frontend::EditMessages& messages, bool log_events)
    : m_messages(messages),
      m_log_events(log_events),
      m_stdout_is_terminal(::isatty(STDOUT_FILENO) == 1),
      m_stderr_is_terminal(::isatty(STDERR_FILENO) == 1),
      m_stdin_is_terminal(::isatty(STDIN_FILENO) == 1),
      m_streams_shared(same_file(STDOUT_FILENO, STDERR_FILENO)) {
    g_left_line_open = false;
}

BatchConsole::~BatchConsole() {
    flush();
    g_left_line_open = m_line_open && m_streams_shared;
    if (g_break_flag == &m_break.flag) {
        std::signal(SIGINT, SIG_DFL);
        g_break_flag = nullptr;
    }
}

bool BatchConsole::left_line_open() { return g_left_line_open; }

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

// Text for a stream: control bytes made visible on a terminal, and the
// bytes above 127 as UTF-8 where the stream takes UTF-8.
void BatchConsole::put(std::string_view text, bool terminal, std::string& into) const {
    bool utf8 = terminal || m_inputs_utf8;
    std::string visible;
    if (terminal) {
        platform::append_visible_bytes(visible, text, utf8 ? platform::UpperBytes::converted : platform::UpperBytes::raw);
        text = visible;
    }
    if (utf8)
        into += base::cp437_to_utf8(text);
    else
        into += text;
}

void BatchConsole::report(std::string_view line) {
    flush();
    std::string out;
    if (m_line_open && m_streams_shared)
        out += '\n';
    m_line_open = false;
    put(line, m_stderr_is_terminal, out);
    out += '\n';
    write_all(stderr, out);
    std::fflush(stderr);
}

// Text may hold line feeds; the cursor follows them as the window's would.
void BatchConsole::write(std::string_view text) {
    if (text.size() >= flush_threshold && !m_stdout_is_terminal) {
        flush();
        std::string out;
        put(text, false, out);
        write_all(stdout, out);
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
    if (!text.empty())
        m_line_open = text.back() != '\n';
    if (m_buffer.size() >= flush_threshold)
        flush();
}

void BatchConsole::newline() {
    m_line_open = false;
    m_buffer += '\n';
    ++m_cursor.row;
    m_cursor.column = 0;
    if (m_buffer.size() >= flush_threshold)
        flush();
}

// One byte of stdin, or EOF at its end. Ctrl+C while waiting ends the wait
// with the user break. A terminal hands over what was typed once Enter
// ends the line, and its echo of that Enter ends the line on the screen.
int BatchConsole::next_byte() {
    for (;;) {
        int c = std::fgetc(stdin);
        if (c != EOF && m_stdin_is_terminal && m_stdout_is_terminal)
            m_line_open = false;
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
// end of input ends the line, and raises error_end_of_input when no line is
// left (a search waiting for an answer would otherwise never end). The
// max_line_bytes-th byte ends it too: the rest of a longer line is the next
// line read. A UTF-8 line is converted as a file is; a backspace (8) removes
// the character before it, as on the screen. From a file or a pipe the line
// is echoed.
std::optional<std::string> BatchConsole::read_line() {
    flush();
    std::string bytes;
    int c = next_byte();
    if (c == EOF)
        base::raise(base::error_end_of_input);
    while (c != EOF && c != '\n') {
        bytes += static_cast<char>(c);
        if (bytes.size() >= max_line_bytes)
            break;
        c = next_byte();
    }
    if (!bytes.empty() && bytes.back() == '\r')
        bytes.pop_back();
    std::string line;
    for (char ch : base::utf8_to_cp437(bytes).value_or(bytes)) {
        if (ch != '\b')
            line += ch;
        else if (!line.empty())
            line.pop_back();
    }
    if (!m_stdin_is_terminal) {
        write(line);
        newline();
    }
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
