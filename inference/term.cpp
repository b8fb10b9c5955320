#include "inference/term.hpp"

#include <sys/mman.h>

#include <algorithm>
#include <type_traits>

#include "base/error.hpp"

namespace inference {

const QuoteText* Heap::new_text(std::string_view text) {
    auto* q = static_cast<QuoteText*>(allocate(sizeof(QuoteText) + text.size()));
    q->size = text.size();
    if (!text.empty())
        std::memcpy(q + 1, text.data(), text.size());
    return q;
}

Heap::~Heap() {
    for (Block& b : m_blocks)
        munmap(b.data, b.size);
}

// The next block after the current one: the spare that follows when it is
// large enough, else a new one put in its place (the spares stay after it).
void Heap::next_block(std::size_t bytes) {
    std::size_t next = m_blocks.empty() ? 0 : m_current + 1;
    if (m_cue)
        *m_cue = 0;
    if (next < m_blocks.size() && m_blocks[next].size >= bytes) {
        if (m_held + m_blocks[next].size > m_limit)
            base::raise(m_limit_error);
        m_current = next;
        m_used = 0;
        m_blocks[next].dirty = true;
        m_held += m_blocks[next].size;
        m_reach = std::max(m_reach, m_current);
        return;
    }
    std::size_t size = std::size_t(1) << 20;
    if (next > 0 && m_blocks[next - 1].size * 2 <= (std::size_t(64) << 20))
        size = std::max(size, m_blocks[next - 1].size * 2);
    if (size < bytes)
        size = (bytes + 4095) & ~std::size_t(4095);
    if (m_held + size > m_limit)
        base::raise(m_limit_error);
    // Fresh pages from the system read as zero; nothing is filled here.
    void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        base::raise(base::error_out_of_memory);
    m_blocks.insert(m_blocks.begin() + static_cast<std::ptrdiff_t>(next), Block{static_cast<std::byte*>(p), size, true});
    m_current = next;
    m_used = 0;
    m_held += size;
    m_reach = std::max(m_reach, m_current);
}

void Heap::reset(Mark mark) {
    if (m_blocks.empty())
        return;
    if (mark.block == m_current) {
        m_used = mark.used;  // no block left: the spares stay as they are
        return;
    }
    for (std::size_t i = mark.block + 1; i <= m_current && i < m_blocks.size(); ++i)
        m_held -= m_blocks[i].size;
    m_current = mark.block;
    m_used = mark.used;
    m_reaches[m_reach_at] = m_reach;
    m_reach_at = (m_reach_at + 1) % reach_window;
    m_reach = m_current;
    release_spares();
}

// The spares a loop of building and backtracking grows into again stay as
// they are: the next block, and those the heap reached before one of the last
// few resets, up to spare_cap bytes after the next block. The ones after
// them are offered back to the system: it takes their pages when it runs
// short, and they read as they were (or as zero) when this heap writes them
// again.
void Heap::release_spares() {
    std::size_t keep = m_current + 1;
    for (std::size_t reach : m_reaches)
        keep = std::max(keep, reach);
    std::size_t kept = 0;
    for (std::size_t i = m_current + 2; i < m_blocks.size(); ++i) {
        Block& b = m_blocks[i];
        if (!b.dirty)
            break;  // the ones after it were offered back already
        kept += b.size;
        if (i <= keep && kept <= spare_cap)
            continue;
        madvise(b.data, b.size, MADV_FREE);
        b.dirty = false;
    }
}

std::size_t Heap::bytes_kept_spare() const {
    std::size_t total = 0;
    for (std::size_t i = m_current + 1; i < m_blocks.size() && m_blocks[i].dirty; ++i)
        total += m_blocks[i].size;
    return total;
}

std::vector<Heap::Span> Heap::spans_from(Mark from) const {
    std::vector<Span> spans;
    if (m_blocks.empty())
        return spans;
    for (std::size_t i = from.block; i <= m_current; ++i) {
        const Block& b = m_blocks[i];
        spans.push_back({b.data, i == from.block ? from.used : 0, i == m_current ? m_used : b.size, b.size});
    }
    return spans;
}

std::size_t Heap::bytes_in_use() const {
    std::size_t total = 0;
    for (std::size_t i = 0; i < m_current && i < m_blocks.size(); ++i)
        total += m_blocks[i].size;
    return total + m_used;
}

const Num* BigStore::add(Num value) {
    static_assert(std::is_standard_layout_v<Entry>);
    m_bytes += value.limb_bytes();
    if (!m_free.empty()) {
        Entry& e = m_items[m_free.back()];
        m_free.pop_back();
        e.num = std::move(value);
        e.epoch = 0;
        return &e.num;
    }
    m_items.push_back(Entry{std::move(value)});
    ++m_count;
    return &m_items.back().num;
}

void BigStore::reset(std::size_t mark) {
    while (m_count > mark) {
        m_bytes -= m_items.back().num.limb_bytes();
        m_spares.keep(std::move(m_items.back().num));
        m_items.pop_back();
        --m_count;
    }
    while (!m_free.empty() && m_free.back() >= mark)
        m_free.pop_back();
}

std::size_t BigStore::sweep(std::uint32_t epoch) {
    m_free.clear();
    std::size_t i = 0;
    for (auto it = m_items.begin(); it != m_items.end(); ++it, ++i) {
        Entry& e = *it;
        if (e.epoch == epoch)
            continue;
        if (!e.num.fits_small()) {  // else freed already
            m_bytes -= e.num.limb_bytes();
            m_spares.keep(std::move(e.num));
        }
        m_free.push_back(i);
    }
    m_sweep_at = std::max(2 * m_bytes, m_bytes + sweep_step);
    return m_bytes;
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
