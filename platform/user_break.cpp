#include "platform/user_break.hpp"

#include "platform/error.hpp"

namespace platform {

void poll_user_break(UserBreak& user_break) {
    if (user_break.take())
        raise(error_user_break);
}

}  // namespace platform
