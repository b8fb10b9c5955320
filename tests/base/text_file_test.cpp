#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "base/text_file.hpp"

using namespace base;

namespace {

std::string temp_dir() {
    std::string pattern = ::testing::TempDir() + "vorkel_text_file_XXXXXX";
    char* made = ::mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr);
    return pattern;
}

}  // namespace

TEST(TextFile, ReadDropsCarriageReturnsBinaryKeepsThem) {
    std::string dir = temp_dir();
    std::string path = dir + "/a.txt";
    ASSERT_TRUE(write_file_atomic(path, std::string("one\r\ntwo\r\n\0three", 17)));
    EXPECT_EQ(read_text_file(path), std::string("one\ntwo\n\0three", 15));
    EXPECT_EQ(read_binary_file(path), std::string("one\r\ntwo\r\n\0three", 17));
    EXPECT_TRUE(file_exists(path));
    EXPECT_FALSE(file_exists(dir));  // a directory is not a file
    EXPECT_FALSE(read_text_file(dir));
    EXPECT_FALSE(read_text_file(dir + "/missing"));
}

TEST(TextFile, FailedWriteLeavesTheOldFile) {
    std::string dir = temp_dir();
    std::string path = dir + "/keep.txt";
    ASSERT_TRUE(write_file_atomic(path, "old"));
    ASSERT_TRUE(write_file_atomic(path, "new"));
    EXPECT_EQ(read_text_file(path), "new");
    EXPECT_FALSE(write_file_atomic(dir + "/no/such/dir/x.txt", "x"));
    if (::geteuid() != 0) {  // root may write anywhere
        ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
        EXPECT_FALSE(write_file_atomic(path, "lost"));
        ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
    }
    EXPECT_EQ(read_text_file(path), "new");
}

TEST(TextFile, PathParts) {
    EXPECT_EQ(directory_of("/a/b/c.say"), "/a/b");
    EXPECT_EQ(directory_of("/c.say"), "/");
    EXPECT_EQ(directory_of("c.say"), "");
    EXPECT_EQ(file_name_of("/a/b/c.say"), "c.say");
    EXPECT_EQ(file_name_of("c.say"), "c.say");
    EXPECT_EQ(absolute_path("/x"), "/x");
    EXPECT_EQ(absolute_path("x"), current_directory() + "/x");
}
