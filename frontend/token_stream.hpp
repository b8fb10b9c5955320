#pragma once
// The parser's view of its tokens: by index from the start of the text,
// either over a list scanned beforehand or pulled from a scanner as the
// parser reaches them. Pulled tokens are held in chunks; the parser drops
// the chunks before a point it will never go back to, so a long text is
// parsed while only the tokens near the cursor are held.

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "frontend/scanner.hpp"
#include "frontend/token.hpp"

namespace frontend {

class TokenStream {
public:
    // Over a list that outlives the stream; release_before() keeps it whole.
    explicit TokenStream(std::span<const Token> tokens);
    // Pulled from `scanner`, which must outlive the stream. A scan fault ends
    // the tokens where it stands (the scanner has recorded its message).
    explicit TokenStream(Scanner& scanner);
    TokenStream(const TokenStream&) = delete;
    TokenStream& operator=(const TokenStream&) = delete;

    // The token at `index`, nullptr past the last one. The token stays where
    // it is until it is released, so pointers to it stay valid while the
    // stream grows. Indexes before the last release_before() are gone.
    const Token* at(std::size_t index) {
        if (index - m_begin < m_end - m_begin)
            return m_list ? m_list + index : &m_chunks[(index >> chunk_shift) - m_first_chunk][index & chunk_mask];
        return past_window(index);
    }

    // Drops the pulled tokens before `index` (whole chunks at a time).
    void release_before(std::size_t index);

    // Tokens held at the moment, for tests.
    std::size_t held() const { return m_end - m_begin; }
    bool scan_failed() const { return m_scan_failed; }

private:
    static constexpr std::size_t chunk_shift = 10;
    static constexpr std::size_t chunk_size = std::size_t{1} << chunk_shift;
    static constexpr std::size_t chunk_mask = chunk_size - 1;

    const Token* past_window(std::size_t index);
    bool fill_chunk();

    const Token* m_list = nullptr;  // the whole list, when there is one
    Scanner* m_scanner = nullptr;
    std::vector<std::unique_ptr<Token[]>> m_chunks;  // chunk k holds indexes from (m_first_chunk + k) * chunk_size
    std::unique_ptr<Token[]> m_spare;                // a released chunk kept for the next fill
    std::size_t m_first_chunk = 0;
    std::size_t m_begin = 0;  // first index held
    std::size_t m_end = 0;    // one past the last index held
    bool m_scan_done = false;
    bool m_scan_failed = false;
};

}  // namespace frontend
