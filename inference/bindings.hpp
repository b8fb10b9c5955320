#pragma once
// The binding table: one slot per variable number, the value of a bound
// variable or Tag::unbound. The whole range is reserved as address space at
// the start and filled by the system page by page as the counter grows, so a
// slot never moves. Slots of variables that nothing can reach any more are
// given back a page at a time (release); they read as unbound afterwards.

#include <cstddef>
#include <cstdint>

#include "inference/term.hpp"

namespace inference {

class SlotTable {
public:
    explicit SlotTable(std::size_t capacity);
    ~SlotTable();
    SlotTable(const SlotTable&) = delete;
    SlotTable& operator=(const SlotTable&) = delete;

    Term& operator[](std::uint64_t number) { return m_data[number]; }
    const Term& operator[](std::uint64_t number) const { return m_data[number]; }
    std::size_t capacity() const { return m_capacity; }

    // Slots per page of memory: the unit in which slots are given back.
    static constexpr std::size_t page_slots = 256;
    // Gives back the memory of the pages [first, last) (page numbers).
    void release_pages(std::size_t first, std::size_t last);

private:
    Term* m_data = nullptr;
    std::size_t m_capacity = 0;
};

}  // namespace inference
