// Reclaiming binding slots. A deterministic proof of a million steps makes
// millions of variables, nearly all of which nothing can reach once their rule
// application is done. From time to time the collector marks every variable
// that can still matter and gives back the pages of slots that hold none.
//
// What can matter: the question's variables; the variables of every rule
// application whose goals are still to run (the frames of the current
// continuation and of every choice point); the arguments of open claims; the
// rule application the renaming table of `get` refers to and the names `get`
// added (when the program has a `get`); the terms in the make store; and,
// transitively, every variable inside the value of a live bound variable.
// Variable numbers are never given out again below the counter of the oldest
// alternative, and above it a released slot reads as unbound, which is what
// backtracking would make of it (an unmapped one is mapped again before its
// number is given out; see SlotTable). Runs of released pages that move to
// where the counter goes keep what they held: they go only at or above
// max(counter, watermark) and below m_unbound_from, where every slot is
// written or cleared as its number is given out. No slot of an unmapped
// page is read: trail entries of unreachable variables go (their slots
// cleared first, as backtracking would), the make ranges below skip unmapped
// pages, and the numbers a make reads when it ends stay mapped while it is
// open. Slots at or
// above max(counter, watermark) are never read here: they may keep stale
// bindings of variables made after a choice point the engine went back to,
// cleared when their numbers are given out again.
//
// After a `make` the counter goes back below variables its result may name
// (up to the watermark): those numbers are given out again with the bindings
// they hold, so every bound one among them stays, reachable or not, for the
// state now and for every choice point that has such a range. In programs
// with `get`, a variable read from a renaming table that backtracking left
// behind is above the counter; the binding the `get` gives it stays too
// (m_stale_named below the top, m_loose above it, where the slot itself is
// not read: it may hold a binding of a proof undone since).
//
// The same marking finds the large numbers that live terms hold; the others
// are freed (BigStore::sweep). Ground terms are walked for them only while
// the runtime store holds any.

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

#include "inference/engine.hpp"

namespace inference {

void Engine::collect_slots() {
    if (!m_program) {
        m_next_collect = m_collect_at = m_counter + m_limits.collection_step;
        m_bigs.defer_sweep();
        return;
    }
    // The watermark is at or above that of every choice point, the counter
    // at or above theirs: every slot a state can read is below `top`.
    const std::uint64_t top = std::max(m_counter, m_watermark);
    ++m_epoch;
    const std::uint32_t epoch = m_epoch;
    LiveSet& live_set = m_live;
    live_set.clear();
    std::vector<std::uint64_t>& vars = m_mark_vars;
    std::vector<ArgSpan>& nodes = m_mark_nodes;
    vars.clear();
    nodes.clear();
    const bool walk_ground = !m_bigs.empty();
    std::uint64_t visited = 0;
    // The heap above the newest choice point is compacted when it has grown
    // enough (tests: every time).
    HeapCompactor& compactor = m_compactor;
    if (m_limits.clear_each_slot || m_heap.bytes_in_use() >= m_compact_at)
        compactor.begin(m_heap, m_choices.empty() ? Heap::Mark{} : m_choices.back().heap);
    const bool compacting = compactor.active();

    auto add_var = [&](std::uint64_t v) {
        if (v < top && live_set.insert(v))
            vars.push_back(v);
    };
    auto add_term = [&](const Term& t) {
        if (t.tag == Tag::var) {
            add_var(t.u);
        } else if (t.compound()) {
            // A compound above the mark is walked once, ground or not: it moves.
            if (compacting && compactor.above(t.object())) {
                if (compactor.mark(t))
                    nodes.push_back(arg_span(t));
            } else if (walk_ground || !t.no_vars()) {
                nodes.push_back(arg_span(t));
            }
        } else if (t.tag == Tag::big) {
            BigStore::mark_live(t.big, epoch);
        } else if (t.tag == Tag::quote && compacting) {
            compactor.mark(t);
        }
    };
    auto add_range = [&](std::uint64_t base, const VarNames* names) {
        if (!names)
            return;
        for (std::uint64_t i = 0; i < names->names.size(); ++i)
            add_var(base + i);
    };
    auto add_frames = [&](Frame* f) {
        for (; f && f->epoch != epoch; f = f->parent) {
            f->epoch = epoch;
            if (f->count > 0)
                add_range(f->base, f->goals[0].vars);
        }
    };

    add_range(0, &m_program->question_vars());
    add_frames(m_frame);
    for (const ChoicePoint& cp : m_choices) {
        add_frames(cp.frame);
        if (cp.goal) {
            add_range(cp.base, cp.goal->vars);
            if (cp.args)
                for (std::uint32_t i = 0; i < cp.goal->nargs; ++i)
                    add_term(cp.args[i]);
        }
    }
    // The bound variables between the counter and the watermark, of this
    // state and of the choice points (counters and watermarks only grow
    // along the stack, so the ranges are met in order). The slots read count
    // as visited, so that the next collection waits in proportion.
    std::uint64_t covered = 0;
    // An unmapped page holds no binding: it is skipped.
    auto add_make_range = [&](std::uint64_t counter, std::uint64_t watermark) {
        constexpr std::uint64_t page = SlotTable::page_slots;
        for (std::uint64_t v = std::max(counter, covered); v < watermark;) {
            std::uint64_t end = std::min(watermark, (v / page + 1) * page);
            visited += end - v;
            if (m_slots.page_mapped(static_cast<std::size_t>(v / page))) {
                for (; v < end; ++v)
                    if (m_slots[v].tag != Tag::unbound)
                        add_var(v);
            }
            v = end;
        }
        covered = std::max(covered, watermark);
    };
    for (const ChoicePoint& cp : m_choices)
        add_make_range(cp.counter, cp.watermark);
    add_make_range(m_counter, m_watermark);
    if (m_program->uses_get()) {
        const RenamingTable& table = renaming();
        if (table.vars)
            add_range(table.base, table.vars);
        for (const auto& entry : table.extra)
            add_var(entry.second);
        // Those no longer bound can only be bound again by another `get`,
        // which notes them again.
        std::vector<std::uint64_t>& stale = m_stale_named;
        std::sort(stale.begin(), stale.end());
        stale.erase(std::unique(stale.begin(), stale.end()), stale.end());
        std::erase_if(stale, [&](std::uint64_t v) {
            return v >= top || !m_slots.page_mapped(v / SlotTable::page_slots) || m_slots[v].tag == Tag::unbound;
        });
        for (std::uint64_t v : stale)
            add_var(v);
        for (const LooseBinding& b : loose_bindings())
            add_term(b.value);
    }
    for (const Term& t : m_make_store)
        add_term(t);

    while (!vars.empty() || !nodes.empty()) {
        ++visited;
        if (!nodes.empty()) {
            ArgSpan n = nodes.back();
            nodes.pop_back();
            for (std::uint32_t i = 0; i < n.arity; ++i)
                add_term(n.args[i]);
            continue;
        }
        std::uint64_t v = vars.back();
        vars.pop_back();
        const Term& s = m_slots[v];
        if (s.tag != Tag::unbound)
            add_term(s);
    }
    visited += m_trail.size() + m_flag_trail.size();
    prune_trails(top);
    m_bigs.sweep(epoch);
    if (compacting)
        compactor.plan();
    if (compacting && !compactor.worth_moving() && !m_limits.clear_each_slot) {
        compactor.cancel();
        // Little to give back: the next look when the heap has doubled.
        std::size_t in_use = m_heap.bytes_in_use();
        m_compact_at = in_use + std::max(compact_first, in_use);
    } else if (compacting) {
        live_set.for_each([&](std::uint64_t v) {
            Term& s = m_slots[v];
            if (s.tag != Tag::unbound)
                compactor.forward(s);
        });
        for (LooseBinding& b : loose_bindings())
            compactor.forward(b.value);
        std::size_t before = m_heap.bytes_in_use();
        compactor.move();
        // The next one when the heap has grown by half again, or by as much
        // again when this one found little to give back. After one that gave
        // back most of the heap, a few megabytes do: a loop that drops what
        // it builds then keeps its heap in the cache.
        std::size_t in_use = m_heap.bytes_in_use();
        bool most = in_use / 4 * 3 < before - in_use;
        m_compact_at = in_use + std::max(most ? compact_step : compact_first, most ? in_use / 2 : in_use);
    }

    std::uint64_t live = release_slots(top);
    live_set.clear();
    // The next collection when as many new variables again have been made as
    // are alive now (and the terms walked count too), never sooner than a
    // fixed step.
    std::uint64_t live_slots = live * SlotTable::page_slots;
    m_next_collect = m_collect_at =
        m_counter + (m_limits.clear_each_slot
                         ? m_limits.collection_step
                         : std::max<std::uint64_t>(m_limits.collection_step, 2 * live_slots + visited));
    m_slot_bytes = static_cast<std::size_t>(live_slots) * sizeof(Term);
    m_slot_counter = m_counter;
    // The runs of pages given back move to where the counter goes before
    // the next collection (a large page of the system further, as they keep
    // their place in one), as far as the slots there are cleared when their
    // numbers are given out: from max(counter, watermark) to m_unbound_from.
    // Short runs are not worth the move. The others are unmapped.
    constexpr std::uint64_t step = SlotTable::grow_slots;
    m_slots.reuse(top, std::min(m_unbound_from, (m_collect_at + 2 * step - 1) / step * step),
                  m_limits.clear_each_slot ? 1 : 64);
}

// Trail entries of variables nothing can reach go, and their slots are
// cleared now, as backtracking would clear them (no state reads them before:
// what reaches them is marked). The choice points' trail marks move with the
// entries.
void Engine::prune_trails(std::uint64_t top) {
    auto prune = [&](std::vector<std::uint64_t>& trail, std::size_t ChoicePoint::*mark, auto&& clear) {
        std::size_t out = 0;
        std::size_t k = 0;
        auto keep_until = [&](std::size_t end) {
            for (; k < end; ++k) {
                std::uint64_t v = trail[k];
                if (v >= top || m_live.contains(v))
                    trail[out++] = v;
                else
                    clear(m_slots[v]);
            }
        };
        for (ChoicePoint& cp : m_choices) {
            keep_until(cp.*mark);
            cp.*mark = out;
        }
        keep_until(trail.size());
        trail.resize(out);
    };
    prune(m_trail, &ChoicePoint::trail, [](Term& slot) { slot.tag = Tag::unbound; });
    prune(m_flag_trail, &ChoicePoint::flag_trail,
          [](Term& slot) { slot.flags &= static_cast<std::uint8_t>(~Term::known_ground); });
}

// Gives back the pages below `top` that hold no marked variable, in number
// order; returns how many pages are kept. Runs of pages go back with their
// addresses, except short ones (each unmapped run costs the process one
// mapping of the system's) and those an open make reads when it ends (from
// its counter on). Tests clear every unmarked slot of the kept pages and
// unmap every run, so that a slot read after it was taken for unreachable
// shows.
std::uint64_t Engine::release_slots(std::uint64_t top) {
    const bool each = m_limits.clear_each_slot;
    const std::size_t top_page = static_cast<std::size_t>(top / SlotTable::page_slots);
    std::uint64_t keep_from = top;
    for (const ChoicePoint& cp : m_choices)
        if (cp.kind == ChoiceKind::make)
            keep_from = std::min(keep_from, cp.counter);
    const std::size_t keep_page = static_cast<std::size_t>(keep_from / SlotTable::page_slots);
    const std::size_t min_run = each ? 1 : 16;
    auto release = [&](std::size_t first, std::size_t last) {
        last = std::min(last, top_page);
        if (first >= last)
            return;
        std::size_t split = std::clamp(keep_page, first, last);
        m_slots.release_pages(first, split, split - first >= min_run);
        m_slots.release_pages(split, last, false);
    };
    std::uint64_t live = 0;
    std::size_t run_start = 0;
    m_live.for_each_live_page([&](std::size_t p) {
        release(run_start, p);
        run_start = p + 1;
        ++live;
        if (each)
            for (std::uint64_t v = std::uint64_t(p) * SlotTable::page_slots,
                               end = std::min(top, v + SlotTable::page_slots);
                 v < end; ++v)
                if (!m_live.contains(v))
                    m_slots[v] = Term{};
    });
    release(run_start, top_page);
    return live;
}

void Engine::map_slots(std::uint64_t count) {
    // At the start of a search, the question's variables from 0 on.
    std::uint64_t from = m_counter;
    if (!m_started || (m_program && m_counter <= m_program->question_vars().names.size()))
        from = 0;
    // Back below the last collection (backtracking, the end of a make): the
    // numbers from here on are given out again, and what the collection gave
    // back is taken again, so the next one comes as many numbers on from here.
    if (m_started && m_counter < m_slot_counter) {
        std::uint64_t step = m_collect_at - std::min(m_collect_at, m_slot_counter);
        m_collect_at = std::min(m_collect_at, m_counter + std::max(step, m_limits.collection_step));
        m_next_collect = std::min(m_next_collect, m_collect_at);
        m_slot_counter = m_counter;
    }
    switch (m_slots.map(from, count)) {
    case SlotTable::MapResult::mapped:
        return;
    case SlotTable::MapResult::numbers_exhausted:
        base::raise(base::error_stack_overflow);
    case SlotTable::MapResult::no_memory:
        base::raise(base::error_out_of_memory);
    }
}

std::size_t Engine::memory_in_use() const {
    std::size_t slots = m_slot_bytes;
    if (m_counter > m_slot_counter)
        slots += static_cast<std::size_t>(m_counter - m_slot_counter) * sizeof(Term);
    return m_heap.bytes_in_use() + m_store_heap.bytes_in_use() + m_bigs.bytes() + m_store_bigs.bytes() + slots +
           m_frames_made * sizeof(Frame) + m_choices.capacity() * sizeof(ChoicePoint) +
           m_trail.capacity() * sizeof(std::uint64_t) + m_pairs.capacity() * sizeof(m_pairs[0]) +
           m_walk.capacity() * sizeof(Term) + m_head_levels.capacity() * sizeof(m_head_levels[0]) +
           m_copy_items.capacity() * sizeof(CopyItem) + m_make_store.capacity() * sizeof(Term) +
           m_mark_vars.capacity() * sizeof(std::uint64_t) + m_mark_nodes.capacity() * sizeof(ArgSpan) +
           m_flag_trail.capacity() * sizeof(std::uint64_t) + m_stale_named.capacity() * sizeof(std::uint64_t) +
           m_loose.capacity() * sizeof(LooseBinding);
}

// What a collection leaves is alive; close to the budget the proof ends
// rather than collect ever more often for ever less: when what is left is
// above the limit, or within its last eighth after a collection that gave
// back less than an eighth. The last eighth of the budget itself is for
// what is not counted: the program itself, the collector's marks, and the
// block the heap may take before the next look.
void Engine::maintain() {
    const std::size_t limit = m_budget - m_budget / 8;
    std::size_t before = memory_in_use();
    if (m_counter < m_collect_at && before <= limit && m_heap.bytes_in_use() < m_compact_at) {
        m_next_collect = m_collect_at;  // only a memory check was asked for
        return;
    }
    collect_slots();
    std::size_t in_use = memory_in_use();
    bool full = in_use > limit - limit / 8 && before - std::min(before, in_use) < in_use / 8;
    if (in_use > limit || full) {
        // Long numbers filling the memory are exhausted memory; anything
        // else is a proof grown too deep, unless the budget is what the
        // address space leaves.
        base::raise(m_bigs.bytes() > in_use / 2 ? base::error_out_of_memory : m_budget_error);
    }
    // New variables must not fill what the budget has left before the next look.
    std::uint64_t room = (limit - in_use) / sizeof(Term) / 2;
    m_collect_at = std::min(m_collect_at, m_counter + std::max<std::uint64_t>(room, 1024));
    m_next_collect = m_collect_at;
}

std::size_t default_memory_budget(bool* by_address_space) {
    std::size_t budget = std::size_t(1) << 30;
    long pages = sysconf(_SC_PHYS_PAGES);
    long page_size = sysconf(_SC_PAGESIZE);
    if (pages > 0 && page_size > 0)
        budget = static_cast<std::size_t>(pages) * static_cast<std::size_t>(page_size) / 4;
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<std::size_t>(limit.rlim_cur / 4) < budget) {
        budget = static_cast<std::size_t>(limit.rlim_cur / 4);
        if (by_address_space)
            *by_address_space = true;
    }
    return std::max(budget, std::size_t(64) << 20);
}

}  // namespace inference
