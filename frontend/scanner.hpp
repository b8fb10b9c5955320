#pragma once
// The scanner: a text (description, question, data file, or the answer line of
// a `get`) to tokens with the offset where each starts, all at once into a
// list or one at a time on demand.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "frontend/arena.hpp"
#include "frontend/console.hpp"
#include "frontend/edit_messages.hpp"
#include "frontend/token.hpp"

namespace frontend {

// Scans the whole text from offset 0. On success fills `tokens` and returns
// true. Token texts point into `text` where it holds them as they are, and
// into `arena` where folding or escapes changed them; both must outlive the
// tokens. On failure records "Unacceptable input." or
// "Not a <keyword>." with its offset through messages.set() and returns false.
// Polls `user_break` now and then on long texts and raises
// base::Error{error_user_break} when it is set.
bool scan_text(std::string_view text, TokenList& tokens, Arena& arena, EditMessages& messages,
               const std::atomic<bool>* user_break = nullptr);

// Scans the whole text as scan_text does and keeps nothing: the same result,
// the same message on failure, the same polling, but no token and no arena.
// With `idle` given, its Console::idle runs every so often on a long text
// (what it raises goes through).
bool scan_check(std::string_view text, EditMessages& messages, const std::atomic<bool>* user_break = nullptr,
                Console* idle = nullptr);

// The offset just past the token that starts at `at` in `text`; `at` itself
// when no token starts there. Tokens do not depend on what precedes them, so
// this reads one token only.
std::size_t token_end(std::string_view text, std::size_t at);

// Reads the tokens of a text one at a time from offset 0, with the texts,
// messages and polling of scan_text. Without an arena the token texts that
// folding or escapes would change are left as written (enough to check a
// text, not to parse it). The text (and the arena) must outlive the scanner
// and the tokens it gives.
class Scanner {
public:
    Scanner(std::string_view text, Arena* arena, EditMessages& messages, const std::atomic<bool>* user_break);

    enum class Step : std::uint8_t { token, end, fault };
    // The next token into `token`; `end` when only layout is left; `fault`
    // when the text goes on with something that is no token (recorded
    // through messages.set(); the scanner stays at the fault).
    Step next(Token& token);
    // Where the scanner stands: just past the token read last, or at the
    // fault.
    std::size_t offset() const { return m_pos; }

private:
    char at(std::size_t i) const { return i < m_text.size() ? m_text[i] : '\0'; }
    bool at_end(std::size_t i) const { return i >= m_text.size(); }
    std::size_t ident_run_end(std::size_t from) const;
    void poll_user_break();
    bool fail(std::string_view message);

    void skip_layout();
    std::size_t comment_end(std::size_t open) const;
    bool read_token();
    bool read_keyword();
    void read_identifier(TokenKind kind, std::size_t keep, std::size_t end);
    void read_number();
    bool read_string();
    bool read_character();
    bool read_scancode();
    std::optional<std::uint8_t> read_code(std::size_t& i) const;
    void push(TokenKind kind, std::size_t length, std::string_view text = {}, std::uint8_t code = 0,
              Keyword keyword = Keyword::add_, Punct punct = Punct::period_);

    std::string_view m_text;
    Arena* m_arena;
    EditMessages& m_messages;
    const std::atomic<bool>* m_user_break;
    Token* m_token = nullptr;  // where push() writes
    std::size_t m_pos = 0;
    std::size_t m_next_poll;
};

}  // namespace frontend
