#pragma once
// The text mode of a slot (main menu "Description" and "Question"): the view
// window with the beginning of the slot's text, the text menu of five actions
// and the file-name dialog the actions share.

#include <optional>
#include <string>
#include <string_view>

#include "shell/workbench_context.hpp"

namespace shell {

constexpr std::string_view view_cue_text =
    "[view] Type 1st letter of menu item or highlight & type CR/Enter      ESC=exit";

void run_text_mode(WorkbenchContext& ctx, SlotKind slot);

// The full path the user chose, or nullopt when the dialog was cancelled.
std::optional<std::string> choose_file_name(WorkbenchContext& ctx, SlotKind slot, TextAction action,
                                            std::string_view default_name);

// The text as the view window shows it: tabs expanded to the next multiple of
// eight, at most `rows` lines.
std::string view_text(std::string_view text, int rows);

}  // namespace shell
