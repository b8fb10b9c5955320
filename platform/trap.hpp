#pragma once
// The error trap: runs a callable and hands back the number of the error
// raised inside it (base::Error), or nullopt when it ran to the end.
// Exhausted memory becomes base::error_out_of_memory. The trap holds a small
// block of memory in reserve and gives it back when memory runs out, so that
// the error can still be reported (a message box, a line on stderr); the next
// run takes it again. The user-break flag is cleared on entry; a user break
// that ends the callable also drops the keys
// typed ahead (through the flush callback, the backend's flush_input).

#include <functional>
#include <optional>

#include "platform/user_break.hpp"

namespace platform {

class Trap {
public:
    explicit Trap(UserBreak& user_break, std::function<void()> flush_input = {})
        : m_user_break(user_break), m_flush_input(std::move(flush_input)) {}

    std::optional<int> run(const std::function<void()>& body);

    // Catches errors the same way but leaves the user break alone: a break
    // while the body waits for a key is dropped, not an error. For actions
    // in which Ctrl+C must not throw away what the user is doing (menus,
    // the editor); the guarded operations inside them use run().
    static std::optional<int> catch_errors(const std::function<void()>& body);

    // The reserve: taken when none is held (quietly, when memory is short),
    // given back at exhausted memory. held_reserve() is for tests.
    static void take_reserve();
    static void release_reserve();
    static bool held_reserve();

private:
    UserBreak& m_user_break;
    std::function<void()> m_flush_input;
};

}  // namespace platform
