/*
 * Checks how numbered messages are looked up in text files: in one file, in a list of files tried
 * in order, and with a fallback wording when no file has the number. The fixture gives each test
 * its own directory, and the small message files written there decide the expected answers. The
 * last two tests do without it: one reads the message file in the source tree, the other asks for
 * the running program's directory.
 */
#include "platform/error_messages.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/error.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;

class ErrorMessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name in the path keeps the tests of this fixture out of each other's files.
        m_dir = fs::temp_directory_path() /
                ("vorkel_err_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string write(const std::string& name, const std::string& content) {
        fs::path p = m_dir / name;
        // Binary mode keeps the "\r\n" of a test file as written. The temporary stream closes at
        // the end of this statement, so the content is on disk before the path is returned.
        std::ofstream(p, std::ios::binary) << content;
        return p.string();
    }

    fs::path m_dir;
};

TEST_F(ErrorMessagesTest, LinesGiveTheirTextByNumber) {
    std::string path = write("VRK.ERR",
                             "0 Search abandoned.\n"
                             "; a comment line\n"
                             "  1010   Stack overflow.  \r\n"
                             "1050 User break.\n"
                             "1051\n"
                             "10x Not a number line\n");
    struct Case {
        int number;
        std::optional<std::string> text;
    };
    // Blanks around the number and the text are dropped, and so is the carriage return. A bare
    // "1051" is found with an empty text, which differs from not found. "10x" does not count as
    // number 10.
    const Case cases[] = {
        {0, "Search abandoned."}, {1010, "Stack overflow."}, {1050, "User break."},
        {1051, ""},               {10, std::nullopt},        {1031, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lookup_error_message(path, c.number), c.text) << c.number;
}

TEST_F(ErrorMessagesTest, MissingFileFails) {
    EXPECT_EQ(lookup_error_message((m_dir / "nothing.err").string(), 0), std::nullopt);
}

TEST_F(ErrorMessagesTest, FirstFileHoldingTheNumberWins) {
    std::string a = write("a.err", "1 from a\n");
    std::string b = write("b.err", "1 from b\n2 only b\n");
    // The missing file is passed over. Number 1 is in both others and comes from a.err; number 2
    // is not in a.err, so the search goes on to b.err.
    std::vector<std::string> paths{(m_dir / "missing").string(), a, b};
    EXPECT_EQ(lookup_error_message(paths, 1), "from a");
    EXPECT_EQ(lookup_error_message(paths, 2), "only b");
    EXPECT_EQ(error_message_text(paths, 3), "Error No. = 3");
    EXPECT_EQ(error_message_text(paths, 1050), "Error No. = 1050");
}

TEST_F(ErrorMessagesTest, ProgramDirectoryComesBeforeTheCurrentOne) {
    std::vector<std::string> paths = error_file_paths("/opt/vorkel");
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0], "/opt/vorkel/VRK.ERR");
    EXPECT_EQ(paths[1], "VRK.ERR");
    // With no program directory only the bare name is left, not a path at the root.
    EXPECT_EQ(error_file_paths(""), std::vector<std::string>{"VRK.ERR"});
}

// The shipped file has a message for every number the program raises.
TEST(ShippedErrorFile, CoversEveryErrorNumber) {
    std::string path = std::string(VORKEL_SOURCE_DIR) + "/data/VRK.ERR";
    const int numbers[] = {base::error_abandoned,   base::error_stack_overflow, base::error_integer_overflow,
                           base::error_user_break,  base::error_out_of_memory,  base::error_file_open,
                           base::error_file_read,   base::error_file_write,     base::error_end_of_input,
                           base::error_colour_syntax, base::error_colour_window};
    for (int n : numbers) {
        auto text = lookup_error_message(path, n);
        // The assertion has to stop the test here, since the next line dereferences the optional.
        ASSERT_TRUE(text) << n;
        EXPECT_FALSE(text->empty()) << n;
    }
}

TEST(ProgramDirectory, IsTheTestBinarysDirectory) {
    std::string dir = program_directory("");
    ASSERT_FALSE(dir.empty());
    EXPECT_TRUE(fs::exists(fs::path(dir)));
    EXPECT_TRUE(fs::path(dir).is_absolute());
}

}  // namespace
}  // namespace platform
