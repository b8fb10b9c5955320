/*
 * Holds the edited text as one byte string, with a sorted index of line starts beside it. Edits go
 * through replace, which keeps text, index, undo history, first change and block marks in step but
 * merely clamps the cursor. An editing method therefore opens an undo step, calls replace, puts
 * the cursor where it belongs and calls remember_column, in that order. Undo feeds the stored
 * changes back through replace without recording them. Offsets count bytes, while columns are
 * worked out from the line start because of tabs.
 */
#include "platform/editor_buffer.hpp"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// The undo history keeps at most this many bytes of old and new text; the
// oldest steps go first.
constexpr std::size_t undo_byte_limit = 32u << 20;
// Counts changes, not undo steps: each typed byte is one change and a moved block is two.
constexpr std::size_t undo_change_limit = 20000;


int advance_column(int tab_width, int column, unsigned char byte) {
    // With stops every 8 columns, a tab at column 10 leads to 10 + 8 - 2 = 16, and one at column 8
    // also to 16, so a tab takes at least one column.
    if (byte == '\t')
        return column + tab_width - column % tab_width;
    return column + 1;
}

bool is_word_byte(unsigned char byte) {
    // Bytes from 128 up count as part of a word, so a multi-byte UTF-8 character does not break
    // one.
    return (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
           byte == '_' || byte >= 128;
}

unsigned char fold_case(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

}  // namespace

TextBuffer::TextBuffer(std::string text, int tab_width)
    : m_text(std::move(text)), m_tab_width(tab_width > 0 && tab_width <= 32 ? tab_width : default_tab_width) {
    m_line_starts.push_back(0);
    update_lines(0, 0, m_text);
}

// Ends the typing run and makes the present column the goal for vertical moves. move_up and
// move_down do not use it, since they must keep the old goal.
void TextBuffer::set_cursor(std::size_t offset) {
    m_cursor = std::min(offset, m_text.size());
    m_typing = false;
    remember_column();
}

// ---- lines and columns ----

std::size_t TextBuffer::line_start(std::size_t line) const {
    return m_line_starts[std::min(line, m_line_starts.size() - 1)];
}

std::size_t TextBuffer::line_end(std::size_t line) const {
    if (line + 1 >= m_line_starts.size())
        return m_text.size();
    return m_line_starts[line + 1] - 1;
}

std::size_t TextBuffer::line_of(std::size_t offset) const {
    auto it = std::upper_bound(m_line_starts.begin(), m_line_starts.end(), offset);
    return static_cast<std::size_t>(it - m_line_starts.begin()) - 1;
}

LineColumn TextBuffer::position(std::size_t offset) const {
    offset = std::min(offset, m_text.size());
    std::size_t line = line_of(offset);
    int column = 0;
    for (std::size_t i = m_line_starts[line]; i < offset; ++i)
        column = advance_column(m_tab_width, column, static_cast<unsigned char>(m_text[i]));
    return LineColumn{line, column};
}

std::size_t TextBuffer::offset_at(std::size_t line, int column) const {
    line = std::min(line, line_count() - 1);
    std::size_t end = line_end(line);
    int at = 0;
    for (std::size_t i = line_start(line); i < end; ++i) {
        int next = advance_column(m_tab_width, at, static_cast<unsigned char>(m_text[i]));
        // A column inside a tab gives the tab itself: in "a\tb" with width 8, column 5 gives
        // offset 1 and column 8 gives offset 2. A column past the line gives its end.
        if (next > column)
            return i;
        at = next;
    }
    return end;
}

// Keeps the line-start index in step with a replacement of `removed` bytes
// at `at` by `inserted`: starts inside the removed part go, later ones shift,
// and every '\n' of the new text adds one.
void TextBuffer::update_lines(std::size_t at, std::size_t removed, std::string_view inserted) {
    // A start equal to `at` stays, because its '\n' lies before the change. One equal to at +
    // removed goes, because its '\n' was the last byte removed: deleting the '\n' at 2 in "ab\ncd"
    // drops start 3.
    auto first = std::upper_bound(m_line_starts.begin(), m_line_starts.end(), at);
    auto last = std::upper_bound(first, m_line_starts.end(), at + removed);
    first = m_line_starts.erase(first, last);
    std::ptrdiff_t delta = static_cast<std::ptrdiff_t>(inserted.size()) - static_cast<std::ptrdiff_t>(removed);
    for (auto it = first; it != m_line_starts.end(); ++it)
        *it = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(*it) + delta);
    std::vector<std::size_t> fresh;
    const char* data = inserted.data();
    std::size_t left = inserted.size();
    while (left > 0) {
        const void* hit = std::memchr(data, '\n', left);
        if (!hit)
            break;
        const char* nl = static_cast<const char*>(hit);
        fresh.push_back(at + static_cast<std::size_t>(nl - inserted.data()) + 1);
        left -= static_cast<std::size_t>(nl - data) + 1;
        data = nl + 1;
    }
    // The new starts reach at most at + inserted.size() and the shifted ones lie beyond that, so
    // inserting here keeps the index sorted.
    m_line_starts.insert(first, fresh.begin(), fresh.end());
}

// The goal column lets the cursor pass through a short line and come back to its old column on a
// longer one.
void TextBuffer::remember_column() { m_goal_column = position(m_cursor).column; }

// ---- the one primitive change ----

void TextBuffer::replace(std::size_t at, std::size_t length, std::string_view with, bool record) {
    at = std::min(at, m_text.size());
    length = std::min(length, m_text.size() - at);
    if (record) {
        // Taken before the text changes, while the removed bytes and the old cursor are still
        // there. Callers must therefore move the cursor after replace, not before.
        Change change{at, m_text.substr(at, length), std::string(with), m_cursor, m_step};
        m_undo_bytes += change.removed.size() + change.inserted.size();
        m_undo.push_back(std::move(change));
        // Keeping at least one change means the newest stays in the history even when it alone
        // exceeds the byte limit.
        while (m_undo.size() > 1 && (m_undo_bytes > undo_byte_limit || m_undo.size() > undo_change_limit)) {
            std::uint64_t oldest = m_undo.front().step;
            while (m_undo.size() > 1 && m_undo.front().step == oldest) {
                m_undo_bytes -= m_undo.front().removed.size() + m_undo.front().inserted.size();
                m_undo.pop_front();
            }
        }
    }
    m_text.replace(at, length, with);
    update_lines(at, length, with);
    m_first_change = std::min(m_first_change.value_or(at), at);

    std::size_t removed_end = at + length;
    auto shift = [&](std::size_t mark) { return mark - length + with.size(); };
    if (m_mark_begin) {
        std::size_t& b = *m_mark_begin;
        // Text inserted at either edge stays outside the block: with marks at 4 and 9, three bytes
        // put in at 4 move them to 7 and 12, while three put in at 9 leave both alone. A mark
        // inside removed text falls back to `at`.
        b = b < at ? b : b >= removed_end ? shift(b) : at;
    }
    if (m_mark_end) {
        std::size_t& e = *m_mark_end;
        e = e <= at ? e : e >= removed_end ? shift(e) : at;
    }
    m_cursor = std::min(m_cursor, m_text.size());
}

// Starts a new undo step; a following typed byte starts its own run.
void TextBuffer::begin_step() {
    ++m_step;
    m_typing = false;
}

// ---- movement ----

void TextBuffer::move_left() {
    if (m_cursor > 0)
        set_cursor(m_cursor - 1);
}

void TextBuffer::move_right() {
    if (m_cursor < m_text.size())
        set_cursor(m_cursor + 1);
}

void TextBuffer::move_up(std::size_t lines) {
    std::size_t line = line_of(m_cursor);
    std::size_t target = line >= lines ? line - lines : 0;
    // Sets the cursor directly, so the goal column survives a run of vertical moves.
    m_cursor = offset_at(target, m_goal_column);
    m_typing = false;
}

void TextBuffer::move_down(std::size_t lines) {
    std::size_t line = line_of(m_cursor);
    std::size_t target = std::min(line + lines, line_count() - 1);
    m_cursor = offset_at(target, m_goal_column);
    m_typing = false;
}

void TextBuffer::move_line_start() { set_cursor(line_start(line_of(m_cursor))); }
void TextBuffer::move_line_end() { set_cursor(line_end(line_of(m_cursor))); }
void TextBuffer::move_text_start() { set_cursor(0); }
void TextBuffer::move_text_end() { set_cursor(m_text.size()); }

// Skips the gap and then the word: in "foo  bar" offset 5 leads to 0 and offset 7 to 5.
void TextBuffer::move_word_left() {
    std::size_t at = m_cursor;
    while (at > 0 && !is_word_byte(static_cast<unsigned char>(m_text[at - 1])))
        --at;
    while (at > 0 && is_word_byte(static_cast<unsigned char>(m_text[at - 1])))
        --at;
    set_cursor(at);
}

void TextBuffer::move_word_right() {
    std::size_t at = m_cursor;
    while (at < m_text.size() && is_word_byte(static_cast<unsigned char>(m_text[at])))
        ++at;
    while (at < m_text.size() && !is_word_byte(static_cast<unsigned char>(m_text[at])))
        ++at;
    set_cursor(at);
}

// ---- editing ----

void TextBuffer::type_byte(unsigned char byte) {
    // Typing "ab cd" gives two undo steps, "ab" and " cd". Any cursor move or other edit clears
    // m_typing, so the next byte opens a new step.
    if (byte == ' ' || !m_typing)
        ++m_step;  // a blank begins a new word, and a new undo step
    m_typing = true;
    char ch = static_cast<char>(byte);
    // Overwriting stops at the end of a line and of the text, where bytes are inserted, so typing
    // does not swallow the line break.
    bool over = m_overwrite && m_cursor < m_text.size() && m_text[m_cursor] != '\n';
    replace(m_cursor, over ? 1 : 0, std::string_view(&ch, 1), true);
    ++m_cursor;
    remember_column();
}

void TextBuffer::split_line() {
    begin_step();
    std::size_t start = line_start(line_of(m_cursor));
    std::size_t indent_end = start;
    // Measures blanks up to the cursor at most: breaking at column 2 of a line indented by 4
    // copies 2 blanks.
    while (auto_indent && indent_end < m_cursor && (m_text[indent_end] == ' ' || m_text[indent_end] == '\t'))
        ++indent_end;
    std::string inserted = "\n" + m_text.substr(start, indent_end - start);
    replace(m_cursor, 0, inserted, true);
    m_cursor += inserted.size();
    remember_column();
}

void TextBuffer::insert_tab() {
    begin_step();
    int column = position(m_cursor).column;
    // At column 5 with width 8 this makes 3 blanks, and on a tab stop a full 8. They are inserted
    // in overwrite mode too.
    std::string blanks(static_cast<std::size_t>(m_tab_width - column % m_tab_width), ' ');
    replace(m_cursor, 0, blanks, true);
    m_cursor += blanks.size();
    remember_column();
}

bool TextBuffer::backspace() {
    if (m_cursor == 0)
        return false;
    begin_step();
    // At the start of a line this byte is the '\n' before it, so the two lines join.
    std::size_t at = m_cursor - 1;
    replace(at, 1, {}, true);
    m_cursor = at;
    remember_column();
    return true;
}

bool TextBuffer::delete_forward() {
    if (m_cursor >= m_text.size())
        return false;
    begin_step();
    replace(m_cursor, 1, {}, true);
    remember_column();
    return true;
}

bool TextBuffer::delete_line() {
    std::size_t line = line_of(m_cursor);
    std::size_t start = line_start(line);
    // Takes the '\n' along; the last line has none, hence the min. An empty last line leaves
    // nothing to delete and opens no undo step.
    std::size_t end = std::min(line_end(line) + 1, m_text.size());
    if (end == start)
        return false;
    begin_step();
    replace(start, end - start, {}, true);
    m_cursor = start;
    remember_column();
    return true;
}

void TextBuffer::insert_text(std::string_view text) {
    if (text.empty())
        return;
    begin_step();
    replace(m_cursor, 0, text, true);
    remember_column();
}

void TextBuffer::replace_all(std::string text) {
    // An unchanged text adds no undo step that would appear to do nothing.
    if (text == m_text)
        return;
    begin_step();
    replace(0, m_text.size(), text, true);
    remember_column();
}

// ---- block mark ----

void TextBuffer::toggle_mark() {
    // The first call sets the start, the second the end, and a third begins a new block.
    if (!m_mark_begin || m_mark_end) {
        m_mark_begin = m_cursor;
        m_mark_end.reset();
    } else {
        m_mark_end = m_cursor;
    }
}

void TextBuffer::mark_begin() { m_mark_begin = m_cursor; }

void TextBuffer::mark_end() {
    if (!m_mark_begin)
        m_mark_begin = m_cursor;
    m_mark_end = m_cursor;
}

void TextBuffer::hide_block() {
    m_mark_begin.reset();
    m_mark_end.reset();
}

std::optional<TextRange> TextBuffer::block() const {
    if (!m_mark_begin)
        return std::nullopt;
    std::size_t a = *m_mark_begin;
    // While the end is not set, the block reaches to the cursor and follows it. The marks may
    // stand in either order, and a block of no bytes counts as none.
    std::size_t b = m_mark_end ? *m_mark_end : m_cursor;
    TextRange range{std::min(a, b), std::max(a, b)};
    if (range.size() == 0)
        return std::nullopt;
    return range;
}

bool TextBuffer::copy_block() {
    std::optional<TextRange> range = block();
    if (!range)
        return false;
    std::string content = m_text.substr(range->begin, range->size());
    std::size_t at = m_cursor;
    begin_step();
    replace(at, 0, content, true);
    // Overrides what replace did to the marks: the copy becomes the marked block, with the cursor
    // at its start.
    m_mark_begin = at;
    m_mark_end = at + content.size();
    m_cursor = at;
    remember_column();
    return true;
}

bool TextBuffer::move_block() {
    std::optional<TextRange> range = block();
    std::size_t at = m_cursor;
    // The cursor may stand on either edge of the block, but not between them.
    if (!range || (at > range->begin && at < range->end))
        return false;
    std::string content = m_text.substr(range->begin, range->size());
    begin_step();
    std::size_t new_begin;
    // Works on the later place first so that the earlier offset stays valid. Moving "bc" in
    // "abcdef" to 5 gives "abcdebcf", then "adebcf", with the block at 5 - 2 = 3. For a cursor
    // before the block, the removal comes first. Both changes share one step, so one undo reverts
    // the move.
    if (at >= range->end) {
        replace(at, 0, content, true);
        replace(range->begin, content.size(), {}, true);
        new_begin = at - content.size();
    } else {
        replace(range->begin, content.size(), {}, true);
        replace(at, 0, content, true);
        new_begin = at;
    }
    m_mark_begin = new_begin;
    m_mark_end = new_begin + content.size();
    m_cursor = new_begin;
    remember_column();
    return true;
}

bool TextBuffer::delete_block() {
    std::optional<TextRange> range = block();
    if (!range)
        return false;
    begin_step();
    replace(range->begin, range->size(), {}, true);
    m_cursor = range->begin;
    hide_block();
    remember_column();
    return true;
}

// ---- undo ----

bool TextBuffer::undo() {
    if (m_undo.empty())
        return false;
    std::uint64_t step = m_undo.back().step;
    // Goes from newest to oldest, so each stored offset fits the text it meets, and the cursor
    // ends where it stood before the step. Passing false keeps the reversal out of the history.
    while (!m_undo.empty() && m_undo.back().step == step) {
        Change change = std::move(m_undo.back());
        m_undo.pop_back();
        m_undo_bytes -= change.removed.size() + change.inserted.size();
        replace(change.at, change.inserted.size(), change.removed, false);
        m_cursor = std::min(change.cursor_before, m_text.size());
    }
    m_typing = false;
    remember_column();
    return true;
}

// ---- find ----

std::optional<std::size_t> TextBuffer::search_from(std::size_t from) const {
    if (m_needle.empty() || m_needle.size() > m_text.size())
        return std::nullopt;
    auto same = [](char a, char b) {
        return fold_case(static_cast<unsigned char>(a)) == fold_case(static_cast<unsigned char>(b));
    };
    // Needed for find_again, whose cursor + 1 may lie one beyond the end of the text.
    from = std::min(from, m_text.size());
    auto hit = std::search(m_text.begin() + static_cast<std::ptrdiff_t>(from), m_text.end(), m_needle.begin(),
                           m_needle.end(), same);
    if (hit == m_text.end()) {
        // Wraps round by searching the whole text, not just the part before `from`, so a match
        // that straddles `from` is found as well.
        hit = std::search(m_text.begin(), m_text.end(), m_needle.begin(), m_needle.end(), same);
        if (hit == m_text.end())
            return std::nullopt;
    }
    return static_cast<std::size_t>(hit - m_text.begin());
}

bool TextBuffer::find(std::string_view needle) {
    // Stored before searching, so a needle that was not found is still offered and repeated later.
    // A match right at the cursor counts.
    m_needle = std::string(needle);
    std::optional<std::size_t> hit = search_from(m_cursor);
    if (!hit)
        return false;
    set_cursor(*hit);
    return true;
}

bool TextBuffer::find_again() {
    // Starts one byte further so as not to find the match under the cursor again; if it is the
    // only one, the wrap comes back to it and the result is still true.
    std::optional<std::size_t> hit = search_from(m_cursor + 1);
    if (!hit)
        return false;
    set_cursor(*hit);
    return true;
}

}  // namespace platform
