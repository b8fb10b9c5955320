/*
 * Checks how a text offset becomes a line and column counted from 1, and the name:line:column
 * form.
 */
#include <gtest/gtest.h>

#include "frontend/source_position.hpp"

using namespace frontend;

TEST(SourcePosition, LinesEndAtLineFeeds) {
    const std::string text = "ab\ncd\n\nx";
    const std::tuple<int, int, int> rows[] = {
        {0, 1, 1}, {1, 1, 2}, {2, 1, 3}, {3, 2, 1}, {5, 2, 3}, {6, 3, 1}, {7, 4, 1}, {8, 4, 2}, {99, 4, 2}, {-4, 1, 1},
    };
    for (auto [offset, line, column] : rows) {
        LineColumn at = line_column(text, Offset{offset});
        EXPECT_EQ(at.line, line) << offset;
        EXPECT_EQ(at.column, column) << offset;
    }
    EXPECT_EQ(located("d.SAY", text, Offset{4}), "d.SAY:2:2");
    EXPECT_EQ(located("e.ASK", "", Offset{0}), "e.ASK:1:1");
}
