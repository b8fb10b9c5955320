/*
 * Plays a scripted user: scripts and the push methods append to one queue, and the reading methods
 * take items from its front. Keys are handed out, a BREAK goes into the user-break flag, and a
 * QUIT is thrown as QuitRequest. Nothing here waits, so reading a key from an empty queue raises
 * an error instead. Output is kept as a copy of the last screen, with counters of the calls for a
 * test to check.
 */
#include "platform/headless_backend.hpp"

#include <vector>

#include "base/error.hpp"

namespace platform {

namespace {

// Splits a script into items: runs of non-blanks, or a quoted string with
// \" and \\ inside.
std::optional<std::vector<std::string>> split_script(std::string_view script) {
    std::vector<std::string> items;
    std::size_t i = 0;
    while (i < script.size()) {
        char c = script[i];
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        std::string item;
        if (c == '"') {
            // The opening quote stays on the item as a mark, so that push_script types "F10" in
            // quotes as three characters and takes a bare F10 as the key.
            item += '"';
            ++i;
            bool closed = false;
            while (i < script.size()) {
                char d = script[i++];
                // A backslash takes the next byte as it is, so an escaped quote does not close the
                // string.
                if (d == '\\' && i < script.size()) {
                    item += script[i++];
                } else if (d == '"') {
                    closed = true;
                    break;
                } else {
                    item += d;
                }
            }
            if (!closed)
                return std::nullopt;
        } else {
            while (i < script.size() && script[i] != ' ' && script[i] != '\n' && script[i] != '\t' &&
                   script[i] != '\r')
                item += script[i++];
        }
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace

HeadlessBackend::HeadlessBackend(std::string_view script) {
    // The call stands outside the assertion, so the keys are queued whatever the macro does with
    // its argument.
    bool valid = push_script(script);
    vorkel_assert(valid);
}

bool HeadlessBackend::push_script(std::string_view script) {
    auto items = split_script(script);
    if (!items)
        return false;
    // Items gather here first, so that an unknown one leaves m_input untouched.
    std::deque<Item> parsed;
    for (const std::string& item : *items) {
        // Items are never empty: a quoted one has its mark, a bare one at least one non-blank. An
        // empty quoted string is just the mark and adds no keys.
        if (item[0] == '"') {
            for (std::size_t i = 1; i < item.size(); ++i)
                parsed.emplace_back(char_key(static_cast<std::uint8_t>(item[i])));
        } else if (item == "BREAK") {
            parsed.emplace_back(BreakItem{});
        } else if (item == "QUIT") {
            parsed.emplace_back(QuitItem{});
        } else if (auto key = parse_key_name(item)) {
            parsed.emplace_back(*key);
        } else {
            return false;
        }
    }
    m_input.insert(m_input.end(), parsed.begin(), parsed.end());
    return true;
}

void HeadlessBackend::push_key(Key key) { m_input.emplace_back(key); }

void HeadlessBackend::push_text(std::string_view text) {
    for (char c : text)
        m_input.emplace_back(char_key(static_cast<std::uint8_t>(c)));
}

void HeadlessBackend::push_break() { m_input.emplace_back(BreakItem{}); }

void HeadlessBackend::present(const Screen& screen) {
    m_screen = screen;
    ++presents;
}

// Stops at the first item that is not a BREAK, so a break takes effect only when the keys before
// it are used up. With a null flag the items are just removed.
void HeadlessBackend::take_breaks(UserBreak* user_break) {
    while (!m_input.empty() && std::holds_alternative<BreakItem>(m_input.front())) {
        m_input.pop_front();
        if (user_break)
            user_break->request();
    }
}

// A BREAK in the script acts like Ctrl+C arriving while the program waits:
// inside a guarded operation it ends the operation, elsewhere it is dropped.
Key HeadlessBackend::read_key(UserBreak& user_break) {
    // The frame is taken before any input is handled, so it is kept even when this read ends in an
    // error or a QUIT.
    if (keep_frames)
        frames.push_back(m_screen);
    for (;;) {
        take_breaks(&user_break);
        if (user_break.pending()) {
            if (user_break.guarded()) {
                // Cleared before the raise, or the next read would find the same break still
                // pending.
                user_break.clear();
                base::raise(base::error_user_break);
            }
            user_break.clear();
        }
        if (m_input.empty())
            base::raise(base::error_end_of_input);
        if (std::holds_alternative<BreakItem>(m_input.front()))
            continue;
        if (std::holds_alternative<QuitItem>(m_input.front())) {
            // Removed before the throw, so that a caller who catches the request and reads on does
            // not meet the same QUIT again.
            m_input.pop_front();
            throw QuitRequest{};
        }
        Key key = std::get<Key>(m_input.front());
        m_input.pop_front();
        return key;
    }
}

// Unlike read_key, this leaves a break pending in the flag and still returns the next key; an
// empty queue is no error here.
std::optional<Key> HeadlessBackend::poll_key(UserBreak& user_break) {
    take_breaks(&user_break);
    if (m_input.empty())
        return std::nullopt;
    if (std::holds_alternative<QuitItem>(m_input.front())) {
        m_input.pop_front();
        throw QuitRequest{};
    }
    Key key = std::get<Key>(m_input.front());
    m_input.pop_front();
    return key;
}

bool HeadlessBackend::input_pending() {
    // A BREAK or QUIT at the front does not count as a key typed ahead.
    return typeahead && !m_input.empty() && std::holds_alternative<Key>(m_input.front());
}

void HeadlessBackend::flush_input() { ++flushes; }

void HeadlessBackend::poll_quit(UserBreak& user_break) {
    while (notice_shown && !m_input.empty()) {
        take_breaks(&user_break);
        // The queue may have held nothing but BREAK items, and front() must not be called on an
        // empty one.
        if (m_input.empty())
            return;
        bool quit = std::holds_alternative<QuitItem>(m_input.front());
        m_input.pop_front();
        if (quit)
            throw QuitRequest{};
    }
}

bool HeadlessBackend::run_shell() {
    ++shell_runs;
    return shell_works;
}

void HeadlessBackend::clear_terminal() {
    // The kept screen is cleared too, so dumps show that until the next present.
    m_screen.clear();
    ++clears;
}

}  // namespace platform
