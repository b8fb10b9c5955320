#pragma once
// An open data file of a topic whose claims live in a file: the text, its
// tokens and how far the claims have been read. It lives in the choice point
// of the claim being proved and is read on as the engine backtracks into it.

#include <memory>
#include <string>

#include "frontend/arena.hpp"
#include "frontend/token.hpp"
#include "inference/compiled_rules.hpp"

namespace inference {

struct ExternalReader {
    const CTopic* topic = nullptr;
    std::string file_name;
    std::string text;
    frontend::Arena arena;  // the tokens' texts
    frontend::TokenList tokens;
    std::size_t position = 0;
    std::unique_ptr<frontend::Arena> claim_arena;  // the claim read last
    VarNames vars;
    frontend::Rule rule;
    CRule compiled;
};

}  // namespace inference
