// The batch verbs with memory running out at every allocation in turn: each
// run ends with its full output, or with "Out of memory." (status 2) and the
// output written before it, or with a text that could not be read (status 1).
// Never with an abort, and never with output lost.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "app/batch_console.hpp"
#include "app/verbs.hpp"
#include "tests/alloc/child_run.hpp"

namespace alloc_test {
namespace {

const char* const count_description = R"($topic @count({$number})
$para @count
$rule @count(N) $if
    { $lt(0, N) -> $sub(N, 1, M), @count(M) ; $yes }.
$end_para
)";
const char* const count_question = "$put({$quote}: \"start\"), $nl, @count(20), $put({$quote}: \"done\"), $nl.\n";

// Runs without end: every step keeps its frame.
const char* const runaway_description = R"($topic @r({$number})
$para @r
$rule @r(N) $if $add(N, 1, M), @r(M), $yes.
$end_para
)";
const char* const runaway_question = "$put({$quote}: \"hello\"), $nl, @r(0).\n";

class BatchVerbs : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "vorkel_alloc_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    std::string file(const std::string& name, const std::string& text) {
        std::string path = dir + "/" + name;
        EXPECT_TRUE(base::write_file_atomic(path, text));
        return path;
    }

    // Every n from 1 to one past the allocations of a whole run.
    void sweep(const std::string& verb, const app::Args& args) {
        auto body = [&] { return app::run_batch_verb(verb == "run" ? app::run_verb : app::check_verb, args); };
        Outcome full = run_in_child(dir, 0, INT64_MAX, body);
        ASSERT_EQ(full.status, 0) << full.err;
        ASSERT_GT(full.allocations, 10u);
        int out_of_memory = 0, unread = 0, kept_output = 0;
        for (std::uint64_t n = 1; n <= full.allocations + 1; ++n) {
            Outcome got = run_in_child(dir, n, INT64_MAX, body);
            SCOPED_TRACE("memory runs out at allocation " + std::to_string(n));
            ASSERT_EQ(got.signal, 0);
            ASSERT_NE(got.status, 128 + SIGABRT) << "aborted at\n" << got.err;
            if (got.status == 0) {
                EXPECT_EQ(got.out, full.out);
                EXPECT_EQ(got.err, full.err);
            } else if (got.status == 2) {
                ++out_of_memory;
                EXPECT_EQ(got.err, "Out of memory.\n");
                EXPECT_EQ(full.out.substr(0, got.out.size()), got.out);  // what was written stays
                kept_output += !got.out.empty();
            } else {
                ++unread;
                ASSERT_EQ(got.status, 1);
                EXPECT_NE(got.err.find("vorkel " + verb + ": cannot read "), std::string::npos) << got.err;
                EXPECT_NE(got.err.find(": too large for the memory available"), std::string::npos) << got.err;
            }
            if (::testing::Test::HasFailure())
                return;
        }
        EXPECT_GT(out_of_memory, 0);
        EXPECT_GT(unread, 0);
        EXPECT_GT(kept_output, 0);
    }

    std::string dir;
};

TEST_F(BatchVerbs, RunAtEveryAllocation) {
    sweep("run", {file("count.SAY", count_description), file("count.ASK", count_question)});
}

// Output of every kind, a trace, make, and claims from a data file.
TEST_F(BatchVerbs, RunOfTheExamplesAtEveryAllocation) {
    auto example = [](const std::string& name) {
        return base::read_text_file(std::string(VORKEL_SOURCE_DIR) + "/examples/" + name).value_or("");
    };
    sweep("run", {file("tour.SAY", example("tour.SAY")), file("tour.ASK", example("tour.ASK"))});
    std::string data = file("capitals.dat", example("capitals.dat"));
    std::string description = example("capitals.SAY");
    std::size_t at = description.find("\"capitals.dat\"");
    ASSERT_NE(at, std::string::npos);
    description.replace(at, 14, "\"" + data + "\"");
    sweep("run", {file("capitals.SAY", description), file("capitals.ASK", example("capitals.ASK"))});
}

TEST_F(BatchVerbs, CheckAtEveryAllocation) {
    sweep("check", {file("count.SAY", count_description), file("count.ASK", count_question)});
}

// A verb that leaves its line unfinished and runs out of memory where its
// console cannot report it: the message is written after the console is gone.
int unfinished_then_out_of_memory(const app::Args&) {
    frontend::EditMessages messages;
    app::BatchConsole console(messages, false);
    console.write("hello");
    throw std::bad_alloc();
}

TEST_F(BatchVerbs, OutOfMemoryAfterTheConsoleStartsALineWhereTheStreamsAreShared) {
    auto body = [] { return app::run_batch_verb(unfinished_then_out_of_memory, {}); };
    Outcome shared = run_in_child(dir, 0, INT64_MAX, body, true);
    EXPECT_EQ(shared.status, 2);
    EXPECT_EQ(shared.out, "hello\nOut of memory.\n");
    // Apart, stdout ends where the text did.
    Outcome apart = run_in_child(dir, 0, INT64_MAX, body);
    EXPECT_EQ(apart.status, 2);
    EXPECT_EQ(apart.out, "hello");
    EXPECT_EQ(apart.err, "Out of memory.\n");
}

// stdout and stderr in one file, a $put left unfinished while the search runs:
// wherever memory runs out, the message starts a line of its own after what
// was written.
TEST_F(BatchVerbs, OutOfMemoryStartsALineOfItsOwnWhereTheStreamsAreShared) {
    app::Args args{file("count.SAY", count_description),
                   file("open.ASK", "$put({$quote}: \"start\"), @count(20), $put({$quote}: \"done\"), $nl.\n")};
    auto body = [&] { return app::run_batch_verb(app::run_verb, args); };
    Outcome full = run_in_child(dir, 0, INT64_MAX, body, true);
    ASSERT_EQ(full.status, 0) << full.out;
    const std::string message = "Out of memory.\n";
    int after_open_line = 0;
    for (std::uint64_t n = 1; n <= full.allocations + 1; ++n) {
        Outcome got = run_in_child(dir, n, INT64_MAX, body, true);
        SCOPED_TRACE("memory runs out at allocation " + std::to_string(n));
        ASSERT_EQ(got.signal, 0);
        if (got.status != 2)
            continue;
        ASSERT_TRUE(got.out.ends_with(message)) << got.out;
        std::string before = got.out.substr(0, got.out.size() - message.size());
        if (before.empty())
            continue;
        ASSERT_EQ(before.back(), '\n') << got.out;
        // Either the output ended a line, or the line it left open was ended.
        if (!full.out.starts_with(before)) {
            before.pop_back();
            EXPECT_TRUE(full.out.starts_with(before)) << got.out;
            EXPECT_NE(full.out[before.size()], '\n') << got.out;
            ++after_open_line;
        }
    }
    EXPECT_GT(after_open_line, 0);
    // A search that grows until memory runs out, after a $put without $nl.
    app::Args runaway{file("r.SAY", runaway_description), file("r.ASK", "$put({$quote}: \"hello\"), @r(0).\n")};
    for (std::int64_t headroom : {std::int64_t(4) << 20, std::int64_t(16) << 20, std::int64_t(64) << 20}) {
        Outcome got = run_in_child(dir, 0, headroom, [&] { return app::run_batch_verb(app::run_verb, runaway); }, true);
        SCOPED_TRACE("headroom " + std::to_string(headroom));
        EXPECT_EQ(got.status, 2);
        EXPECT_EQ(got.out, "hello\nOut of memory.\n");
    }
}

// A search that grows until memory runs out, as under a limit of the system:
// the output so far, then the message, status 2.
TEST_F(BatchVerbs, RunawaySearchEndsWithTheMessage) {
    app::Args args{file("r.SAY", runaway_description), file("r.ASK", runaway_question)};
    for (std::int64_t headroom : {std::int64_t(4) << 20, std::int64_t(16) << 20, std::int64_t(64) << 20}) {
        Outcome got = run_in_child(dir, 0, headroom, [&] { return app::run_batch_verb(app::run_verb, args); });
        SCOPED_TRACE("headroom " + std::to_string(headroom));
        EXPECT_EQ(got.signal, 0);
        EXPECT_EQ(got.status, 2);
        EXPECT_EQ(got.out, "hello\n");
        EXPECT_EQ(got.err, "Out of memory.\n");
    }
}

}  // namespace
}  // namespace alloc_test
