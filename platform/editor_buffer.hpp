#pragma once
// The editor's text: a byte string with '\n' line breaks, a cursor, a block
// mark, an undo history and a search. No screen here: the view
// (platform/editor_view.hpp) draws it and the editor (platform/editor.hpp)
// turns keys into the operations below.
//
// Offsets are byte offsets into the text, 0 .. size(). Lines are counted from
// 0; a column is a display column from 0, where a tab byte reaches the next
// multiple of the tab width and every other byte takes one cell.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

constexpr int default_tab_width = 8;

struct LineColumn {
    std::size_t line = 0;
    int column = 0;
    friend bool operator==(const LineColumn&, const LineColumn&) = default;
};

// A half-open range of offsets [begin, end).
struct TextRange {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t size() const { return end - begin; }
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

class TextBuffer {
public:
    explicit TextBuffer(std::string text = {}, int tab_width = default_tab_width);

    const std::string& text() const { return m_text; }
    std::size_t size() const { return m_text.size(); }

    std::size_t cursor() const { return m_cursor; }
    // Places the cursor, clamped to the text.
    void set_cursor(std::size_t offset);
    LineColumn cursor_position() const { return position(m_cursor); }

    bool overwrite() const { return m_overwrite; }
    void toggle_overwrite() { m_overwrite = !m_overwrite; }
    void set_overwrite(bool on) { m_overwrite = on; }
    int tab_width() const { return m_tab_width; }
    // Whether Enter repeats the indentation of the line (on by default).
    bool auto_indent = true;

    // ---- lines and columns ----
    std::size_t line_count() const { return m_line_starts.size(); }
    std::size_t line_start(std::size_t line) const;
    // The offset of the line's '\n', or size() for the last line.
    std::size_t line_end(std::size_t line) const;
    std::size_t line_of(std::size_t offset) const;
    LineColumn position(std::size_t offset) const;
    // The offset in the line whose display column is the last one not past
    // column (so a column inside a tab lands on the tab).
    std::size_t offset_at(std::size_t line, int column) const;

    // ---- movement ----
    void move_left();
    void move_right();
    // Vertical moves keep the column the cursor had when they began.
    void move_up(std::size_t lines = 1);
    void move_down(std::size_t lines = 1);
    void move_line_start();
    void move_line_end();
    void move_text_start();
    void move_text_end();
    void move_word_left();
    void move_word_right();

    // ---- editing; each call is one undo step ----
    // A typed byte: inserted, or in overwrite mode put over the byte under
    // the cursor (never over a line break).
    void type_byte(unsigned char byte);
    // Breaks the line at the cursor; with auto_indent the new line starts with
    // the blanks and tabs that lead the old one (as far as they lie before
    // the cursor).
    void split_line();
    // Blanks up to the next tab stop.
    void insert_tab();
    // Deletes the byte before the cursor; at a line start this joins the
    // line to the previous one.
    bool backspace();
    // Deletes the byte under the cursor; at a line end this joins the next
    // line to this one.
    bool delete_forward();
    // Deletes the cursor's whole line, its line break included.
    bool delete_line();
    // Inserts text at the cursor, which stays before it.
    void insert_text(std::string_view text);
    // Replaces the whole text (the cursor keeps its offset where it can).
    void replace_all(std::string text);

    // The lowest offset the text changed at since the last call, if it
    // changed (for what the view keeps about the lines).
    std::optional<std::size_t> take_first_change() { return std::exchange(m_first_change, std::nullopt); }

    // ---- block mark ----
    // The first call of a pair sets the block's start at the cursor, the
    // second its end; until the end is set the block runs from the start to
    // the cursor.
    void toggle_mark();
    void mark_begin();
    void mark_end();
    void hide_block();
    // The block's start is set and its end not yet.
    bool marking() const { return m_mark_begin.has_value() && !m_mark_end.has_value(); }
    std::optional<TextRange> block() const;
    // Copies the block to the cursor; the copy becomes the block.
    bool copy_block();
    // Moves the block to the cursor (not into itself).
    bool move_block();
    bool delete_block();

    // ---- undo ----
    bool can_undo() const { return !m_undo.empty(); }
    // Reverts the last editing step; fails when there is none.
    bool undo();

    // ---- find ----
    // Looks for needle from the cursor on (ignoring ASCII case), wrapping
    // round to the start; the cursor goes to the match. Fails when absent.
    bool find(std::string_view needle);
    // The last needle again, from just after the cursor.
    bool find_again();
    const std::string& last_needle() const { return m_needle; }

private:
    struct Change {
        std::size_t at;
        std::string removed;
        std::string inserted;
        std::size_t cursor_before;
        std::uint64_t step;
    };

    // The one primitive that changes the text: keeps the line index, the
    // block and the undo history in step.
    void replace(std::size_t at, std::size_t length, std::string_view with, bool record);
    void begin_step();
    void update_lines(std::size_t at, std::size_t removed, std::string_view inserted);
    void remember_column();
    std::optional<std::size_t> search_from(std::size_t from) const;

    std::string m_text;
    std::vector<std::size_t> m_line_starts;
    int m_tab_width;
    std::size_t m_cursor = 0;
    int m_goal_column = 0;
    bool m_overwrite = false;

    std::optional<std::size_t> m_mark_begin;
    std::optional<std::size_t> m_mark_end;

    std::deque<Change> m_undo;
    std::size_t m_undo_bytes = 0;
    std::uint64_t m_step = 0;
    bool m_typing = false;  // the current step is a run of typed bytes

    std::string m_needle;
    std::optional<std::size_t> m_first_change;
};

}  // namespace platform
