#pragma once
// Keeping the changed texts when the workbench ends without Bye! (the user
// quit from the size notice, where no question can be asked): each changed
// text is written beside its file as NAME.unsaved (in the file's encoding,
// as a save would write it), the file itself left as it was. A text without
// a file goes into the current directory.

#include <string>

#include "shell/text_slots.hpp"

namespace shell {

// The suffix of a kept text's file.
constexpr std::string_view unsaved_suffix = ".unsaved";

// Writes every marked slot's text; a name already taken gets ".1", ".2", ...
// appended, and where the file's directory cannot be written the current
// directory, then the temporary one, is tried. The report for stderr: one
// line per text, saying where it went or that it could not be kept.
std::string keep_changed_texts(const SlotTable& slots, const std::string& current_directory);

}  // namespace shell
