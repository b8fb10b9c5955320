/*
 * Drives a stack of numbered text windows and checks the cells that reach the screen. A window is
 * made from its number, text attribute, frame attribute, header, row, column, height and width,
 * and becomes the current one, which later writes and colour changes go to. Positions given to the
 * window stack count from the interior of the current window, while positions read from the screen
 * are absolute, so the expected values differ by the window's origin and its frame. A window keeps
 * its own contents while covered, and removing another one brings them back into view.
 */
#include <gtest/gtest.h>

#include "platform/windows.hpp"

using namespace platform;

namespace {

// The stack draws into this screen, so the screen has to be declared first: members are
// constructed in order of declaration.
struct Fixture {
    Screen screen;
    WindowStack windows{screen};
};

// Cuts columns out of the raw row, where one byte is one column. The glyph text of row_text would
// not do, because a frame character takes several bytes there.
std::string row_of(const Screen& s, int row, int column, int length) {
    return s.row_bytes(row).substr(static_cast<std::size_t>(column), static_cast<std::size_t>(length));
}

}  // namespace

TEST(Windows, FramedWindowHasInteriorInsideTheFrame) {
    Fixture f;
    // The frame takes one cell on each side, so 8 by 40 at row 16 leaves 6 by 38 at row 17, column
    // 1. The header starts at column (40 - 6) / 2 = 17.
    f.windows.make({9, 112, 26, "Events", 16, 0, 8, 40});
    const Window* w = f.windows.current();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->outer(), (Rect{16, 0, 8, 40}));
    EXPECT_EQ(w->interior(), (Rect{17, 1, 6, 38}));
    EXPECT_EQ(f.screen.at({16, 0}).ch, 0xda);
    EXPECT_EQ(f.screen.at({16, 39}).ch, 0xbf);
    EXPECT_EQ(f.screen.at({23, 0}).ch, 0xc0);
    EXPECT_EQ(f.screen.at({23, 39}).ch, 0xd9);
    EXPECT_EQ(f.screen.at({16, 0}).attr, 26);
    EXPECT_EQ(f.screen.at({17, 1}).attr, 112);
    // The header is centred in the top line, in the frame attribute.
    EXPECT_EQ(row_of(f.screen, 16, 17, 6), "Events");
    EXPECT_EQ(f.screen.at({16, 17}).attr, 26);
}

TEST(Windows, UnframedWindowUsesItsWholeRectangle) {
    Fixture f;
    // A frame attribute of 0 means no frame, so the interior is the full rectangle.
    f.windows.make({83, 94, 0, "", 24, 0, 1, 80});
    EXPECT_EQ(f.windows.current()->interior(), (Rect{24, 0, 1, 80}));
    f.windows.write("[main]");
    EXPECT_EQ(row_of(f.screen, 24, 0, 6), "[main]");
    EXPECT_EQ(f.screen.at({24, 79}).attr, 94);
}

TEST(Windows, RemovingRestoresTheCoveredCells) {
    Fixture f;
    f.windows.make({1, 7, 0, "", 0, 0, 24, 80});
    f.windows.write("background text");
    // A copy of the screen, compared cell by cell once both upper windows are gone.
    Screen before = f.screen;
    f.windows.make({7, 18, 94, "", 6, 18, 7, 40});
    f.windows.write("about");
    f.windows.make({18, 15, 74, "", 0, 5, 3, 20});  // covers the background's text
    EXPECT_NE(f.screen.row_bytes(0), before.row_bytes(0));
    EXPECT_TRUE(f.windows.remove(7));  // not the top one
    EXPECT_TRUE(f.windows.remove(18));
    for (int r = 0; r < screen_rows; ++r)
        EXPECT_EQ(f.screen.row(r), before.row(r)) << "row " << r;
    EXPECT_EQ(f.windows.current_number(), 1);
    // The number is no longer on the stack, so there is nothing to remove and the result is false.
    EXPECT_FALSE(f.windows.remove(18));
}

TEST(Windows, CoveredWindowShowsItsWritesWhenUncovered) {
    Fixture f;
    f.windows.make({9, 112, 26, "Events", 16, 0, 8, 40});
    f.windows.make({17, 7, 43, "", 0, 0, 24, 80});
    // Selecting makes window 9 current without raising it: window 17 still covers it on the
    // screen.
    ASSERT_TRUE(f.windows.select(9));
    f.windows.write("hidden line");
    // Comparing the row with itself shifted by one column holds only if the seven cells are all
    // alike, which "hidden" would break.
    EXPECT_EQ(row_of(f.screen, 17, 1, 6), row_of(f.screen, 17, 2, 6));  // still the editor's blanks
    f.windows.remove(17);
    EXPECT_EQ(row_of(f.screen, 17, 1, 11), "hidden line");
}

TEST(Windows, SameNumberStacksAndRemovesTheLatest) {
    Fixture f;
    f.windows.make({83, 94, 0, "", 24, 0, 1, 80});
    f.windows.write("first cue");
    f.windows.make({83, 7, 0, "", 24, 0, 1, 80});
    f.windows.write("second");
    EXPECT_EQ(f.screen.row_text(24), "second");
    f.windows.remove(83);
    EXPECT_EQ(f.screen.row_text(24), "first cue");
    f.windows.remove(83);
    EXPECT_EQ(f.screen.row_text(24), "");
    // With no window left, the current number is 0.
    EXPECT_EQ(f.windows.current_number(), 0);
}

TEST(Windows, WritingCutsAtTheRightEdgeAndNewlineScrolls) {
    Fixture f;
    f.windows.make({5, 7, 0, "", 0, 0, 3, 10});
    f.windows.write("0123456789abc");
    EXPECT_EQ(row_of(f.screen, 0, 0, 10), "0123456789");
    EXPECT_EQ(f.screen.at({0, 10}).ch, ' ');
    // The cursor stops one past the last column, and the three characters beyond the edge are
    // dropped, not wrapped.
    EXPECT_EQ(f.windows.cursor(), (Point{0, 10}));
    // The newlines lead to rows 1 and 2, and the third scrolls the window by one, so the digits in
    // row 0 are lost.
    f.windows.write("\nline 2\nline 3\nline 4");
    EXPECT_EQ(row_of(f.screen, 0, 0, 10), "line 2    ");
    EXPECT_EQ(row_of(f.screen, 1, 0, 10), "line 3    ");
    EXPECT_EQ(row_of(f.screen, 2, 0, 10), "line 4    ");
    EXPECT_EQ(f.windows.cursor(), (Point{2, 6}));
}

TEST(Windows, BytesAreStoredAsWritten) {
    Fixture f;
    f.windows.make({5, 7, 0, "", 0, 0, 1, 10});
    // Tab, carriage return and escape fill a cell like other bytes and do not move the cursor
    // specially.
    f.windows.write(std::string("\x01\x1b\t\r\xff", 5));
    EXPECT_EQ(row_of(f.screen, 0, 0, 5), std::string("\x01\x1b\t\r\xff", 5));
    f.windows.set_cursor({0, 0});
    f.windows.write_int(-42);
    EXPECT_EQ(row_of(f.screen, 0, 0, 3), "-42");
}

TEST(Windows, CursorAndAttributesAreRelativeToTheInterior) {
    Fixture f;
    f.windows.make({18, 15, 74, "", 8, 31, 3, 16});
    f.windows.write(" 0123456789 ");
    Point at = f.windows.cursor();
    EXPECT_EQ(at, (Point{0, 12}));
    f.windows.set_attr_at(at, 78);
    EXPECT_EQ(f.windows.attr_at(at), 78);
    // The interior starts at row 9, column 32, inside the frame, so column 12 of the window is
    // column 44 of the screen.
    EXPECT_EQ(f.screen.at({9, 44}).attr, 78);
    EXPECT_EQ(f.windows.cursor_on_screen(), (Point{9, 44}));
    f.windows.set_run_attr({0, 0}, 100, 30);  // cut at the interior
    EXPECT_EQ(f.screen.at({9, 45}).attr, 30);
    EXPECT_EQ(f.screen.at({9, 46}).attr, 74);  // the frame
}

TEST(Windows, WriteRunPadsWithBlanksAndKeepsAttributes) {
    Fixture f;
    f.windows.make({83, 94, 0, "", 24, 0, 1, 80});
    f.windows.write(std::string(80, 'x'));
    f.windows.set_attr_at({0, 3}, 1);
    f.windows.write_run({0, 0}, 80, "[main]");
    EXPECT_EQ(f.screen.row_text(24), "[main]");
    EXPECT_EQ(f.screen.at({24, 3}).attr, 1);
    // Length 4 limits both the text and the padding: abcd replaces "[mai", and "n]" stays from the
    // earlier run.
    f.windows.write_run({0, 0}, 4, "abcdefgh");
    EXPECT_EQ(f.screen.row_text(24), "abcdn]");
}

// A run starting outside the interior changes nothing; one starting inside is
// cut at the interior's right edge. The window is framed, so the frame and the
// screen around it show anything that leaks.
TEST(Windows, RunsStayInsideTheInterior) {
    struct Case {
        Point at;
        int length;
        std::string row0;  // the interior's two rows after write_run
        std::string row1;
    };
    // The interior is 2 rows by 6 columns. From column 2, a run of 100 is cut to 4 cells. A start
    // at column -1 writes nothing at all, even though its later cells would fall inside.
    const Case cases[] = {
        {{0, 0}, 4, "abcd..", "......"},  {{1, 2}, 100, "......", "..abcd"}, {{0, 5}, 3, ".....a", "......"},
        {{0, 6}, 3, "......", "......"},  {{2, 0}, 3, "......", "......"},   {{-1, 0}, 3, "......", "......"},
        {{0, -1}, 3, "......", "......"}, {{0, 0}, 0, "......", "......"},   {{0, 0}, -5, "......", "......"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.row << "," << c.at.column << " length " << c.length);
        Fixture f;
        f.windows.make({5, 7, 26, "", 10, 20, 4, 8});
        f.windows.write("......");
        f.windows.newline();
        f.windows.write("......");
        f.windows.write_run(c.at, c.length, "abcdefgh");
        EXPECT_EQ(row_of(f.screen, 11, 21, 6), c.row0);
        EXPECT_EQ(row_of(f.screen, 12, 21, 6), c.row1);
        // The same start and length now set attributes, which must obey the same limits. The
        // window uses 7 and 26, so 99 marks the cells this call reached.
        f.windows.set_run_attr(c.at, c.length, 99);
        int changed = 0;
        for (int row = 0; row < screen_rows; ++row)
            for (int column = 0; column < screen_columns; ++column) {
                bool inside = row >= 11 && row <= 12 && column >= 21 && column <= 26;
                bool written = f.screen.at({row, column}).attr == 99;
                EXPECT_TRUE(inside || !written) << row << "," << column;
                changed += written;
            }
        // The dots are the filling from before the run, so the other characters in the expected
        // rows count the cells it may touch.
        int expected = 0;
        for (const std::string* text : {&c.row0, &c.row1})
            for (char ch : *text)
                expected += ch != '.';
        EXPECT_EQ(changed, expected);
    }
}

TEST(Windows, WindowsAreClippedToTheScreen) {
    Fixture f;
    f.windows.make({7, 7, 0, "", 20, 70, 10, 20});
    // From row 20, column 70, the screen has 5 rows and 10 columns left.
    EXPECT_EQ(f.windows.current()->outer(), (Rect{20, 70, 5, 10}));
    f.windows.write("0123456789XYZ");
    EXPECT_EQ(row_of(f.screen, 20, 70, 10), "0123456789");
}

TEST(Windows, ColoursOfTheCurrentWindowCanChange) {
    Fixture f;
    f.windows.make({10, 112, 26, "Set", 5, 30, 10, 40});
    f.windows.write("x");
    f.windows.set_frame_attr(30);
    // Cells already written are recoloured along with the blank ones, and their characters stay.
    f.windows.set_screen_attr(31);
    EXPECT_EQ(f.windows.current()->frame_attr(), 30);
    EXPECT_EQ(f.screen.at({5, 30}).attr, 30);
    EXPECT_EQ(f.screen.at({6, 31}).attr, 31);
    EXPECT_EQ(f.screen.at({6, 31}).ch, 'x');
    EXPECT_EQ(f.screen.at({10, 50}).attr, 31);
}

TEST(Windows, RemoveBelowKeepsHigherNumbers) {
    Fixture f;
    f.windows.make({1, 7, 0, "", 0, 0, 24, 80});
    f.windows.make({250, 7, 0, "", 0, 0, 1, 5});
    f.windows.make({9, 112, 26, "", 16, 0, 8, 40});
    // Goes by number, not by stacking order: 9 lies on top and 1 at the bottom, yet both go and
    // 250 becomes current.
    f.windows.remove_below(245);
    EXPECT_EQ(f.windows.numbers(), std::vector<int>{250});
    EXPECT_EQ(f.windows.current_number(), 250);
}

TEST(Screen, DumpShowsGlyphs) {
    Fixture f;
    f.windows.make({4, 112, 26, "Hi", 0, 0, 3, 6});
    EXPECT_EQ(f.screen.row_text(0), "┌─Hi─┐");
    EXPECT_EQ(f.screen.row_text(1), "│    │");
    EXPECT_EQ(f.screen.row_text(2), "└────┘");
    std::string attrs = f.screen.dump_attrs();
    EXPECT_EQ(attrs.substr(0, 6), "1a1a1a");
    // A cell is two hex digits, so a row takes 160 characters and a line break, and row 1 starts
    // at 161. There the frame's 26 is 1a and the interior's 112 is 70.
    EXPECT_EQ(attrs.substr(161, 4), "1a70");
}
