#include "platform/trap.hpp"

#include <new>

#include "base/error.hpp"

namespace platform {

namespace {

struct GuardScope {
    UserBreak& user_break;
    explicit GuardScope(UserBreak& b) : user_break(b) { ++user_break.guard_depth; }
    ~GuardScope() { --user_break.guard_depth; }
    GuardScope(const GuardScope&) = delete;
    GuardScope& operator=(const GuardScope&) = delete;
};

// Enough for what reporting an error needs: the message text, a message box
// with the screen it covers, a line on stderr. Large enough that the C
// library maps it on its own and gives the address space back on release.
constexpr std::size_t reserve_size = std::size_t(1) << 20;
char* g_reserve = nullptr;

// The number of an escaped error; exhausted memory gives the reserve back
// first, so that the caller can report it.
int error_number_of(const base::Error& e) {
    if (e.number == base::error_out_of_memory)
        Trap::release_reserve();
    return e.number;
}

int out_of_memory() {
    Trap::release_reserve();
    return base::error_out_of_memory;
}

}  // namespace

void Trap::take_reserve() {
    if (!g_reserve)
        g_reserve = new (std::nothrow) char[reserve_size];
}

void Trap::release_reserve() {
    delete[] g_reserve;
    g_reserve = nullptr;
}

bool Trap::held_reserve() { return g_reserve != nullptr; }

std::optional<int> Trap::catch_errors(const std::function<void()>& body) {
    take_reserve();
    try {
        body();
    } catch (const base::Error& e) {
        return error_number_of(e);
    } catch (const std::bad_alloc&) {
        return out_of_memory();
    }
    return std::nullopt;
}

std::optional<int> Trap::run(const std::function<void()>& body) {
    m_user_break.clear();
    take_reserve();
    std::optional<int> result;
    {
        GuardScope scope(m_user_break);
        try {
            body();
        } catch (const base::Error& e) {
            result = error_number_of(e);
        } catch (const std::bad_alloc&) {
            result = out_of_memory();
        }
    }
    if (result == base::error_user_break) {
        m_user_break.clear();
        if (m_flush_input)
            m_flush_input();
    }
    return result;
}

}  // namespace platform
