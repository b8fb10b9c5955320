#pragma once
// The scanner: a text (description, question, data file, or the answer line of
// a `get`) to a list of tokens with the offset where each starts.

#include <atomic>
#include <string_view>

#include "frontend/arena.hpp"
#include "frontend/edit_messages.hpp"
#include "frontend/token.hpp"

namespace frontend {

// Scans the whole text from offset 0. On success fills `tokens` and returns
// true. Token texts point into `text` where it holds them as they are, and
// into `arena` where folding or escapes changed them; both must outlive the
// tokens. On failure records "Unacceptable input." or
// "Not a <keyword>." with its offset through messages.set() and returns false.
// Polls `user_break` now and then on long texts and raises
// platform::Error{error_user_break} when it is set.
bool scan_text(std::string_view text, TokenList& tokens, Arena& arena, EditMessages& messages,
               const std::atomic<bool>* user_break = nullptr);

}  // namespace frontend
