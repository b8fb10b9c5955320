// Compiling rule heads into head code, and what the calls of a topic may
// take for granted about its heads. The code runs in Engine::unify_rule_head
// (head_run.hpp).

#include "inference/head_code.hpp"

#include <algorithm>

#include "inference/compiled_rules.hpp"
#include "inference/engine.hpp"

namespace inference {

namespace {

constexpr int top_offset = int(HeadOp::first) - int(HeadOp::arg_first);
static_assert(top_offset == 7 && int(HeadOp::cell) - int(HeadOp::arg_cell) == top_offset);

FlatKind flat_kind(const Term& a) {
    if (a.tag == Tag::slot)
        return a.code ? flat_first : flat_value;
    return flat_constant;
}

// Whether a compound with slots is flat: no argument is itself a compound
// with slots.
bool is_flat(const Term& t, std::uint32_t& kinds) {
    const std::uint32_t n = t.arity();
    if (n > max_flat_arity)
        return false;
    kinds = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        const Term& a = t.args()[i];
        if (a.compound() && !a.no_vars())
            return false;
        kinds |= std::uint32_t(flat_kind(a)) << (2 * i);
    }
    return true;
}

HeadInstr cell(const Term& t, std::uint32_t index, bool top) {
    HeadInstr in;
    in.index = index;
    in.term = t;
    if (t.tag == Tag::slot)
        in.op = t.code ? HeadOp::first : HeadOp::value;
    else if (t.compound() && !t.no_vars())
        in.op = !is_flat(t, in.kinds) ? HeadOp::compound : t.tag == Tag::cons ? HeadOp::cell : HeadOp::flat;
    else if (t.tag == Tag::atom || t.tag == Tag::nil)
        in.op = HeadOp::atom;
    else
        in.op = HeadOp::constant;
    if (top)
        in.op = static_cast<HeadOp>(static_cast<int>(in.op) - top_offset);
    return in;
}

}  // namespace

// The template is walked with a stack of the compounds being read, so a deep
// head term takes no C++ recursion.
HeadShape compile_head(const Term* head, std::uint32_t nargs, std::vector<HeadInstr>& out) {
    std::size_t start = out.size();
    struct Open {
        ArgSpan compound;
        std::uint32_t next;
    };
    std::vector<Open> open;
    std::uint32_t depth = 0;
    for (std::uint32_t k = 0; k < nargs; ++k) {
        out.push_back(cell(head[k], k, true));
        if (out.back().op != HeadOp::arg_compound)
            continue;
        open.push_back({arg_span(head[k]), 0});
        while (!open.empty()) {
            depth = std::max(depth, static_cast<std::uint32_t>(open.size()));
            Open& o = open.back();
            if (o.next == o.compound.arity) {
                open.pop_back();
                HeadInstr end;
                end.op = HeadOp::end;
                out.push_back(end);
                continue;
            }
            const Term& a = o.compound.args[o.next];
            out.push_back(cell(a, o.next, false));
            ++o.next;
            if (out.back().op == HeadOp::compound)
                open.push_back({arg_span(a), 0});
        }
    }
    HeadShape shape;
    shape.depth = depth;
    for_each_first_slot(out.data() + start, out.data() + out.size(), [&](std::uint64_t) { ++shape.slots; });
    shape.distinct = std::all_of(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), [&](const HeadInstr& in) {
        return in.op == HeadOp::arg_first && in.term.u == in.index;
    });
    return shape;
}

// The code goes to the compiler's heap, beside the head's templates.
HeadCode Compiler::compile_head_code(const Term* head, std::uint32_t nargs) {
    std::vector<HeadInstr> code;
    HeadCode c;
    c.shape = compile_head(head, nargs, code);
    c.count = static_cast<std::uint32_t>(code.size());
    HeadInstr done;
    done.op = HeadOp::done;
    code.push_back(done);
    auto* out = static_cast<HeadInstr*>(m_heap.allocate(sizeof(HeadInstr) * code.size()));
    for (std::size_t i = 0; i < code.size(); ++i)
        new (&out[i]) HeadInstr(code[i]);
    c.code = out;
    return c;
}

// The top-level logo checks of head unification hold for every rule a call
// can apply when its arguments' logos, those of the call's templates, are
// compatible with the heads'. Rules of another length are never unified. The
// claims of data files are not known before the call.
void set_head_facts(CGoal& g, const LogoTable& logos) {
    const CTopic& topic = *g.topic;
    g.head_logos = topic.entry->paragraph.kind == frontend::ParagraphKind::content;
    for (const CRule& rule : topic.rules) {
        if (rule.nargs != g.nargs)
            continue;
        for (std::uint32_t k = 0; k < g.nargs && g.head_logos; ++k)
            g.head_logos = logos.compatible(g.args[k].logo, rule.head[k].logo);
    }
    g.plain_heads = g.head_logos && g.nargs > 0 &&
                    std::all_of(topic.rules.begin(), topic.rules.end(),
                                [&](const CRule& r) { return r.nargs != g.nargs || r.code.shape.distinct; });
}

// A logo that differs at cell `child` of instruction `in`: the call's object
// and the head's are reported, the head's with the bindings made so far. The
// slots the head has not reached yet are cleared first, so that they read
// as the new variables they are.
void Engine::head_logos_differ(const HeadInstr* in, std::uint32_t child, Term call, Term pattern,
                               std::uint64_t base, bool fresh) {
    if (fresh) {
        const HeadInstr* stop = in;
        while (stop->op != HeadOp::done)
            ++stop;
        std::uint32_t first = 0;
        for (std::uint32_t k = 0; k < child; ++k)
            first += ((in->kinds >> (2 * k)) & 3) == flat_first ? 1 : 0;
        std::uint32_t seen = 0;
        for_each_first_slot(in, stop, [&](std::uint64_t slot) {
            if (seen++ >= first)
                m_slots[base + slot].tag = Tag::unbound;
        });
    }
    if (pattern.tag == Tag::slot)
        logos_differ(call, Term::make_var(base + pattern.u, pattern.logo));
    logos_differ(call, instantiate(pattern, base));
}

}  // namespace inference
