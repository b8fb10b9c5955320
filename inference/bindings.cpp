#include "inference/bindings.hpp"

#include <sys/mman.h>

#include <new>

namespace inference {

static_assert(sizeof(Term) * SlotTable::page_slots == 4096);

SlotTable::SlotTable(std::size_t capacity) : m_capacity(capacity) {
    void* p = mmap(nullptr, capacity * sizeof(Term), PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    m_data = static_cast<Term*>(p);
}

SlotTable::~SlotTable() { munmap(m_data, m_capacity * sizeof(Term)); }

// The pages read as zero afterwards, which is Tag::unbound.
void SlotTable::release_pages(std::size_t first, std::size_t last) {
    if (first >= last)
        return;
    madvise(reinterpret_cast<char*>(m_data) + first * 4096, (last - first) * 4096, MADV_DONTNEED);
}

}  // namespace inference
