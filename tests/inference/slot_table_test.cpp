// The binding table's pages: numbers far beyond what a reservation could
// hold, pages unmapped and mapped again, the window the counter moves in,
// the collector's marks read back in order however far apart, and a slot of
// an unmapped page that backtracking would clear.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "inference/bindings.hpp"
#include "prover_outcomes.hpp"

namespace {

using inference::LiveSet;
using inference::SlotTable;
using inference::Tag;
using inference::Term;
constexpr std::uint64_t page = SlotTable::page_slots;

TEST(SlotTable, NumbersFarBeyondAReservationAreMappedWhereTheyAre) {
    SlotTable t(std::size_t(1) << 20);
    if (!t.sparse())
        GTEST_SKIP() << "no span free for a sparse table";
    EXPECT_GT(t.limit(), std::uint64_t(1) << 38);
    for (std::uint64_t n : {std::uint64_t(0), std::uint64_t(1) << 32, std::uint64_t(1) << 38}) {
        ASSERT_EQ(t.map(n, n + 10), SlotTable::MapResult::mapped);
        EXPECT_EQ(t[n + 9].tag, Tag::unbound);
        t[n + 9] = Term::make_var(n);
        EXPECT_EQ(t[n + 9].u, n);
    }
    EXPECT_EQ(t.map(t.limit() - 1, t.limit() + 1), SlotTable::MapResult::numbers_exhausted);
    t[t.scratch()].tag = Tag::unbound;  // always there
}

TEST(SlotTable, UnmappedPagesLeaveTheWindowAndComeBackUnbound) {
    SlotTable t(std::size_t(1) << 20);
    if (!t.sparse())
        GTEST_SKIP() << "no span free for a sparse table";
    ASSERT_EQ(t.map(0, 100 * page), SlotTable::MapResult::mapped);
    EXPECT_EQ(t.window_begin(), 0u);
    EXPECT_GE(t.window_end(), 100 * page);
    t[5 * page] = Term::make_var(1);
    t[40 * page] = Term::make_var(2);
    // pages [10, 30) and [30, 50) go: one run, left of a counter at page 60
    t.release_pages(10, 30, true);
    t.release_pages(30, 50, true);
    EXPECT_EQ(t.unmapped_runs(), 1u);
    EXPECT_FALSE(t.page_mapped(10));
    EXPECT_FALSE(t.page_mapped(49));
    EXPECT_TRUE(t.page_mapped(9));
    EXPECT_TRUE(t.page_mapped(50));
    EXPECT_EQ(t.window_begin(), 50 * page);
    EXPECT_EQ(t[5 * page].u, 1u);  // the pages kept keep their values
    // Given out again (after backtracking to 35 pages): mapped, unbound.
    ASSERT_EQ(t.map(35 * page, 41 * page), SlotTable::MapResult::mapped);
    EXPECT_TRUE(t.page_mapped(40));
    EXPECT_EQ(t[40 * page].tag, Tag::unbound);
    EXPECT_LE(t.window_begin(), 35 * page);
    EXPECT_GE(t.window_end(), 41 * page);
    // Released without unmapping: readable, and unbound.
    t[60 * page] = Term::make_var(3);
    t.release_pages(60, 61, false);
    EXPECT_TRUE(t.page_mapped(60));
    EXPECT_EQ(t[60 * page].tag, Tag::unbound);
}

TEST(LiveSet, MarksFarApartComeBackInOrder) {
    LiveSet s;
    const std::vector<std::uint64_t> marks = {std::uint64_t(1) << 40, 3, (std::uint64_t(1) << 40) + 1, 70000, 4};
    for (std::uint64_t v : marks)
        EXPECT_TRUE(s.insert(v));
    EXPECT_FALSE(s.insert(3));
    EXPECT_TRUE(s.contains(70000));
    EXPECT_FALSE(s.contains(70001));
    EXPECT_FALSE(s.contains(std::uint64_t(1) << 41));
    std::vector<std::uint64_t> seen;
    s.for_each([&](std::uint64_t v) { seen.push_back(v); });
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{3, 4, 70000, std::uint64_t(1) << 40, (std::uint64_t(1) << 40) + 1}));
    std::vector<std::size_t> pages;
    s.for_each_live_page([&](std::size_t p) { pages.push_back(p); });
    EXPECT_EQ(pages, (std::vector<std::size_t>{0, 70000 / page, std::size_t((std::uint64_t(1) << 40) / page)}));
    EXPECT_TRUE(s.page_live(70000 / page));
    EXPECT_FALSE(s.page_live(1));
    s.clear();
    EXPECT_FALSE(s.contains(3));
}

// @mk binds its own V under the choice point of @two, which the condition
// then cuts: V's binding stays on the trail of @pick's choice point while
// nothing can reach V. The count after it makes the collector give V's page
// back (unmap it); backtracking into @pick(2) then clears V's trail entry,
// which must not touch that page.
TEST(SlotCollector, TrailEntriesOfUnreachableVariablesOutliveTheirPages) {
    const std::string description = R"($topic @up({$number}, {$number})
$topic @pick({$number})
$topic @two({$number})
$topic @mk({$number})
$para @up
$rule @up(N, Max) $if
    { $lt(N, Max) -> $add(N, 1, M), @up(M, Max) ; $put({$number}: N), $nl }.
$end_para
$para @pick
$rule @pick(1).
$rule @pick(2).
$end_para
$para @two
$rule @two(1).
$rule @two(2).
$end_para
$para @mk
$rule @mk(N) $if { @two(V), $add(N, V, #) -> $yes ; $yes }.
$end_para
)";
    frontend::KnowledgeBase kb;
    std::string log;
    ASSERT_TRUE(test_support::compile(description, true, kb, log)) << log;
    ASSERT_TRUE(test_support::compile("@pick(K), @up(0, 3000), @mk(0), @up(0, 100000).\n", false, kb, log)) << log;
    for (const inference::EngineLimits& limits : {inference::EngineLimits{}, test_support::collecting_limits(1000)}) {
        test_support::Outcome out = test_support::run_engine(kb, 5, limits);
        EXPECT_EQ(out.error, -1);
        EXPECT_EQ(out.answers, (std::vector<std::string>{"K->1", "K->2"}));
        EXPECT_EQ(out.output, "3000\n100000\n3000\n100000\n");
    }
}

// The collections inside a make find the numbers of its proofs unreachable;
// the make reads them when it ends, so their pages must stay readable.
TEST(SlotCollector, AMakeEndsAfterLongProofsInside) {
    const std::string description = R"($topic @up({$number}, {$number})
$topic @gen({$number})
$para @up
$rule @up(N, Max) $if
    { $lt(N, Max) -> $add(N, 1, M), @up(M, Max) ; {$number}: N = Max }.
$end_para
$para @gen
$rule @gen(X) $if @up(0, 100000), {$number}: X = 1.
$rule @gen(X) $if @up(0, 100000), {$number}: X = 2.
$end_para
)";
    frontend::KnowledgeBase kb;
    std::string log;
    ASSERT_TRUE(test_support::compile(description, true, kb, log)) << log;
    ASSERT_TRUE(test_support::compile("$make({$number}: X, @gen(X), L).\n", false, kb, log)) << log;
    for (const inference::EngineLimits& limits : {inference::EngineLimits{}, test_support::collecting_limits(1000)}) {
        test_support::Outcome out = test_support::run_engine(kb, 5, limits);
        EXPECT_EQ(out.error, -1);
        EXPECT_EQ(out.answers, (std::vector<std::string>{"X->~V0, L->[1,2]"}));
    }
}

}  // namespace
