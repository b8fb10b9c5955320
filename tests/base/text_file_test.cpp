#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/text_file.hpp"
#include "tests/support/temp_dir.hpp"

using namespace base;

TEST(TextFile, ReadDropsCarriageReturnsBinaryKeepsThem) {
    test_support::TempDir made_dir("vorkel_text_file");
    std::string dir = made_dir.path();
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
    test_support::TempDir made_dir("vorkel_text_file");
    std::string dir = made_dir.path();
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

namespace {

std::vector<std::string> entries_of(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A process id that no process has: a child that has ended and been reaped.
pid_t ended_process() {
    pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

}  // namespace

// Only regular files are read: a FIFO without a writer would block the open
// for ever, a device would be read without end.
TEST(TextFile, NonRegularFilesAreRefusedAtOnce) {
    test_support::TempDir made_dir("vorkel_text_file");
    std::string dir = made_dir.path();
    std::string fifo = dir + "/cap.dat";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        ReadFailure why;
    };
    for (const Case& c : {Case{fifo, ReadFailure::not_regular}, Case{"/dev/zero", ReadFailure::not_regular},
                          Case{dir, ReadFailure::not_regular}, Case{dir + "/missing", ReadFailure::missing}}) {
        ReadFailure why = ReadFailure::none;
        EXPECT_FALSE(read_text_file(c.path, why)) << c.path;
        EXPECT_EQ(why, c.why) << c.path;
        EXPECT_FALSE(read_binary_file(c.path)) << c.path;
    }
    EXPECT_STREQ(read_failure_text(ReadFailure::not_regular), "not a regular file");
}

// A save through a symbolic link replaces the file the link leads to, with
// that file's permissions; the link (and a chain of links) stays.
TEST(TextFile, SaveThroughSymbolicLinks) {
    test_support::TempDir made_dir("vorkel_text_file");
    std::string dir = made_dir.path();
    ASSERT_EQ(::mkdir((dir + "/real").c_str(), 0755), 0);
    std::string target = dir + "/real/real.bin";
    ASSERT_TRUE(write_file_atomic(target, "old"));
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    ASSERT_EQ(::symlink("real/real.bin", (dir + "/middle").c_str()), 0);  // relative to its directory
    ASSERT_EQ(::symlink((dir + "/middle").c_str(), (dir + "/CONFIG.VRK").c_str()), 0);

    ASSERT_TRUE(write_file_atomic(dir + "/CONFIG.VRK", "new"));
    struct stat info;
    ASSERT_EQ(::lstat((dir + "/CONFIG.VRK").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(::lstat((dir + "/middle").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(read_text_file(target), "new");
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(entries_of(dir + "/real"), std::vector<std::string>{"real.bin"});

    // A link to a file not there yet makes the file; a loop of links fails.
    ASSERT_EQ(::symlink("real/later.txt", (dir + "/later").c_str()), 0);
    ASSERT_TRUE(write_file_atomic(dir + "/later", "made"));
    EXPECT_EQ(read_text_file(dir + "/real/later.txt"), "made");
    ASSERT_EQ(::symlink("loop_b", (dir + "/loop_a").c_str()), 0);
    ASSERT_EQ(::symlink("loop_a", (dir + "/loop_b").c_str()), 0);
    EXPECT_FALSE(write_file_atomic(dir + "/loop_a", "x"));
}

// The temporaries of saves whose process has died are removed by the next
// save of that file; those of running processes and of other files stay.
TEST(TextFile, SaveRemovesTemporariesOfDeadSaves) {
    test_support::TempDir made_dir("vorkel_text_file");
    std::string dir = made_dir.path();
    std::string dead = std::to_string(ended_process());
    std::string alive = std::to_string(::getppid());
    for (const std::string& name : std::vector<std::string>{".a.txt." + dead + ".Ab12Cd", ".a.txt." + alive + ".Ab12Cd",
                                    ".b.txt." + dead + ".Ab12Cd", ".a.txt.Ab12Cd", ".a.txt.x" + dead + ".Ab12Cd"})
        ASSERT_TRUE(write_file_atomic(dir + "/" + name, "left"));
    ASSERT_TRUE(write_file_atomic(dir + "/a.txt", "saved"));
    EXPECT_EQ(entries_of(dir), (std::vector<std::string>{".a.txt." + alive + ".Ab12Cd", ".a.txt.Ab12Cd",
                                                         ".a.txt.x" + dead + ".Ab12Cd",
                                                         ".b.txt." + dead + ".Ab12Cd", "a.txt"}));
    EXPECT_EQ(read_text_file(dir + "/a.txt"), "saved");
}

// A save killed outright leaves its temporary, named with its process id,
// beside the old file; the next save takes it away.
TEST(TextFile, TemporaryOfAKilledSaveIsCleanedUp) {
    test_support::TempDir made_dir("vorkel_text_file");
    std::string dir = made_dir.path();
    ASSERT_TRUE(write_file_atomic(dir + "/t.SAY", "old"));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    if (child == 0) {
        // The temporary's name as a save makes it, then the kill before the rename.
        std::string temp = dir + "/.t.SAY." + std::to_string(::getpid()) + ".XXXXXX";
        int fd = ::mkstemp(temp.data());
        (void)!::write(fd, "half", 4);
        (void)!::write(ready[1], "x", 1);
        ::pause();
        ::_exit(0);
    }
    char byte;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    EXPECT_EQ(entries_of(dir).size(), 2u);
    ASSERT_TRUE(write_file_atomic(dir + "/t.SAY", "while it runs"));
    EXPECT_EQ(entries_of(dir).size(), 2u);  // a running save's temporary is left alone
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_TRUE(write_file_atomic(dir + "/t.SAY", "new"));
    EXPECT_EQ(entries_of(dir), std::vector<std::string>{"t.SAY"});
    EXPECT_EQ(read_text_file(dir + "/t.SAY"), "new");
}
