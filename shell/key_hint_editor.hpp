#pragma once
// "aux status lines": the editor of the fourteen key-hint texts that the
// platform's components show on their cue lines. The user picks a text by
// name from a list; the text then stands at full width on the row above the
// cue line, where it is edited in place (Enter keeps the edit, Esc drops
// it), and the list comes back on the line just edited. Esc in the list
// ends. The texts are written to "CONFIG.VRK" at exit.

#include "shell/session.hpp"

namespace shell {

void edit_key_hints(Session& session);

}  // namespace shell
