#pragma once
// "set colors": the window list, then the colour dialog for the chosen
// window, which changes its frame and interior colours and moves its entry to
// the end of the window table.

#include <string>

#include "presentation/window_table.hpp"
#include "shell/workbench_context.hpp"

namespace shell {

void set_colors(WorkbenchContext& ctx);

// The dialog for one entry; the entry is rewritten (also when both colours
// were kept) and moved to the end of the table.
void colour_dialog(WorkbenchContext& ctx, const presentation::WindowAttrs& entry);

}  // namespace shell
