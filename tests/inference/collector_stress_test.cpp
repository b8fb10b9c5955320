// The golden run programs (data files, get, key, repeat, make, trace among
// them) once as they are and once with the slot collector clearing every
// unreachable slot after each new variable: the answers, the output and the
// outcome must not change.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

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
        stress.collect_every_number = true;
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

// Long numbers are freed by the collector once no live term holds them. The
// ones that must stay: a list of them built on the way (held through list
// cells), the accumulator of a loop, and numbers inside the ground claims of
// a data file (the collector walks ground terms while long numbers exist).
// Freed numbers read as zero, so a number freed too early changes a sum.
TEST(CollectorStress, LongNumbersHeldByLiveTermsSurvive) {
    fs::path dir = fs::temp_directory_path() / ("vorkel_bigs_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        std::ofstream data(dir / "big.dat");
        data << "@big(pair(1000000000000000000000, [2000000000000000000000]))\n"
                "@big(pair(3000000000000000000000, [4000000000000000000000]))\n";
    }
    fs::path previous = fs::current_path();
    fs::current_path(dir);
    Sources sources;
    sources.texts[0] = R"($map !nums -> *{$number}
$map !pair -> {pair({$number}, !nums)}
$topic @grow({$number}, {$number}, !nums)
$topic @total(!nums, {$number})
$topic @big(!pair) -> "big.dat"
$topic @both({$number})

$para @grow
$rule @grow(N, X, L) $if
    { $lt(0, N) -> $mul(X, 1000000007, Y), $sub(N, 1, M), @grow(M, Y, T), !nums: L = [Y|T]
    ; !nums: L = [] }.
$end_para

$para @total
$rule @total([], 0).
$rule @total([H|T], S) $if @total(T, S1), $add(S1, H, S).
$end_para

$para @both
$rule @both(S) $if
    @big(P), @grow(3, 1000000000000000000000, L), @total(L, S1),
    !pair: P = pair(A, [B]), $add(S1, A, S2), $add(S2, B, S).
$end_para
)";
    sources.texts[1] = "@grow(40, 1000000000000000000000, L), @total(L, S), @both(B).\n";
    frontend::KnowledgeBase kb;
    bool compiled = compile(kb, sources, 0) && compile(kb, sources, 1);
    Outcome plain;
    std::vector<Outcome> stressed;
    if (compiled) {
        plain = run(kb, "", {});
        for (std::uint64_t step : {1, 5}) {
            inference::EngineLimits stress;
            stress.collection_step = step;
            stress.clear_each_slot = step == 1;
            stress.collect_every_number = true;
            stressed.push_back(run(kb, "", stress));
        }
    }
    fs::current_path(previous);
    fs::remove_all(dir);
    ASSERT_TRUE(compiled);
    ASSERT_EQ(plain.error, -1);
    ASSERT_EQ(plain.answers.size(), 2u);
    // Every value is a long number well away from zero.
    EXPECT_EQ(plain.answers[0].find("->0"), std::string::npos) << plain.answers[0];
    for (const Outcome& o : stressed) {
        EXPECT_EQ(o.answers, plain.answers);
        EXPECT_EQ(o.error, plain.error);
    }
}

// A deterministic loop that builds a list of a thousand cells at every step
// and drops it: some 200 MB of cells in all, under a budget of 48 MB. Only
// a heap whose dead cells are given back during the loop (no backtracking
// happens) gets to the end; the sums show that the live list survived each
// compaction, also when one runs at every collection.
TEST(CollectorStress, DeterministicLoopsGiveBackTheCellsTheyDrop) {
    Sources sources;
    sources.texts[0] = R"($map !nums -> *{$number}
$topic @range({$number}, {$number}, !nums)
$topic @total(!nums, {$number})
$topic @loop({$number}, !nums, {$number}, {$number})

$para @range
$rule @range(K, N, L) $if
    { $lt(N, K) -> !nums: L = [] ; $add(K, 1, K1), !nums: L = [K|T], @range(K1, N, T) }.
$end_para

$para @total
$rule @total([], 0).
$rule @total([H|T], S) $if @total(T, S1), $add(S1, H, S).
$end_para

$para @loop
$rule @loop(I, Keep, Acc, R) $if
    { $lt(0, I) -> @range(1, 1000, L), @total(L, S), $add(Acc, S, Acc1), $sub(I, 1, J), @loop(J, Keep, Acc1, R)
    ; @total(Keep, T), $add(Acc, T, R) }.
$end_para
)";
    sources.texts[1] = "@range(1, 100, K), @loop(4000, K, 0, R).\n";
    frontend::KnowledgeBase kb;
    ASSERT_TRUE(compile(kb, sources, 0));
    ASSERT_TRUE(compile(kb, sources, 1));
    inference::EngineLimits budget;
    budget.memory_budget = std::size_t(48) << 20;
    Outcome plain = run(kb, "", budget);
    ASSERT_EQ(plain.error, -1);
    ASSERT_EQ(plain.answers.size(), 1u);
    // 4000 sums of 1..1000 and one of 1..100.
    EXPECT_NE(plain.answers[0].find("R->2002005050"), std::string::npos) << plain.answers[0];
    sources.texts[1] = "@range(1, 100, K), @loop(5, K, 0, R).\n";
    ASSERT_TRUE(compile(kb, sources, 1));
    inference::EngineLimits stress;
    stress.collection_step = 256;
    stress.clear_each_slot = true;
    Outcome collected = run(kb, "", stress);
    ASSERT_EQ(collected.answers.size(), 1u);
    EXPECT_NE(collected.answers[0].find("R->2507550"), std::string::npos) << collected.answers[0];
}

}  // namespace

// The same loop where the memory was not given back before: in a program
// with a `get` (every binding under a choice point is trailed there, and a
// renaming table may name variables above the counter), after a `make` whose
// result holds a variable (its number is above the counter when the choice
// point of the alternative is made), in both, and inside a `make`. Under the
// budget each gets to the end only when the cells are given back; with a
// compaction at every collection the sums show that nothing live was lost.
TEST(CollectorStress, LoopsAfterGetAndMakeGiveBackTheCellsTheyDrop) {
    Sources sources;
    sources.texts[0] = R"($map !nums -> *{$number}
$topic @range({$number}, {$number}, !nums)
$topic @total(!nums, {$number})
$topic @loop({$number}, !nums, {$number}, {$number})
$topic @r({$term})

$para @range
$rule @range(K, N, L) $if
    { $lt(N, K) -> !nums: L = [] ; $add(K, 1, K1), !nums: L = [K|T], @range(K1, N, T) }.
$end_para

$para @total
$rule @total(L, S) $if
    { !nums: L = [] -> {$number}: S = 0 ; !nums: L = [H|T], @total(T, S1), $add(S1, H, S) }.
$end_para

$para @loop
$rule @loop(I, Keep, Acc, R) $if
    { $lt(0, I) -> @range(1, 1000, L), @total(L, S), $add(Acc, S, Acc1), $sub(I, 1, J), @loop(J, Keep, Acc1, R)
    ; @total(Keep, T), $add(Acc, T, R) }.
$end_para

$para @r
$rule @r(g(W)) $if $var(W).
$end_para
)";
    struct Case {
        const char* question;  // N: the number of steps, read by a get or put in
        const char* sum;       // the answer's sum, as {steps}
    };
    const Case cases[] = {
        {"$get({$number}: N), @range(1, 100, K), @loop(N, K, 0, R).\n", "R->{}"},
        {"$make({$term}: T, @r(T), M), ( @range(1, 100, K), @loop(N, K, 0, R) ; $yes ).\n", "R->{}"},
        {"$get({$number}: N), $make({$term}: T, @r(T), M), ( @range(1, 100, K), @loop(N, K, 0, R) ; $yes ).\n",
         "R->{}"},
        {"@range(1, 100, K), $make({$number}: S, @loop(N, K, 0, S), L).\n", "L->[{}]"},
    };
    // 4000 sums of 1..1000 and one of 1..100; 5 of them and one.
    const std::pair<const char*, const char*> runs[] = {{"4000", "2002005050"}, {"5", "2507550"}};
    for (const Case& c : cases) {
        for (const auto& [steps, total] : runs) {
            std::string question = c.question;
            if (question.find("$get") == std::string::npos)
                question.replace(question.find("(N,"), 3, std::string("(") + steps + ",");
            sources.texts[1] = question;
            frontend::KnowledgeBase kb;
            ASSERT_TRUE(compile(kb, sources, 0));
            ASSERT_TRUE(compile(kb, sources, 1)) << question;
            inference::EngineLimits limits;
            if (std::string(steps) == "4000") {
                limits.memory_budget = std::size_t(48) << 20;
            } else {
                limits.collection_step = 256;
                limits.clear_each_slot = true;
            }
            Outcome out = run(kb, std::string(steps) + "\n", limits);
            std::string expected = c.sum;
            expected.replace(expected.find("{}"), 2, total);
            ASSERT_EQ(out.error, -1) << question << steps;
            ASSERT_FALSE(out.answers.empty()) << question;
            EXPECT_NE(out.answers[0].find(expected), std::string::npos) << question << out.answers[0];
        }
    }
}
