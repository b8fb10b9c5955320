/*
 * Tests running a child process by its exit status, the words it receives and the signal handling
 * left behind, and splitting a command line into words.
 */
#include "platform/process.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>

namespace platform {
namespace {

TEST(Process, ExitStatuses) {
    struct Row {
        std::vector<std::string> argv;
        std::optional<int> status;
    };
    // A child ended by a signal gives 128 plus the signal's number, as shells report it. A program
    // that cannot be started and an empty command give no status at all.
    const Row rows[] = {
        {{"true"}, 0},
        {{"false"}, 1},
        {{"sh", "-c", "exit 7"}, 7},
        {{"sh", "-c", "kill -TERM $$"}, 128 + SIGTERM},
        {{"/nonexistent/program"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(run_process(row.argv), row.status) << (row.argv.empty() ? "(none)" : row.argv.back());
}

// Each word reaches the program as one argument, with no shell between:
// blanks, quotes and $ inside a word stay as they are.
TEST(Process, WordsArePassedAsTheyAre) {
    std::string out = std::string(VORKEL_BINARY_DIR) + "/process_words.txt";
    std::filesystem::remove(out);
    // sh takes the word after its script as $0, here the output path, and the rest as "$@". printf
    // repeats its format for each, so every word ends in a bar.
    ASSERT_EQ(run_process({"sh", "-c", "printf '%s|' \"$@\" > \"$0\"", out, "a b", "$HOME", "'q'"}), 0);
    std::ifstream in(out);
    std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, "a b|$HOME|'q'|");
    std::filesystem::remove(out);
}

TEST(Process, IgnoresTheBreakKeysOnlyWhileTheChildRuns) {
    struct sigaction before {};
    sigaction(SIGINT, nullptr, &before);
    run_process({"true"});
    struct sigaction after {};
    sigaction(SIGINT, nullptr, &after);
    EXPECT_EQ(before.sa_handler, after.sa_handler);
}

TEST(Process, SplitCommand) {
    EXPECT_EQ(split_command("  code --wait\t-n "), (std::vector<std::string>{"code", "--wait", "-n"}));
    EXPECT_TRUE(split_command(" \t ").empty());
    EXPECT_EQ(split_command("vi"), (std::vector<std::string>{"vi"}));
}

}  // namespace
}  // namespace platform
