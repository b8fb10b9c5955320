// The golden run programs (data files, get, key, repeat, make, trace among
// them) once as they are and once with the slot collector clearing every
// unreachable slot after each new variable: the answers, the output and the
// outcome must not change.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../support/memory_console.hpp"
#include "frontend/edit_messages.hpp"
#include "frontend/parser.hpp"
#include "frontend/scanner.hpp"
#include "inference/search.hpp"
#include "base/error.hpp"

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

struct Outcome {
    std::vector<std::string> answers;
    std::string output;
    std::vector<std::string> events;
    int error = -1;
};

Outcome run(frontend::KnowledgeBase& kb, const std::string& input, const inference::EngineLimits& limits) {
    test_support::MemoryConsole console;
    std::istringstream lines(input);
    for (std::string line; std::getline(lines, line);)
        console.lines.push_back(line);
    for (std::size_t i = 0; i < input.size(); ++i) {
        auto code = static_cast<std::uint8_t>(input[i]);
        if (code == 0 && i + 1 < input.size())
            console.keys.push_back({0, static_cast<std::uint8_t>(input[++i])});
        else
            console.keys.push_back({code, 0});
    }
    frontend::EditMessages messages;
    inference::Search search(kb, console, messages, limits);
    Outcome out;
    try {
        search.start();
        while (auto line = search.next_answer())
            out.answers.push_back(*line);
    } catch (const base::Error& e) {
        out.error = e.number;
    }
    out.output = console.output;
    out.events = console.events;
    return out;
}

// The scanned texts and their arenas: stored trees may point into them.
struct Sources {
    std::string texts[2];
    frontend::Arena arenas[2];
};

bool compile(frontend::KnowledgeBase& kb, Sources& sources, int which) {
    bool description = which == 0;
    frontend::EditMessages messages;
    test_support::MemoryConsole console;
    frontend::TokenList tokens;
    if (!frontend::scan_text(sources.texts[which], tokens, sources.arenas[which], messages))
        return false;
    return description ? frontend::parse_description(tokens, kb, messages, console)
                       : frontend::parse_question(tokens, kb, messages, console);
}

TEST(CollectorStress, GoldenProgramsRunTheSameWithEverySlotCollection) {
    fs::path dir = fs::path(VORKEL_SOURCE_DIR) / "tests" / "run_golden";
    fs::path previous = fs::current_path();
    fs::current_path(dir);  // data files are named relative to the programs
    int compared = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".ASK" || entry.path().stem() == "deep")
            continue;
        fs::path say = entry.path();
        say.replace_extension(".SAY");
        fs::path in = entry.path();
        in.replace_extension(".in");
        std::string input = fs::exists(in) ? read_file(in) : "";
        Sources sources;
        sources.texts[0] = read_file(say);
        sources.texts[1] = read_file(entry.path());
        frontend::KnowledgeBase kb;
        if (!compile(kb, sources, 0) || !compile(kb, sources, 1))
            continue;
        Outcome plain = run(kb, input, {});
        inference::EngineLimits stress;
        stress.collection_step = 1;
        stress.clear_each_slot = true;
        Outcome collected = run(kb, input, stress);
        EXPECT_EQ(plain.answers, collected.answers) << entry.path();
        EXPECT_EQ(plain.output, collected.output) << entry.path();
        EXPECT_EQ(plain.events, collected.events) << entry.path();
        EXPECT_EQ(plain.error, collected.error) << entry.path();
        ++compared;
    }
    fs::current_path(previous);
    EXPECT_GT(compared, 20);
}

// Programs that make tens of thousands of variables, so that whole pages of
// slots fall out of use: a deep recursion that sums on its way back (its
// frames keep pages alive until it returns) and a long accumulating loop.
// Collecting after every few variables and giving back whole pages must leave
// the answers as they are; the sums are known, so a page given back too early
// shows even where both runs would go wrong alike.
TEST(CollectorStress, PagesGivenBackInLongRunsLeaveTheAnswers) {
    Sources sources;
    sources.texts[0] = R"($topic @count({$number}, {$number})
$topic @loop({$number}, {$number}, {$number})

$para @count
$rule @count(N, S) $if
    { $lt(0, N) -> $sub(N, 1, M), @count(M, T), $add(T, N, S) ; {$number}: S = 0 }.
$end_para

$para @loop
$rule @loop(N, Acc, R) $if
    { $lt(0, N) -> $sub(N, 1, M), $add(Acc, N, Acc1), @loop(M, Acc1, R) ; {$number}: R = Acc }.
$end_para
)";
    sources.texts[1] = "@count(3000, S), @loop(30000, 0, R).\n";
    frontend::KnowledgeBase kb;
    ASSERT_TRUE(compile(kb, sources, 0));
    ASSERT_TRUE(compile(kb, sources, 1));
    const std::vector<std::string> expected = {"S->4501500, R->450015000"};
    Outcome plain = run(kb, "", {});
    EXPECT_EQ(plain.answers, expected);
    for (std::uint64_t step : {1, 7, 300}) {
        inference::EngineLimits stress;
        stress.collection_step = step;
        Outcome collected = run(kb, "", stress);
        EXPECT_EQ(collected.answers, expected) << step;
        EXPECT_EQ(collected.error, plain.error) << step;
    }
}

}  // namespace
