#pragma once
// F8 of the editor: the whole text edited in the user's own editor. The
// text goes to a temporary file as UTF-8, the editor runs on it (the terminal
// handed over through the backend), and the file's new contents come back,
// converted as a loaded text is.

#include <optional>
#include <string>
#include <vector>

#include "platform/backend.hpp"

namespace platform {

// The editor command: the first of $VISUAL and $EDITOR that holds a word,
// else "vi"; split on blanks, so it may carry arguments ("code --wait").
std::vector<std::string> external_editor_command(const char* visual, const char* editor);
std::vector<std::string> external_editor_command();

struct ExternalEdit {
    std::optional<std::string> text;  // the edited text; nullopt: keep the old one
    std::string notice;               // what went wrong, for the message line
};

// Runs the command with the temporary file's path as one more argument. An
// editor that cannot be started, ends with a status other than 0, or leaves
// a file that cannot be read back gives no text and a notice.
ExternalEdit edit_externally(Backend& backend, const std::vector<std::string>& command, const std::string& text);

}  // namespace platform
