#pragma once
// The frames of the goal continuation. Every call enters one, so these are
// inline for the prover loop and the claims code.

#include "base/error.hpp"
#include "inference/engine.hpp"

namespace inference {

inline Frame* Engine::new_frame() {
    if (m_live_frames >= m_limits.max_frames)
        base::raise(base::error_stack_overflow);
    ++m_live_frames;
    Frame* f = m_free_frames;
    if (!f) {
        if ((++m_frames_made & 0xffff) == 0)
            m_next_collect = 0;  // look at the memory now and then
        return new Frame{};
    }
    m_free_frames = f->parent;
    f->refs = 1;
    f->epoch = 0;
    return f;
}

inline void Engine::release(Frame* f) {
    while (f && --f->refs == 0) {
        Frame* parent = f->parent;
        f->parent = m_free_frames;
        m_free_frames = f;
        --m_live_frames;
        f = parent;
    }
}

// The same frame again (a call that goes on in the frame it was called
// from) keeps its reference as it is.
inline void Engine::set_position(Frame* frame, std::uint32_t index) {
    if (frame != m_frame) {
        retain(frame);
        release(m_frame);
        m_frame = frame;
    }
    m_index = index;
}

// The pending goal in a frame of its own, where the collector sees it.
inline void Engine::frame_pending() {
    Frame* f = new_frame();
    f->goals = m_pending;
    f->count = 1;
    f->base = m_pending_base;
    f->parent = m_frame;  // the position's reference moves to the frame
    f->parent_index = m_index;
    f->barrier = 0;
    m_frame = f;
    m_index = 0;
    m_pending = nullptr;
}

// The current frame is done: the position moves on in its parent. A frame
// that only the position held hands its reference to the parent over.
inline void Engine::leave_frame() {
    Frame* f = m_frame;
    Frame* parent = f->parent;
    m_index = f->parent_index;
    m_frame = parent;
    if (--f->refs == 0) {
        f->parent = m_free_frames;
        m_free_frames = f;
        --m_live_frames;
    } else {
        retain(parent);
    }
}

// A list of one claim takes no frame: the claim runs next as the pending
// goal, with the list's continuation as the position; so does a list of one
// simple goal (see runs_pending). A list of one light if_else takes none
// either: its condition decides at once which branch is entered in its
// place. Otherwise a current frame that only the engine's
// position holds, and that the new list does not continue into, is
// rewritten in place instead of being given back and taken again (a call in
// last position, the usual recursion).
inline void Engine::enter(CList list, std::uint64_t base, Frame* parent, std::uint32_t parent_index,
                          std::size_t barrier) {
    while (list.count <= 1) {
        if (list.count == 0 || list.goals[0].op == Op::claim) {
            go_on(list, base, parent, parent_index);
            return;
        }
        const CGoal& g = list.goals[0];
        if (g.op == Op::if_else && g.light) {
            list = light_branch(g, base);
            continue;
        }
        if (!runs_pending(g))
            break;
        go_on(list, base, parent, parent_index);
        return;
    }
    enter_frame(list, base, parent, parent_index, barrier);
}

// enter() with every goal of the list a step of its own (the question's).
inline void Engine::enter_list(CList list, std::uint64_t base, Frame* parent, std::uint32_t parent_index) {
    if (list.count == 0 || (list.count == 1 && list.goals[0].op == Op::claim))
        go_on(list, base, parent, parent_index);
    else
        enter_frame(list, base, parent, parent_index, 0);
}

// An empty list, or one claim left pending.
inline void Engine::go_on(CList list, std::uint64_t base, Frame* parent, std::uint32_t parent_index) {
    set_position(parent, parent_index);
    if (list.count == 1) {
        m_pending = list.goals;
        m_pending_base = base;
    }
}

inline void Engine::enter_frame(CList list, std::uint64_t base, Frame* parent, std::uint32_t parent_index,
                                std::size_t barrier) {
    Frame* f = m_frame;
    if (f && f->refs == 1 && f != parent) {
        Frame* old_parent = f->parent;
        f->goals = list.goals;
        f->count = list.count;
        f->base = base;
        f->parent_index = parent_index;
        f->barrier = barrier;
        f->epoch = 0;
        m_index = 0;
        if (old_parent != parent) {  // a last call keeps the parent
            retain(parent);
            f->parent = parent;
            release(old_parent);
        }
        return;
    }
    f = new_frame();
    f->goals = list.goals;
    f->count = list.count;
    f->base = base;
    f->parent = parent;
    f->parent_index = parent_index;
    f->barrier = barrier;
    retain(parent);
    release(m_frame);
    m_frame = f;
    m_index = 0;
}

// Where the proof goes on after the current goal; frames with nothing left
// are skipped, so a call in last position does not keep its caller's frame.
inline void Engine::after_current(Frame*& frame, std::uint32_t& index) const {
    frame = m_frame;
    index = m_index + 1;
    while (frame && index == frame->count) {
        index = frame->parent_index;
        frame = frame->parent;
    }
}

}  // namespace inference
