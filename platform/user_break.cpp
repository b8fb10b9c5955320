/*
 * Raises an error for a pending break, which take() clears first.
 */
#include "platform/user_break.hpp"

#include "base/error.hpp"

namespace platform {

void poll_user_break(UserBreak& user_break) {
    if (user_break.take())
        base::raise(base::error_user_break);
}

}  // namespace platform
