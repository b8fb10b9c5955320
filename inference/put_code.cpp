// Compiling a claim's argument templates into put code. The code runs in
// Engine::put_args (claims.cpp).

#include "inference/put_code.hpp"

#include <algorithm>

#include "inference/compiled_rules.hpp"

namespace inference {

// Makes one pass over the templates, giving each a move and noting in `builds` those a move alone
// can't finish. Both vectors are appended to, while `nbuilds` counts only this call's entries.
PutCode compile_put(const Term* args, std::uint32_t nargs, std::vector<PutArg>& moves,
                    std::vector<std::uint32_t>& builds) {
    PutCode code;
    for (std::uint32_t k = 0; k < nargs; ++k) {
        const Term& t = args[k];
        PutArg a;
        a.term = t;
        if (t.tag == Tag::slot) {
            // Slot 3 becomes variable 3; with base 100 the full mask lets the base through, giving
            // 103.
            a.term = Term::make_var(t.u, t.logo);
            a.base_mask = ~std::uint64_t(0);
        } else if (t.compound() && !t.no_vars()) {
            // Counted from `args`, not from the start of `moves`: a slot, a number and a list
            // holding a slot record 2.
            builds.push_back(k);
            ++code.nbuilds;
        }
        moves.push_back(a);
    }
    return code;
}

// The code goes to the compiler's heap, beside the claim's templates.
PutCode Compiler::compile_put_code(const Term* args, std::uint32_t nargs) {
    // These vectors die on return, so their contents are copied to the heap; an empty one leaves
    // its pointer null.
    std::vector<PutArg> moves;
    std::vector<std::uint32_t> builds;
    PutCode c = compile_put(args, nargs, moves, builds);
    if (!moves.empty()) {
        auto* out = static_cast<PutArg*>(m_heap.allocate(sizeof(PutArg) * moves.size()));
        for (std::size_t i = 0; i < moves.size(); ++i)
            new (&out[i]) PutArg(moves[i]);
        c.args = out;
    }
    if (!builds.empty()) {
        auto* out = static_cast<std::uint32_t*>(m_heap.allocate(sizeof(std::uint32_t) * builds.size()));
        std::copy(builds.begin(), builds.end(), out);
        c.builds = out;
    }
    return c;
}

}  // namespace inference
