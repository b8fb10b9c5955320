/*
 * Gives indexed access to tokens, either from a finished list or from a scanner read on demand
 * into fixed-size chunks. A lookup past the tokens held fills chunks until the index is reached or
 * scanning stops. Releasing earlier indexes drops whole chunks, after which past_window asserts on
 * an index below the window.
 */
#include "frontend/token_stream.hpp"

#include <algorithm>

#include "base/error.hpp"

namespace frontend {

TokenStream::TokenStream(std::span<const Token> tokens)
    : m_list(tokens.data()), m_end(tokens.size()), m_scan_done(true) {}

TokenStream::TokenStream(Scanner& scanner) : m_scanner(&scanner) {}

const Token* TokenStream::past_window(std::size_t index) {
    vorkel_assert(index >= m_begin);
    while (index >= m_end) {
        if (m_scan_done || !fill_chunk())
            return nullptr;
    }
    return at(index);
}

// Scans into the chunk that holds m_end until that chunk is full or the text
// ends; false when no token was added.
bool TokenStream::fill_chunk() {
    if ((m_end & chunk_mask) == 0) {
        if (m_chunks.empty())
            m_first_chunk = m_end >> chunk_shift;
        m_chunks.push_back(m_spare ? std::move(m_spare) : std::make_unique_for_overwrite<Token[]>(chunk_size));
    }
    Token* chunk = m_chunks.back().get();
    std::size_t before = m_end;
    do {
        // The scanner writes straight into the slot; on end or fault m_end stays put, so that slot
        // does not count as a token.
        Scanner::Step step = m_scanner->next(chunk[m_end & chunk_mask]);
        if (step != Scanner::Step::token) {
            m_scan_done = true;
            m_scan_failed = step == Scanner::Step::fault;
            break;
        }
        ++m_end;
    } while ((m_end & chunk_mask) != 0);
    return m_end != before;
}

void TokenStream::release_before(std::size_t index) {
    if (m_list)
        return;
    std::size_t keep = index >> chunk_shift;
    std::size_t drop = 0;
    while (drop < m_chunks.size() && m_first_chunk + drop < keep)
        ++drop;
    if (drop == 0)
        return;
    // The last dropped chunk is kept for fill_chunk to overwrite, so pointers to released tokens
    // must not be used.
    m_spare = std::move(m_chunks[drop - 1]);
    m_chunks.erase(m_chunks.begin(), m_chunks.begin() + static_cast<std::ptrdiff_t>(drop));
    m_first_chunk += drop;
    m_begin = std::min(m_first_chunk << chunk_shift, m_end);
}

}  // namespace frontend
