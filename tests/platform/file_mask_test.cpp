/*
 * Checks the file name helpers: matching against masks, adding a default extension, making a path
 * absolute, the length limit and listing a directory. All but the listing are tested on plain
 * strings; the listing needs real files, which its test creates in the build directory and removes
 * again.
 */
#include "platform/file_mask.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace platform {
namespace {

TEST(FileMask, Matching) {
    struct Row {
        const char* mask;
        const char* name;
        bool matches;
    };
    // Case is ignored, "*" may stand for nothing and "?" needs exactly one character. The dot is
    // an ordinary character, so "*." matches "name." but not "name".
    const Row rows[] = {
        {"*.SAY", "family.say", true},   {"*.SAY", "family.ask", false}, {"*.say", "Family.SAY", true},
        {"*", "", true},                 {"*", "anything.at.all", true}, {"?", "", false},
        {"f?m*", "family", true},        {"f?m*", "fam", true},          {"f?m*", "fm", false},
        {"*a*a*", "banana", true},       {"*a*a*", "bnn", false},        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},      {"***", "x", true},             {"exact", "exact", true},
        {"exact", "exactly", false},     {"*.", "name.", true},          {"*.", "name", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(mask_matches(row.mask, row.name), row.matches) << row.mask << " ~ " << row.name;
    EXPECT_TRUE(is_mask("*.SAY"));
    EXPECT_TRUE(is_mask("a?"));
    EXPECT_FALSE(is_mask("plain.say"));
}

TEST(FileMask, DefaultExtension) {
    struct Row {
        const char* name;
        const char* result;
    };
    // Only a dot inside the last path component counts, and not one at its start. A trailing dot
    // counts as an extension, so "x." stays as it is. The extension is added in capitals.
    const Row rows[] = {
        {"family", "family.ASK"},   {"family.txt", "family.txt"}, {"x.", "x."},
        {"a.b/c", "a.b/c.ASK"},     {".hidden", ".hidden.ASK"},   {".hidden.txt", ".hidden.txt"},
        {"/abs/dir/q", "/abs/dir/q.ASK"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(with_default_extension(row.name, "ask"), row.result) << row.name;
}

TEST(FileMask, Qualifying) {
    struct Row {
        const char* name;
        const char* result;
    };
    // Going up stops at the root: four ".." from a directory three levels deep still give "/x". An
    // absolute name ignores the base directory.
    const Row rows[] = {
        {"family.SAY", "/home/u/work/family.SAY"},
        {"./sub//x.ASK", "/home/u/work/sub/x.ASK"},
        {"../x.ASK", "/home/u/x.ASK"},
        {"../../../../x", "/x"},
        {"/etc/./y", "/etc/y"},
        {"", "/home/u/work"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(qualify_path(row.name, "/home/u/work"), row.result) << row.name;
    // The longest path that fits has 79 characters.
    EXPECT_TRUE(path_fits(std::string(79, 'x')));
    EXPECT_FALSE(path_fits(std::string(80, 'x')));
}

TEST(FileMask, ListsMatchingFilesSorted) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(VORKEL_BINARY_DIR) / "file_mask_test";
    // Files left by an interrupted run would change the lists below.
    fs::remove_all(dir);
    // This directory's name matches "*.SAY" too, so the first list also shows that directories are
    // left out.
    fs::create_directories(dir / "sub.say");
    for (const char* name : {"b.SAY", "a.say", "c.ask", "notes"})
        std::ofstream(dir / name) << "x";
    EXPECT_EQ(matching_files(dir.string(), "*.SAY"), (std::vector<std::string>{"a.say", "b.SAY"}));
    EXPECT_EQ(matching_files(dir.string(), "*").size(), 4u);  // the directory is no file
    EXPECT_TRUE(matching_files((dir / "missing").string(), "*").empty());
    fs::remove_all(dir);
}

}  // namespace
}  // namespace platform
