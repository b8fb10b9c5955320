/*
 * Checks the wording that explains why a file could not be read or written. The functions get only
 * a path, with no error code, so the reason has to come from what is on disk. The fixture
 * therefore sets up one folder and one plain file to run into.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/file_problem.hpp"

namespace fs = std::filesystem;

namespace {

class FileProblemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number keeps simultaneous runs apart. Tests within one run share the path,
        // so each relies on the previous one's cleanup.
        m_dir = fs::temp_directory_path() / ("vorkel_file_problem_" + std::to_string(::getpid()));
        fs::create_directories(m_dir / "folder");
        std::ofstream(m_dir / "plain.SAY") << "text";
    }
    void TearDown() override { fs::remove_all(m_dir); }
    std::string path(const std::string& name) const { return (m_dir / name).string(); }

    fs::path m_dir;
};

TEST_F(FileProblemTest, SaysWhyAFileCannotBeRead) {
    EXPECT_EQ(platform::unreadable_reason(path("missing.SAY")), "it does not exist");
    EXPECT_EQ(platform::unreadable_reason(path("folder")), "it is a directory");
    // Here plain.SAY is a file used as if it were a folder.
    EXPECT_EQ(platform::unreadable_reason(path("plain.SAY/x.SAY")), "a part of the path is not a directory");
}

TEST_F(FileProblemTest, SaysWhyAFileCannotBeWritten) {
    EXPECT_EQ(platform::unwritable_reason(path("nodir/x.SAY")), "the folder does not exist");
    EXPECT_EQ(platform::unwritable_reason(path("folder")), "it is a directory");
    EXPECT_EQ(platform::unwritable_reason(path("plain.SAY/x.SAY")), "a part of the path is not a directory");
    // A folder that takes files: the fault was the write itself.
    EXPECT_EQ(platform::unwritable_reason(path("new.SAY")), "a write error");
}

}  // namespace
