#pragma once
// A memory limit that falls at a chosen allocation: this test binary replaces
// the global operator new, counts the allocations from arm(n) on and, from
// the n-th on, refuses every allocation that would take the bytes in use
// above what they were when the n-th was asked for. Freed memory makes room
// again, as it does under a real limit. Single-threaded, like the program.

#include <cstdint>

namespace alloc_test {

// n = 0: no allocation is the n-th. `headroom`: a limit besides, that many
// bytes above what is in use now, for programs that would run for ever.
void arm(std::uint64_t n, std::int64_t headroom = INT64_MAX);
void disarm();
// Allocations asked for since arm(), and whether the limit has fallen.
std::uint64_t allocations();
bool limit_reached();

}  // namespace alloc_test
