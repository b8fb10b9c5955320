#pragma once
// The actions behind Description, Question, Search and the colour entries of
// the main menu, wired to the parts of the shell that provide them.

#include "shell/session.hpp"

namespace shell {

void install_menu_actions(Session& session);

}  // namespace shell
