#pragma once
// The "<data> error" view: a data file that does not scan, or holds a claim
// that does not parse, shown read-only with the cursor at the fault.

#include <string>
#include <string_view>

#include "frontend/edit_messages.hpp"
#include "presentation/window_services.hpp"

namespace presentation {

constexpr std::string_view data_error_cue_text =
    "    Error in <external> data:    F5=zoom    F10=exit    ESC=exit";

// Takes the pending edit message (message line and cursor offset) from
// `messages`; `message` is shown as a further note.
void show_data_error(WindowServices& services, frontend::EditMessages& messages, const std::string& help_file,
                     std::string_view file_name, std::string_view text, std::string_view message);

}  // namespace presentation
