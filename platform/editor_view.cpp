/*
 * Paints the editor window from a text buffer: header, messages, then the visible lines. draw
 * first lets follow adjust top and left, because the text rows and the cursor are placed relative
 * to them. Each text row is composed in two arrays as wide as the window, one of bytes and one of
 * attributes, before it goes to the window stack.
 */
#include "platform/editor_view.hpp"

#include <algorithm>

#include "platform/highlight.hpp"
#include "platform/text_colours.hpp"

namespace platform {

void EditorView::follow(const TextBuffer& buffer, int rows, int columns) {
    LineColumn at = buffer.cursor_position();
    std::size_t visible = static_cast<std::size_t>(std::max(rows, 1));
    if (at.line < top)
        top = at.line;
    if (at.line >= top + visible)
        top = at.line - visible + 1;
    columns = std::max(columns, 1);
    int jump = std::max(columns / 4, 1);
    if (at.column < left)
        left = std::max(at.column - jump, 0);
    // With 80 columns and left 0, column 100 gives left 41 (100 - 80 + 1 + 20), which leaves 20
    // cells free to the right of the cursor.
    if (at.column >= left + columns)
        left = at.column - columns + 1 + jump;
    if (at.column < columns)
        left = 0;  // the cursor fits the first screen width: show the line from its start
}

std::string editor_header(const EditorTexts& texts, const TextBuffer& buffer, int width) {
    LineColumn at = buffer.cursor_position();
    std::string left = " " + texts.mode;
    if (!texts.file.empty())
        left += "  " + texts.file;
    std::string right = texts.modified ? "Modified  " : "";
    right += "Line " + std::to_string(at.line + 1) + "  Col " + std::to_string(at.column + 1) + "  ";
    right += !texts.editable ? "View only" : buffer.overwrite() ? "Overwrite" : "Insert";
    right += ' ';
    std::size_t w = static_cast<std::size_t>(std::max(width, 0));
    // Only the left part is cut, with one cell kept between the two: at width 40 a right part of
    // 22 bytes leaves 17 for the left.
    if (left.size() + 1 + right.size() > w)
        left.resize(w > right.size() + 1 ? w - right.size() - 1 : 0);
    std::string line = left + std::string(w > left.size() + right.size() ? w - left.size() - right.size() : 1, ' ');
    line += right;
    line.resize(w, ' ');
    return line;
}

void EditorView::draw(Desktop& desktop, const TextBuffer& buffer, const EditorTexts& texts) {
    WindowStack& windows = desktop.windows();
    const Window* window = windows.current();
    if (!window)
        return;
    Attr attr = window->screen_attr();
    Attr marked = highlight_attr(attr);
    int width = window->columns();
    int first_row = text_row(texts);
    // text_rows gives at least 1 even when the window has no room for text; the min brings that
    // down to the rows there are.
    int rows = std::min(text_rows(texts, window->rows()), window->rows() - first_row);
    follow(buffer, rows, width);

    windows.write_run({0, 0}, width, editor_header(texts, buffer, width));
    windows.set_run_attr({0, 0}, width, marked);
    windows.write_run({1, 0}, width, " " + (texts.notice.empty() ? texts.message : texts.notice));
    windows.set_run_attr({1, 0}, width, attr);
    if (!texts.further.empty()) {
        windows.write_run({2, 0}, width, " " + texts.further);
        windows.set_run_attr({2, 0}, width, attr);
    }

    std::optional<TextRange> block = buffer.block();
    const std::string& text = buffer.text();
    const bool coloured = colours.shown();
    const ClassAttrs class_colours = class_attrs(attr);
    std::string cells(static_cast<std::size_t>(width), ' ');
    std::vector<Attr> attrs(static_cast<std::size_t>(width));
    for (int row = 0; row < rows; ++row) {
        std::fill(cells.begin(), cells.end(), ' ');
        std::fill(attrs.begin(), attrs.end(), attr);
        std::size_t line = top + static_cast<std::size_t>(row);
        if (line < buffer.line_count()) {
            std::size_t start = buffer.line_start(line);
            std::size_t end = buffer.line_end(line);
            std::span<const TextClass> classes;
            // Without colours classes stays empty, and the test of coloured below keeps it from
            // being indexed.
            if (coloured)
                classes = colours.states.classify(*colours.classifier, buffer, line);
            int column = 0;
            // Columns are counted from the line's start even where it is scrolled off, since the
            // width of a tab depends on its column.
            for (std::size_t i = start; i < end && column < left + width; ++i) {
                unsigned char byte = static_cast<unsigned char>(text[i]);
                int next = byte == '\t' ? column + buffer.tab_width() - column % buffer.tab_width() : column + 1;
                // The block wins over token colours. classes is indexed by the byte's offset in
                // the line, not by its column.
                Attr cell_attr = block && i >= block->begin && i < block->end ? marked
                                 : coloured && byte != '\t'                   ? class_attr(class_colours, classes[i - start])
                                                                             : attr;
                // A tab cut by the left edge shows its remainder: one over columns 3 to 7 with
                // left 5 fills cells 0 to 2.
                for (int c = std::max(column, left); c < next && c < left + width; ++c) {
                    std::size_t cell = static_cast<std::size_t>(c - left);
                    cells[cell] = byte == '\t' ? ' ' : static_cast<char>(byte);
                    attrs[cell] = cell_attr;
                }
                column = next;
            }
        }
        Point at{first_row + row, 0};
        windows.write_run(at, width, cells);
        // This covers the whole row, so it must come before the single cells that differ.
        windows.set_run_attr(at, width, attr);
        for (int c = 0; c < width; ++c)
            if (attrs[static_cast<std::size_t>(c)] != attr)
                windows.set_attr_at({at.row, c}, attrs[static_cast<std::size_t>(c)]);
    }
    LineColumn cursor = buffer.cursor_position();
    windows.set_cursor({first_row + static_cast<int>(cursor.line - top), cursor.column - left});
}

}  // namespace platform
