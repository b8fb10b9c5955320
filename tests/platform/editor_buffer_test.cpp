/*
 * Exercises TextBuffer without a screen: positions, cursor moves, edits, blocks, undo and
 * searching. Most cases are written as marked strings, which make turns into a buffer and show
 * turns back, so that one comparison covers text, cursor and block together. Tables hold the edits
 * that must succeed and be undone, and those that must be refused without a trace. The last tests
 * compare the line index with a fresh count after random edits and try edits in the middle of a
 * large text.
 */
#include "platform/editor_buffer.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace platform {
namespace {

// Texts in these tests carry markers: '|' is the cursor, '[' and ']' the
// block's start and end. `make` reads them, `show` writes them.
TextBuffer make(std::string_view marked) {
    // Collects the bytes that are not markers, so text.size() at a marker is the offset the marker
    // stands for: "a[bc]d|" gives the block 1 to 3 and the cursor 4.
    std::string text;
    std::optional<std::size_t> cursor, begin, end;
    for (char ch : marked) {
        if (ch == '|')
            cursor = text.size();
        else if (ch == '[')
            begin = text.size();
        else if (ch == ']')
            end = text.size();
        else
            text += ch;
    }
    TextBuffer buffer(text);
    // The marks are set at the cursor, so the cursor has to go there first. A '[' without a ']'
    // leaves the block open, and its end then follows the cursor.
    if (begin) {
        buffer.set_cursor(*begin);
        buffer.mark_begin();
    }
    if (end) {
        buffer.set_cursor(*end);
        buffer.mark_end();
    }
    // Must come last, since setting the marks has moved the cursor. Without a '|' the cursor is at
    // the start of the text.
    buffer.set_cursor(cursor.value_or(0));
    return buffer;
}

std::string show(const TextBuffer& buffer) {
    std::string out;
    std::optional<TextRange> block = buffer.block();
    // Runs one step past the last byte, so that markers at the end of the text are written too.
    // Markers at the same offset come out as ']', '[', '|', and expected strings must keep that
    // order, as in "a[bc]|de".
    for (std::size_t i = 0; i <= buffer.size(); ++i) {
        if (block && block->end == i)
            out += ']';
        if (block && block->begin == i)
            out += '[';
        if (buffer.cursor() == i)
            out += '|';
        if (i < buffer.size())
            out += buffer.text()[i];
    }
    return out;
}

TEST(TextBuffer, PositionsAndOffsetsAgree) {
    // The tab is at offset 3 and reaches to column 8, so 'c' at offset 4 has column 8. Three line
    // breaks make four lines, the third of them empty.
    TextBuffer buffer("ab\n\tcd\n\nxyz");
    struct Row {
        std::size_t offset;
        LineColumn position;
    };
    const Row rows[] = {
        {0, {0, 0}}, {2, {0, 2}},  {3, {1, 0}},  {4, {1, 8}},  {5, {1, 9}},
        {6, {1, 10}}, {7, {2, 0}}, {8, {3, 0}}, {11, {3, 3}},
    };
    EXPECT_EQ(buffer.line_count(), 4u);
    for (const Row& row : rows) {
        EXPECT_EQ(buffer.position(row.offset), row.position) << row.offset;
        EXPECT_EQ(buffer.offset_at(row.position.line, row.position.column), row.offset) << row.offset;
    }
    EXPECT_EQ(buffer.offset_at(1, 3), 3u);    // inside the tab: on the tab
    EXPECT_EQ(buffer.offset_at(0, 50), 2u);   // past the end: the line end
    EXPECT_EQ(buffer.offset_at(9, 1), 9u);    // past the last line: the last line
    EXPECT_EQ(buffer.line_end(1), 6u);
    // The last line has no line break; its end is the size of the text.
    EXPECT_EQ(buffer.line_end(3), 11u);
}

// The line "x" is too short for column 4, so the cursor stops at its end, but the wanted column
// survives and is used again on the longer line.
TEST(TextBuffer, VerticalMovesKeepTheColumn) {
    TextBuffer buffer = make("abcd|ef\nx\nabcdefgh");
    buffer.move_down();
    EXPECT_EQ(show(buffer), "abcdef\nx|\nabcdefgh");
    buffer.move_down();
    EXPECT_EQ(show(buffer), "abcdef\nx\nabcd|efgh");
    // Ten lines are more than there are; the move stops at the first line.
    buffer.move_up(10);
    EXPECT_EQ(show(buffer), "abcd|ef\nx\nabcdefgh");
    // A move along the line sets a new wanted column, here 6, which the next move down uses.
    buffer.move_line_end();
    buffer.move_down(10);
    EXPECT_EQ(show(buffer), "abcdef\nx\nabcdef|gh");
    buffer.move_text_start();
    EXPECT_EQ(buffer.cursor(), 0u);
    buffer.move_text_end();
    EXPECT_EQ(buffer.cursor(), buffer.size());
}

TEST(TextBuffer, WordMoves) {
    TextBuffer buffer = make("|foo(Bar, baz_1)");
    // A word move lands on the first byte of a word: offset 4 for Bar, past the parenthesis, then
    // 9 for baz_1, past the comma and the blank.
    buffer.move_word_right();
    EXPECT_EQ(show(buffer), "foo(|Bar, baz_1)");
    buffer.move_word_right();
    EXPECT_EQ(show(buffer), "foo(Bar, |baz_1)");
    buffer.move_word_left();
    buffer.move_word_left();
    EXPECT_EQ(show(buffer), "|foo(Bar, baz_1)");
}

// Each row: a start, what is done, the result, and whether the operation
// changes the text (every change must undo back to the start).
struct EditCase {
    const char* name;
    const char* start;
    // Gives the buffer's own answer, or true where the call has none to pass on; the test expects
    // true of each row.
    std::function<bool(TextBuffer&)> edit;
    const char* result;
};

// Sends the bytes one at a time, as keys would come, so overwriting and the grouping of undo steps
// take part. The cast keeps bytes from 128 on from turning negative where char is signed. The
// result is true so that a table row can return it.
bool type(TextBuffer& buffer, std::string_view bytes) {
    for (char ch : bytes)
        buffer.type_byte(static_cast<unsigned char>(ch));
    return true;
}

// Tabs are filled with blanks up to the next multiple of 8: from column 2 that is six, from column
// 8 another eight. A copied or moved block ends up marked at its new place with the cursor on its
// start, so "a[bc]def|" becomes "abcdef[|bc]".
const EditCase edit_cases[] = {
    {"insert", "a|c", [](TextBuffer& b) { return type(b, "b"); }, "ab|c"},
    {"overwrite", "a|xyc",
     [](TextBuffer& b) {
         b.toggle_overwrite();
         return type(b, "bb");
     },
     "abb|c"},
    {"overwrite never eats a line break", "a|x\nb",
     [](TextBuffer& b) {
         // The first byte replaces 'x'. The cursor is then on the line break, so 'c' and 'd' are
         // inserted before it.
         b.toggle_overwrite();
         return type(b, "bcd");
     },
     "abcd|\nb"},
    {"enter keeps the indentation", "  foo|bar", [](TextBuffer& b) { b.split_line(); return true; },
     "  foo\n  |bar"},
    {"enter inside the indentation", " | x", [](TextBuffer& b) { b.split_line(); return true; }, " \n | x"},
    {"enter keeps tabs", "\t x|", [](TextBuffer& b) { b.split_line(); return true; }, "\t x\n\t |"},
    {"tab to the next stop", "ab|", [](TextBuffer& b) { b.insert_tab(); return true; }, "ab      |"},
    {"tab after a tab", "\t|x", [](TextBuffer& b) { b.insert_tab(); return true; }, "\t        |x"},
    {"backspace joins lines", "ab\n|cd", [](TextBuffer& b) { return b.backspace(); }, "ab|cd"},
    {"backspace", "abc|", [](TextBuffer& b) { return b.backspace(); }, "ab|"},
    {"delete joins lines", "ab|\ncd", [](TextBuffer& b) { return b.delete_forward(); }, "ab|cd"},
    {"delete a line", "ab\nc|d\nef", [](TextBuffer& b) { return b.delete_line(); }, "ab\n|ef"},
    {"delete the last line", "ab\nc|d", [](TextBuffer& b) { return b.delete_line(); }, "ab\n|"},
    {"insert text", "a|d", [](TextBuffer& b) { b.insert_text("b\nc"); return true; }, "a|b\ncd"},
    {"replace all", "abc|def", [](TextBuffer& b) { b.replace_all("xy"); return true; }, "xy|"},
    {"copy block", "a[bc]def|", [](TextBuffer& b) { return b.copy_block(); }, "abcdef[|bc]"},
    {"copy block backwards", "|ab[cd]", [](TextBuffer& b) { return b.copy_block(); }, "[|cd]abcd"},
    {"move block forwards", "a[bc]de|f", [](TextBuffer& b) { return b.move_block(); }, "ade[|bc]f"},
    {"move block backwards", "a|bc[de]f", [](TextBuffer& b) { return b.move_block(); }, "a[|de]bcf"},
    {"delete block", "a[b\nc]d|", [](TextBuffer& b) { return b.delete_block(); }, "a|d"},
    {"an open block runs to the cursor", "ab[cd|e", [](TextBuffer& b) { return b.delete_block(); }, "ab|e"},
    {"typing before the block shifts it", "|ab[cd]",
     [](TextBuffer& b) { return type(b, "xy"); }, "xy|ab[cd]"},
    {"deleting across the block start shrinks it", "a[bc]d",
     [](TextBuffer& b) {
         // The first delete takes 'a' and shifts the block from 1..3 to 0..2; the second takes 'b'
         // out of the block, leaving 'c' marked.
         b.set_cursor(0);
         return b.delete_forward() && b.delete_forward();
     },
     "[|c]d"},
};

TEST(TextBuffer, EditsAndTheirUndo) {
    for (const EditCase& row : edit_cases) {
        SCOPED_TRACE(row.name);
        TextBuffer buffer = make(row.start);
        std::string start_text = buffer.text();
        std::size_t start_cursor = buffer.cursor();
        EXPECT_TRUE(row.edit(buffer));
        EXPECT_EQ(show(buffer), row.result);
        // One edit may take several undo steps, so this goes on until the history is empty. Text
        // and cursor must then be back; the block is not compared.
        while (buffer.undo()) {
        }
        EXPECT_EQ(buffer.text(), start_text);
        EXPECT_EQ(buffer.cursor(), start_cursor);
    }
}

TEST(TextBuffer, RefusedEditsChangeNothing) {
    struct Row {
        const char* name;
        const char* start;
        std::function<bool(TextBuffer&)> edit;
    };
    const Row rows[] = {
        {"backspace at the start", "|ab", [](TextBuffer& b) { return b.backspace(); }},
        {"delete at the end", "ab|", [](TextBuffer& b) { return b.delete_forward(); }},
        {"delete line of an empty text", "|", [](TextBuffer& b) { return b.delete_line(); }},
        {"copy without a block", "ab|", [](TextBuffer& b) { return b.copy_block(); }},
        {"move into itself", "a[b|c]d", [](TextBuffer& b) { return b.move_block(); }},
        {"delete an empty block", "a[]b|", [](TextBuffer& b) { return b.delete_block(); }},
        {"undo with no history", "ab|", [](TextBuffer& b) { return b.undo(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TextBuffer buffer = make(row.start);
        // The marked form is kept rather than the text, so a refused edit that moved the cursor or
        // altered the block would be noticed.
        std::string before = show(buffer);
        EXPECT_FALSE(row.edit(buffer));
        EXPECT_EQ(show(buffer), before);
    }
}

// While the end is not set, the block lies between the start mark and the cursor, whichever comes
// first. After the third press at offset 4 a move left makes it 3 to 4. Start and cursor at one
// offset give no block.
TEST(TextBuffer, ToggleMarkSetsStartThenEnd) {
    TextBuffer buffer = make("a|bcde");
    buffer.toggle_mark();
    EXPECT_EQ(buffer.block(), std::nullopt);
    buffer.move_right();
    buffer.move_right();
    EXPECT_EQ(show(buffer), "a[bc]|de");
    buffer.toggle_mark();
    buffer.move_right();
    EXPECT_EQ(show(buffer), "a[bc]d|e");  // the end stays put now
    buffer.toggle_mark();                 // a third press starts afresh
    EXPECT_EQ(buffer.block(), std::nullopt);
    buffer.move_left();
    EXPECT_EQ(show(buffer), "abc[|d]e");
    buffer.hide_block();
    EXPECT_EQ(buffer.block(), std::nullopt);
}

// A blank opens a new step together with the word after it, so " cd" goes in one undo. The line
// break is a step of its own, which makes four steps here.
TEST(TextBuffer, TypingUndoesWordByWord) {
    TextBuffer buffer;
    type(buffer, "ab cd");
    buffer.split_line();
    type(buffer, "e");
    EXPECT_EQ(show(buffer), "ab cd\ne|");
    ASSERT_TRUE(buffer.undo());
    EXPECT_EQ(show(buffer), "ab cd\n|");
    ASSERT_TRUE(buffer.undo());
    EXPECT_EQ(show(buffer), "ab cd|");
    ASSERT_TRUE(buffer.undo());
    EXPECT_EQ(show(buffer), "ab|");
    ASSERT_TRUE(buffer.undo());
    EXPECT_EQ(show(buffer), "|");
    EXPECT_FALSE(buffer.undo());
}

// Without the move "ab" and "x" would be one run. The undo must take back the 'x' and leave "ab"
// with the cursor where the move had put it.
TEST(TextBuffer, MovingTheCursorEndsATypingRun) {
    TextBuffer buffer;
    type(buffer, "ab");
    buffer.move_left();
    type(buffer, "x");
    EXPECT_EQ(show(buffer), "ax|b");
    ASSERT_TRUE(buffer.undo());
    EXPECT_EQ(show(buffer), "a|b");
}

TEST(TextBuffer, FindIgnoresCaseAndWraps) {
    TextBuffer buffer = make("Foo bar |foo baz FOO");
    ASSERT_TRUE(buffer.find("foo"));
    EXPECT_EQ(buffer.cursor(), 8u);  // a match at the cursor counts
    // The repeated search has to start beyond the cursor, or it would find the match at 8 again.
    ASSERT_TRUE(buffer.find_again());
    EXPECT_EQ(buffer.cursor(), 16u);
    ASSERT_TRUE(buffer.find_again());
    EXPECT_EQ(buffer.cursor(), 0u);  // wrapped round
    // A search that fails leaves the cursor alone but still becomes the last needle.
    EXPECT_FALSE(buffer.find("qux"));
    EXPECT_EQ(buffer.cursor(), 0u);
    EXPECT_EQ(buffer.last_needle(), "qux");
    EXPECT_FALSE(buffer.find(""));
    TextBuffer empty;
    EXPECT_FALSE(empty.find("x"));
    EXPECT_FALSE(empty.find_again());
}

// Random edits of a text must leave the line index equal to one computed
// from scratch.
TEST(TextBuffer, LineIndexSurvivesRandomEdits) {
    // The fixed seed gives the same edits in each run, so a failure can be repeated from its round
    // and offset.
    std::mt19937 random(7);
    TextBuffer buffer("one\ntwo\n\nthree\n");
    for (int round = 0; round < 2000; ++round) {
        // The end of the text is a valid offset, hence the + 1, which also avoids a remainder by
        // zero once the text is empty.
        buffer.set_cursor(random() % (buffer.size() + 1));
        switch (random() % 6) {
        case 0: buffer.type_byte(random() % 3 == 0 ? '\n' : 'x'); break;
        case 1: buffer.split_line(); break;
        case 2: buffer.backspace(); break;
        case 3: buffer.delete_forward(); break;
        case 4: buffer.insert_text("a\nb\n\nc"); break;
        case 5: buffer.undo(); break;
        }
        std::size_t line = 0;
        for (std::size_t i = 0; i <= buffer.size(); ++i) {
            ASSERT_EQ(buffer.line_of(i), line) << "round " << round << " offset " << i;
            // A line break belongs to the line it ends, so the count goes up after its own offset
            // has been checked.
            if (i < buffer.size() && buffer.text()[i] == '\n')
                ++line;
        }
        ASSERT_EQ(buffer.line_count(), line + 1);
    }
}

TEST(TextBuffer, LargeTextEditsInPlace) {
    std::string big;
    for (int i = 0; i < 40000; ++i)
        big += "line " + std::to_string(i) + " of a large text\n";
    TextBuffer buffer(big);
    std::size_t middle = buffer.line_start(20000);
    buffer.set_cursor(middle);
    buffer.split_line();
    type(buffer, "new");
    // The 40000 line breaks make 40001 lines, the last one empty, and the split adds one more.
    EXPECT_EQ(buffer.line_count(), 40002u);
    EXPECT_EQ(buffer.position(buffer.cursor()), (LineColumn{20001, 3}));
    EXPECT_EQ(buffer.text().substr(buffer.line_start(20001), 8), "newline ");
    // Two steps: the typed "new", then the split.
    ASSERT_TRUE(buffer.undo());
    ASSERT_TRUE(buffer.undo());
    EXPECT_EQ(buffer.text(), big);
}

}  // namespace
}  // namespace platform
