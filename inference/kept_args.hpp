#pragma once
// The arguments of calls, made here and kept while a call leaves an open
// alternative, until its choice point goes. Arrays never move (they live in
// chunks), and the stack is cut back to the mark a choice point saved when
// it is popped, so a long run of answers from one generator keeps nothing
// per answer. Chunks stay for reuse.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "inference/term.hpp"

namespace inference {

class KeptArgs {
public:
    struct Mark {
        std::size_t chunk = 0;
        std::size_t used = 0;
    };

    // Room for n arguments, for the caller to write them in; they stay
    // until a reset() to a mark taken before.
    Term* allot(std::uint32_t n) {
        if (m_chunks.empty() || m_used + n > m_chunks[m_current].size)
            next_chunk(n);
        Term* out = m_chunks[m_current].terms.get() + m_used;
        m_used += n;
        return out;
    }
    Mark mark() const { return {m_current, m_used}; }
    // The arrays kept since the mark are free again; their contents stay
    // readable until the next allot().
    void reset(Mark mark) {
        m_current = mark.chunk;
        m_used = mark.used;
    }

private:
    struct Chunk {
        std::unique_ptr<Term[]> terms;
        std::size_t size = 0;
    };
    static constexpr std::size_t chunk_terms = 1024;

    [[gnu::noinline, gnu::cold]] void next_chunk(std::uint32_t n) {
        std::size_t next = m_chunks.empty() ? 0 : m_current + 1;
        std::size_t size = std::max<std::size_t>(chunk_terms, n);
        if (next == m_chunks.size())
            m_chunks.push_back({std::make_unique<Term[]>(size), size});
        else if (m_chunks[next].size < n)
            m_chunks[next] = {std::make_unique<Term[]>(size), size};  // unused past the current chunk
        m_current = next;
        m_used = 0;
    }

    std::vector<Chunk> m_chunks;
    std::size_t m_current = 0;
    std::size_t m_used = 0;
};

}  // namespace inference
