#include "inference/term.hpp"

#include "base/error.hpp"

namespace inference {

const QuoteText* Heap::new_text(std::string_view text) {
    auto* q = static_cast<QuoteText*>(allocate(sizeof(QuoteText) + text.size()));
    q->size = text.size();
    if (!text.empty())
        std::memcpy(q + 1, text.data(), text.size());
    return q;
}

void Heap::next_block(std::size_t bytes) {
    std::size_t next = m_blocks.empty() ? 0 : m_current + 1;
    if (next < m_blocks.size() && m_blocks[next].size >= bytes) {
        m_current = next;
        m_used = 0;
        return;
    }
    // A block too small for this request: the blocks after it are dropped.
    while (m_blocks.size() > next) {
        m_reserved -= m_blocks.back().size;
        m_blocks.pop_back();
    }
    std::size_t size = std::size_t(1) << 20;
    if (!m_blocks.empty() && m_blocks.back().size * 2 <= (std::size_t(64) << 20))
        size = std::max(size, m_blocks.back().size * 2);
    if (size < bytes)
        size = bytes;
    if (m_reserved + size > m_limit)
        base::raise(base::error_stack_overflow);
    m_blocks.push_back({std::make_unique<std::byte[]>(size), size});
    m_reserved += size;
    m_current = m_blocks.size() - 1;
    m_used = 0;
}

void Heap::reset(Mark mark) {
    if (m_blocks.empty())
        return;
    m_current = mark.block;
    m_used = mark.used;
    // Keep one spare block after the current one; free the rest.
    while (m_blocks.size() > m_current + 2) {
        m_reserved -= m_blocks.back().size;
        m_blocks.pop_back();
    }
}

std::size_t Heap::bytes_in_use() const {
    std::size_t total = 0;
    for (std::size_t i = 0; i < m_current && i < m_blocks.size(); ++i)
        total += m_blocks[i].size;
    return total + m_used;
}

std::uint32_t NameTable::intern(std::string_view text) {
    auto it = m_ids.find(text);
    if (it != m_ids.end())
        return it->second;
    m_texts.emplace_back(text);
    auto id = static_cast<std::uint32_t>(m_texts.size() - 1);
    m_ids.emplace(m_texts.back(), id);
    return id;
}

std::string fresh_name(std::uint64_t number) {
    std::string name;
    do {
        name.push_back(static_cast<char>('0' + number % 10));
        number /= 10;
    } while (number != 0);
    return name;
}

}  // namespace inference
