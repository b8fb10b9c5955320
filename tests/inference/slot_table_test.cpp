// The binding table's pages: numbers far beyond what a reservation could
// hold, pages unmapped and mapped again, released pages moved where the
// counter goes, the window the counter moves in,
// the collector's marks read back in order however far apart, and a slot of
// an unmapped page that backtracking would clear.

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdint>
#include <memory>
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

// Whether the system has memory mapped at the page (not what the table says).
bool system_maps(const SlotTable& t, std::uint64_t page_number) {
    unsigned char present = 0;
    return mincore(const_cast<Term*>(&t[page_number * page]), 4096, &present) == 0;
}

// Released runs moved by reuse(): the slots keep what they held, the pages
// they left and the runs that stay behind go back to the system.
TEST(SlotTable, ReleasedRunsMoveWhereTheCounterGoes) {
    struct Case {
        const char* what;
        std::size_t first, last;      // the run released
        std::size_t from, to;         // the pages passed to reuse()
        std::size_t min_pages;
        std::size_t moved, dest;      // pages moved, and where its first went
        std::size_t hole_first = 0, hole_last = 0;  // unmapped beforehand
    };
    const Case cases[] = {
        {"no room at its place in a large page: at the start", 20, 40, 200, 260, 1, 20, 200},
        {"room: at its place in a large page", 517, 1029, 3000, 4000, 1, 512, 3077},
        {"over unmapped pages", 20, 40, 200, 260, 1, 20, 200, 190, 250},
        {"shorter than min_pages: unmapped", 60, 62, 220, 260, 4, 0, 0},
        {"what fits moves, the rest is unmapped", 1500, 1600, 1700, 1750, 1, 50, 1700},
        {"nowhere to go", 1500, 1600, 1700, 1700, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SlotTable t(std::size_t(1) << 20);
        if (!t.sparse())
            GTEST_SKIP() << "no span free for a sparse table";
        ASSERT_EQ(t.map(0, 4096 * page), SlotTable::MapResult::mapped);
        for (std::uint64_t p = 0; p < 4096; ++p)
            t[p * page] = Term::make_var(p);
        if (c.hole_last > c.hole_first) {
            t.release_pages(c.hole_first, c.hole_last, true);
            EXPECT_EQ(t.reuse(0, 0, 1), 0u);
            EXPECT_FALSE(system_maps(t, c.hole_first));
        }
        t.release_pages(c.first, c.last, true);
        EXPECT_EQ(t.reuse(c.from * page, c.to * page, c.min_pages), c.moved);
        for (std::size_t k = 0; k < c.moved; ++k) {
            ASSERT_TRUE(t.page_mapped(c.dest + k));
            EXPECT_EQ(t[(c.dest + k) * page].u, c.first + k);
        }
        for (std::size_t p = c.first; p < c.last; ++p) {
            EXPECT_FALSE(t.page_mapped(p));
            EXPECT_FALSE(system_maps(t, p)) << p;
        }
        // The table maps again what it took for unmapped.
        ASSERT_EQ(t.map(c.first * page, c.last * page), SlotTable::MapResult::mapped);
        EXPECT_EQ(t[c.first * page].tag, Tag::unbound);
    }
}

// A run made of pieces of several of the system's mappings (a run moved in
// between two pages mapped where they are) moves as one.
TEST(SlotTable, ARunOfSeveralMappingsMoves) {
    SlotTable t(std::size_t(1) << 20);
    if (!t.sparse())
        GTEST_SKIP() << "no span free for a sparse table";
    ASSERT_EQ(t.map(0, 2048 * page), SlotTable::MapResult::mapped);
    for (std::uint64_t p = 0; p < 2048; ++p)
        t[p * page] = Term::make_var(p);
    t.release_pages(10, 20, true);
    ASSERT_EQ(t.reuse(30 * page, 40 * page, 1), 10u);
    EXPECT_EQ(t[30 * page].u, 10u);
    t.release_pages(25, 45, true);
    ASSERT_EQ(t.reuse(1000 * page, 1020 * page, 1), 20u);
    std::vector<std::uint64_t> seen;
    for (std::uint64_t p = 1000; p < 1020; ++p)
        seen.push_back(t[p * page].u);
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{25, 26, 27, 28, 29, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 40, 41,
                                                42, 43, 44}));
    EXPECT_FALSE(system_maps(t, 25));
    EXPECT_FALSE(system_maps(t, 44));
}

// With every span taken, a table falls back to one reservation: released
// pages stay where they are, read as unbound, and nothing moves.
TEST(SlotTable, TheFallbackKeepsReleasedPagesInPlace) {
    std::vector<std::unique_ptr<SlotTable>> tables;
    do
        tables.push_back(std::make_unique<SlotTable>(std::size_t(1) << 20));
    while (tables.back()->sparse() && tables.size() < 16);
    SlotTable& t = *tables.back();
    ASSERT_FALSE(t.sparse());
    ASSERT_EQ(t.map(0, 100 * page), SlotTable::MapResult::mapped);
    t[20 * page] = Term::make_var(7);
    t[50 * page] = Term::make_var(8);
    t.release_pages(10, 30, true);
    EXPECT_EQ(t.reuse(40 * page, 100 * page, 1), 0u);
    EXPECT_TRUE(t.page_mapped(20));
    EXPECT_EQ(t[20 * page].tag, Tag::unbound);
    EXPECT_EQ(t[50 * page].u, 8u);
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

// Each repetition of the reverse under double negation gives its numbers out
// again: the collections of the later ones move the pages they release to
// where the counter goes, holding the bindings of the proofs before. Every
// slot there is cleared as its number is given out: the result and what a
// make collects do not change.
TEST(SlotCollector, RepeatedProofsOverMovedPages) {
    const std::string description = R"($map !list -> *{$number}
$topic @app(!list, !list, !list)
$topic @nrev(!list, !list)
$topic @bench({$number}, !list)
$topic @range({$number}, {$number}, !list)
$para @app
$rule @app([], L, L).
$rule @app([H|T], L, [H|R]) $if @app(T, L, R).
$end_para
$para @nrev
$rule @nrev([], []).
$rule @nrev([H|T], R) $if @nrev(T, RT), @app(RT, [H], R).
$end_para
$para @bench
$rule @bench(N, L) $if
    { $lt(0, N) -> $non $non @nrev(L, #), $sub(N, 1, M), @bench(M, L) ; $yes }.
$end_para
$para @range
$rule @range(K, N, L) $if
    { $lt(N, K) -> !list: L = [] ; $add(K, 1, K1), @range(K1, N, T), !list: L = [K|T] }.
$end_para
)";
    frontend::KnowledgeBase kb;
    std::string log;
    ASSERT_TRUE(test_support::compile(description, true, kb, log)) << log;
    ASSERT_TRUE(test_support::compile(
        "@range(1, 400, L), @bench(4, L), $make(!list: R, @nrev(L, R), Rs), @nrev(L, R2), $put(!list: R2), $nl.\n",
        false, kb, log))
        << log;
    std::string reversed = "[";
    for (int k = 400; k >= 1; --k)
        reversed += std::to_string(k) + (k > 1 ? "," : "]");
    for (const inference::EngineLimits& limits :
         {inference::EngineLimits{}, test_support::collecting_limits(1000), test_support::collecting_limits(20000)}) {
        test_support::Outcome out = test_support::run_engine(kb, 2, limits);
        EXPECT_EQ(out.error, -1);
        EXPECT_EQ(out.output, reversed + "\n");
        ASSERT_EQ(out.answers.size(), 1u);
        EXPECT_NE(out.answers[0].find("Rs->[" + reversed + "]"), std::string::npos) << out.answers[0];
    }
}

}  // namespace
