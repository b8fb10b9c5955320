#include "inference/bindings.hpp"

#include <sys/mman.h>

#include <new>

namespace inference {

static_assert(sizeof(Term) * SlotTable::page_slots == 4096);

// Reserves the address space for `capacity` slots, or for as many as the
// system grants (down to a million) when it refuses that much.
SlotTable::SlotTable(std::size_t capacity) {
    for (std::size_t size = capacity;; size /= 2) {
        void* p = mmap(nullptr, size * sizeof(Term), PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p != MAP_FAILED) {
            // Large pages where the system offers them: far fewer faults as
            // the counter moves into fresh slots.
            madvise(p, size * sizeof(Term), MADV_HUGEPAGE);
            m_data = static_cast<Term*>(p);
            m_capacity = size;
            return;
        }
        if (size <= (std::size_t(1) << 20))
            throw std::bad_alloc();
    }
}

SlotTable::~SlotTable() { munmap(m_data, m_capacity * sizeof(Term)); }

// The pages read as zero afterwards, which is Tag::unbound.
void SlotTable::release_pages(std::size_t first, std::size_t last) {
    if (first >= last)
        return;
    madvise(reinterpret_cast<char*>(m_data) + first * 4096, (last - first) * 4096, MADV_DONTNEED);
}

}  // namespace inference
