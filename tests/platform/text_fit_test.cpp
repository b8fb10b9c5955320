/*
 * Checks how text is cut to a width: a path loses its front, a line loses the front of the path
 * inside it, and longer text breaks between words. The first two tests walk tables of input, width
 * and expected text. They keep no state between rows, so a row can be added or moved freely.
 */
#include "platform/text_fit.hpp"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(TextFit, ShortensPathsAtTheFront) {
    struct Row {
        const char* path;
        int width;
        const char* shown;
    };
    // At width 21, putting /ux1 back would make 24 characters, so the cut moves on to the next
    // slash. Width 2 has no room for the dots and keeps just the last two characters.
    const Row rows[] = {
        {"/home/u/CONFIG.VRK", 18, "/home/u/CONFIG.VRK"},                          // fits
        {"/work/wt/ux1/build/CONFIG.VRK", 21, ".../build/CONFIG.VRK"},              // whole names
        {"/work/wt/ux1/build/CONFIG.VRK", 14, ".../CONFIG.VRK"},
        {"/work/wt/ux1/build/CONFIG.VRK", 10, "...FIG.VRK"},                        // the name alone is too long
        {"/a/b", 2, "/b"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(shorten_path(row.path, row.width), row.shown) << row.path << " " << row.width;
}

TEST(TextFit, FitsALineByItsPathKeepingTheTextAround) {
    struct Row {
        const char* line;
        int width;
        const char* shown;
    };
    // The surrounding text is counted first: 17 of 38 characters leave 21 for the path. At width
    // 30 that text alone takes 31, so the line comes back whole, longer than the width.
    const Row rows[] = {
        {"<config.vrk> <== /work/wt/ux1/build/CONFIG.VRK", 38, "<config.vrk> <== .../build/CONFIG.VRK"},
        {"Cannot read /tmp/vk1/folder.SAY: it is a directory", 48, "Cannot read .../folder.SAY: it is a directory"},
        {"Cannot read /tmp/vk12345/deeper/folder.SAY: it is a directory", 55,
         "Cannot read .../deeper/folder.SAY: it is a directory"},
        {"Cannot read /tmp/vk1/folder.SAY: it is a directory", 30,  // no room: left to the window
         "Cannot read /tmp/vk1/folder.SAY: it is a directory"},
        {"<search> mode!", 38, "<search> mode!"},                     // fits
        {"no path here, only a rather long line of text", 20, "no path here, only a rather long line of text"},
        {"a/b and c/d are not absolute paths at all, no", 20, "a/b and c/d are not absolute paths at all, no"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(fit_line(row.line, row.width), row.shown) << row.line;
    EXPECT_LE(fit_line(rows[0].line, 38).size(), 38u);
}

TEST(TextFit, WrapsWords) {
    EXPECT_EQ(wrap_words("needs 80x25, this terminal is 60x20; enlarge it", 20),
              (std::vector<std::string>{"needs 80x25, this", "terminal is 60x20;", "enlarge it"}));
    // A word wider than the line is split; "gh ij" would need five columns, so ij starts its own
    // line.
    EXPECT_EQ(wrap_words("abcdefgh ij", 3), (std::vector<std::string>{"abc", "def", "gh", "ij"}));
    // Empty text still gives one empty line, not an empty list.
    EXPECT_EQ(wrap_words("", 10), std::vector<std::string>{""});
}

}  // namespace
}  // namespace platform
