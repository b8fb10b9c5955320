// The heap's spare blocks after a reset: those a loop of building and
// backtracking grows into again stay written, those it stopped reaching and
// those of a one-off deep build beyond a bound are offered back.

#include <gtest/gtest.h>

#include <cstddef>

#include "inference/term.hpp"

namespace {

using inference::Heap;
constexpr std::size_t mb = std::size_t(1) << 20;

// Allocates (without writing) until the heap has entered block `block`.
void grow_to(Heap& heap, std::size_t block) {
    while (heap.mark().block < block)
        heap.allocate(64 * 1024);
}

// Blocks of 1, 2, 4, 8, ... MB: entering block 2 from a reset to block 0
// leaves the next block (2 MB) and block 2 (4 MB) after the current one.
TEST(HeapSpares, ALoopOfBuildAndBacktrackKeepsTheBlocksItGrowsInto) {
    Heap heap;
    heap.allocate(16);
    Heap::Mark start = heap.mark();
    for (int round = 0; round < 20; ++round) {
        grow_to(heap, 2);
        heap.reset(start);
        ASSERT_EQ(heap.bytes_held(), 1 * mb);
        EXPECT_EQ(heap.bytes_kept_spare(), 6 * mb) << "round " << round;
    }
}

TEST(HeapSpares, BlocksNoLongerReachedAreOfferedBackAfterAFewResets) {
    Heap heap;
    heap.allocate(16);
    Heap::Mark start = heap.mark();
    grow_to(heap, 3);  // 1 + 2 + 4 + 8 MB
    heap.reset(start);
    EXPECT_EQ(heap.bytes_kept_spare(), 14 * mb);
    // Then the loop reaches block 1 only: block 2 and 3 stay for a while,
    // then only the next block is kept written.
    grow_to(heap, 1);
    heap.reset(start);
    EXPECT_EQ(heap.bytes_kept_spare(), 14 * mb);
    for (int round = 0; round < 10; ++round) {
        grow_to(heap, 1);
        heap.reset(start);
    }
    EXPECT_EQ(heap.bytes_kept_spare(), 2 * mb);
    // Reaching block 3 again writes it again.
    grow_to(heap, 3);
    heap.reset(start);
    EXPECT_EQ(heap.bytes_kept_spare(), 14 * mb);
}

TEST(HeapSpares, AOneOffDeepBuildKeepsABoundedPartOfWhatItReached) {
    Heap heap;
    heap.allocate(16);
    Heap::Mark start = heap.mark();
    grow_to(heap, 6);  // 1 + 2 + ... + 64 MB
    EXPECT_EQ(heap.bytes_held(), 127 * mb);
    heap.reset(start);
    // The next block and 4 + 8 + 16 MB after it; 32 and 64 MB go back.
    EXPECT_EQ(heap.bytes_kept_spare(), 30 * mb);
}

// Resets within one block move the top and touch no spare.
TEST(HeapSpares, AResetWithinTheCurrentBlockKeepsTheSpares) {
    Heap heap;
    heap.allocate(16);
    Heap::Mark start = heap.mark();
    grow_to(heap, 2);
    heap.reset(start);
    Heap::Mark inner = heap.mark();
    heap.allocate(4096);
    heap.reset(inner);
    EXPECT_EQ(heap.mark(), inner);
    EXPECT_EQ(heap.bytes_kept_spare(), 6 * mb);
    EXPECT_EQ(heap.bytes_in_use(), inner.used);
}

}  // namespace
