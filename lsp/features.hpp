#pragma once
// The answers to the editor's questions about a checked document: hover,
// definition, the outline and completion. Offsets are those of the compiled
// text; the replies carry editor positions in the agreed encoding.

#include <cstddef>

#include "lsp/checker.hpp"
#include "lsp/protocol.hpp"

namespace lsp {

// A range of `compiled`'s text as the protocol writes it.
Json range_json(const Compiled& compiled, std::size_t begin, std::size_t end, Encoding encoding);

// Hover: the logo of an argument's place, the topic of a claim, the `$map`
// statement of a logo name. Null when nothing stands there.
Json hover(const Compiled& doc, std::size_t offset, Encoding encoding);

// Definition: a claim's `$topic` statement and its paragraph, a logo name's
// `$map` statement, in the description the document was checked with.
Json definition(const Compiled& doc, std::size_t offset, Encoding encoding);

// The outline: maps, topics, paragraphs with their rules.
Json document_symbols(const Compiled& doc, Encoding encoding);

// Keywords after `$`, topics after `@`, logo names after `!`, and otherwise
// the names of the index of the place where the cursor stands.
Json completion(const Compiled& doc, std::size_t offset, Encoding encoding);

}  // namespace lsp
