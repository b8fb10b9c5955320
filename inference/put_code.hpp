#pragma once
// A claim's arguments compiled into the moves that make them in the engine's
// argument registers, one per argument in order: a slot (met first, a new
// variable of the application, or met again) becomes its variable, a value
// without slots is copied, and a compound with slots is built. The first two
// are one move, the template plus the application's base where `base_mask`
// is all ones; the builds follow (no move binds anything).

#include <cstdint>
#include <vector>

#include "inference/term.hpp"

namespace inference {

struct PutArg {
    Term term;  // a slot: its variable for base 0; a value: itself; a build: the template
    std::uint64_t base_mask = 0;
};

struct PutCode {
    const PutArg* args = nullptr;           // one per argument
    const std::uint32_t* builds = nullptr;  // the arguments to build
    std::uint32_t nbuilds = 0;
};

// The moves for the argument templates `args[0..nargs)`, appended to `moves`
// and `builds` (the code's pointers are left for the caller to set where
// they are kept).
PutCode compile_put(const Term* args, std::uint32_t nargs, std::vector<PutArg>& moves,
                    std::vector<std::uint32_t>& builds);

}  // namespace inference
