/*
 * Gives save_colors a lambda holding the session by reference, so the session must outlive it.
 */
#include "shell/menu_actions.hpp"

#include "shell/colours.hpp"

namespace shell {

void install_menu_actions(Session& session) {
    session.actions.save_colors = [&session] { save_colors(session.services, session.message_files); };
}

}  // namespace shell
