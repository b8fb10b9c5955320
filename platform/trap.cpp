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

}  // namespace

std::optional<int> Trap::catch_errors(const std::function<void()>& body) {
    try {
        body();
    } catch (const base::Error& e) {
        return e.number;
    } catch (const std::bad_alloc&) {
        return base::error_out_of_memory;
    }
    return std::nullopt;
}

std::optional<int> Trap::run(const std::function<void()>& body) {
    m_user_break.clear();
    std::optional<int> result;
    {
        GuardScope scope(m_user_break);
        try {
            body();
        } catch (const base::Error& e) {
            result = e.number;
        } catch (const std::bad_alloc&) {
            result = base::error_out_of_memory;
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
