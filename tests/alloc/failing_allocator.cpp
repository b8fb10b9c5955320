/*
 * Keeps one running total of the bytes held through the replaced operators: the news go through
 * allocate() and the deletes through release(). The total is kept up while disarmed too, because
 * arm() measures its limit from it and blocks taken earlier may be freed later. A refusal is a
 * null pointer from the nothrow forms and std::bad_alloc from the others.
 */
#include "tests/alloc/failing_allocator.hpp"

#include <malloc.h>

#include <cstddef>
#include <cstdlib>
#include <new>

namespace alloc_test {

namespace {

bool g_armed = false;
std::uint64_t g_count = 0;
std::uint64_t g_fail_at = 0;
bool g_limit_set = false;
std::int64_t g_in_use = 0;  // of every allocation, armed or not
std::int64_t g_limit = 0;
std::int64_t g_hard_limit = 0;

void* allocate(std::size_t size, std::size_t alignment, bool nothrow) {
    if (g_armed) {
        ++g_count;
        // The count was raised just before, so it is at least 1 here and an n of 0 never matches.
        if (g_count == g_fail_at) {
            g_limit_set = true;
            // Taken before this request is added: with 1000 bytes in use, a 24-byte n-th request
            // would make 1024 and is refused, but passes once 100 bytes have been freed.
            g_limit = g_in_use;
        }
        std::int64_t after = g_in_use + static_cast<std::int64_t>(size);
        if ((g_limit_set && after > g_limit) || after > g_hard_limit) {
            if (nothrow)
                return nullptr;
            throw std::bad_alloc();
        }
    }
    // malloc(0) may return null, which would pass for a failure.
    if (size == 0)
        size = 1;
    // aligned_alloc gets a multiple of the alignment: 40 bytes at alignment 32 become 64.
    void* p = alignment > alignof(std::max_align_t) ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                                                     : std::malloc(size);
    if (!p) {
        if (nothrow)
            return nullptr;
        throw std::bad_alloc();
    }
    // The usable size can exceed the request; release() subtracts the same measure, so a freed
    // block cancels out exactly.
    g_in_use += static_cast<std::int64_t>(malloc_usable_size(p));
    return p;
}

void release(void* p) {
    if (!p)
        return;
    g_in_use -= static_cast<std::int64_t>(malloc_usable_size(p));
    std::free(p);
}

}  // namespace

void arm(std::uint64_t n, std::int64_t headroom) {
    g_count = 0;
    // Compared by subtraction because the sum could overflow: the default headroom with 1000 bytes
    // in use gives INT64_MAX.
    g_hard_limit = headroom > INT64_MAX - g_in_use ? INT64_MAX : g_in_use + headroom;
    g_fail_at = n;
    g_limit_set = false;
    g_armed = true;
}

// Leaves the count readable until the next arm(), but limit_reached() is false from here on.
void disarm() {
    g_armed = false;
    g_limit_set = false;
}

std::uint64_t allocations() { return g_count; }
bool limit_reached() { return g_limit_set; }

}  // namespace alloc_test

using alloc_test::allocate;
using alloc_test::release;

void* operator new(std::size_t size) { return allocate(size, 0, false); }
void* operator new[](std::size_t size) { return allocate(size, 0, false); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size, 0, true); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size, 0, true); }
void* operator new(std::size_t size, std::align_val_t a) { return allocate(size, std::size_t(a), false); }
void* operator new[](std::size_t size, std::align_val_t a) { return allocate(size, std::size_t(a), false); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return allocate(size, std::size_t(a), true);
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return allocate(size, std::size_t(a), true);
}
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }
