/*
 * Runs small bodies under a trap and checks which error number comes out, or nullopt when the body
 * ends normally. A break request is a flag in UserBreak: run clears it on entry and marks it
 * guarded, and polling or waiting for a key inside the body then turns a request into an error.
 * catch_errors reports errors the same way but leaves the flag and the guard as they were. The
 * memory reserve is asked about through the class, not through one trap.
 */
#include <gtest/gtest.h>

#include <new>

#include "base/error.hpp"
#include "platform/headless_backend.hpp"
#include "platform/trap.hpp"

using namespace platform;

TEST(Trap, ReturnsTheErrorNumberRaisedInside) {
    UserBreak brk;
    Trap trap(brk);
    EXPECT_EQ(trap.run([] {}), std::nullopt);
    EXPECT_EQ(trap.run([] { base::raise(base::error_stack_overflow); }), base::error_stack_overflow);
    EXPECT_EQ(trap.run([] { base::raise(base::error_abandoned); }), base::error_abandoned);
    // A bad_alloc carries no number of its own, so the trap translates it to the out-of-memory
    // error.
    EXPECT_EQ(trap.run([] { throw std::bad_alloc(); }), base::error_out_of_memory);
}

TEST(Trap, ClearsTheBreakOnEntryAndGuardsTheBody) {
    UserBreak brk;
    int flushes = 0;
    Trap trap(brk, [&] { ++flushes; });
    // The request is made before run, so it is stale by the time the body starts and must not end
    // it. Nothing was interrupted, which is why the flush count stays 0.
    brk.request();
    bool seen_pending = true;
    bool guarded = false;
    EXPECT_EQ(trap.run([&] {
        seen_pending = brk.pending();
        guarded = brk.guarded();
    }), std::nullopt);
    EXPECT_FALSE(seen_pending);
    EXPECT_TRUE(guarded);
    EXPECT_FALSE(brk.guarded());
    EXPECT_EQ(flushes, 0);
}

TEST(Trap, PolledBreakEndsTheBodyAndFlushesInput) {
    UserBreak brk;
    int flushes = 0;
    Trap trap(brk, [&] { ++flushes; });
    int steps = 0;
    auto result = trap.run([&] {
        for (;;) {
            // The request on step 100 is seen by the poll in that same step, so the count stops at
            // exactly 100. The loop has no other way out.
            if (++steps == 100)
                brk.request();
            poll_user_break(brk);
        }
    });
    EXPECT_EQ(result, base::error_user_break);
    EXPECT_EQ(steps, 100);
    EXPECT_FALSE(brk.pending());
    EXPECT_EQ(flushes, 1);
}

TEST(Trap, BreakWhileWaitingForAKey) {
    UserBreak brk;
    HeadlessBackend backend;
    ASSERT_TRUE(backend.push_script("BREAK a BREAK b"));
    // Unguarded: the break is dropped and the key comes.
    EXPECT_EQ(backend.read_key(brk), char_key('a'));
    // Guarded: the break ends the operation.
    Trap trap(brk);
    EXPECT_EQ(trap.run([&] { backend.read_key(brk); }), base::error_user_break);
    EXPECT_EQ(backend.read_key(brk), char_key('b'));
    // The script is used up by now, and reading past its end raises an error instead of waiting
    // for ever.
    EXPECT_EQ(trap.run([&] { backend.read_key(brk); }), base::error_end_of_input);
}

TEST(Trap, CatchErrorsLeavesTheBreakAlone) {
    UserBreak brk;
    HeadlessBackend backend;
    ASSERT_TRUE(backend.push_script("BREAK a"));
    std::optional<Key> key;
    EXPECT_EQ(Trap::catch_errors([&] { key = backend.read_key(brk); }), std::nullopt);
    EXPECT_EQ(key, char_key('a'));
    EXPECT_EQ(Trap::catch_errors([] { base::raise(base::error_file_read); }), base::error_file_read);
    EXPECT_EQ(Trap::catch_errors([] { throw std::bad_alloc(); }), base::error_out_of_memory);
    // With run this request would be cleared on entry; here it must still be pending afterwards
    // for an outer guarded body to see.
    brk.request();
    EXPECT_EQ(Trap::catch_errors([] {}), std::nullopt);
    EXPECT_TRUE(brk.pending());
}

// The reserve is held while a guarded body runs, given back when memory runs
// out (so the error can be reported) and taken again by the next run.
TEST(Trap, ExhaustedMemoryGivesTheReserveBack) {
    UserBreak brk;
    Trap trap(brk);
    bool held_inside = false;
    EXPECT_EQ(trap.run([&] { held_inside = Trap::held_reserve(); }), std::nullopt);
    EXPECT_TRUE(held_inside);
    EXPECT_EQ(trap.run([] { throw std::bad_alloc(); }), base::error_out_of_memory);
    EXPECT_FALSE(Trap::held_reserve());
    EXPECT_EQ(trap.run([&] { held_inside = Trap::held_reserve(); }), std::nullopt);
    EXPECT_TRUE(held_inside);
    // The reserve is given back for the error number too, not just for a thrown bad_alloc, and by
    // catch_errors as well as run.
    EXPECT_EQ(Trap::catch_errors([] { base::raise(base::error_out_of_memory); }), base::error_out_of_memory);
    EXPECT_FALSE(Trap::held_reserve());
    EXPECT_EQ(trap.run([] { base::raise(base::error_stack_overflow); }), base::error_stack_overflow);
    EXPECT_TRUE(Trap::held_reserve());  // other errors keep it
}
