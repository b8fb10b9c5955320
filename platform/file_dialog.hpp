#pragma once
// The file-name dialog: a framed one-line window (number 81) at the dialog
// position holding the prompt "File name (.EXT): " and a 40-wide input line
// that starts with the given text.
//
// Enter on an empty line, or on a line holding '*' or '?', lists the files
// the mask matches ("*." and the extension for the empty line; a mask may
// name a directory, "../*.SAY") in a window of 10 rows and 50 columns three
// rows below the dialog position (number 91), and the user picks one there;
// when none matches, a note says so and a key leads back to the line. A typed
// name without an extension gets "." and the extension in upper case. The
// result is made fully qualified against the current directory; a result of
// 80 characters or more is refused with a note, after which the line comes
// back with the name as typed. The line and the list show names as the
// screen does, and the result is spelled as on disk: what was typed goes
// into UTF-8, as base/text_encoding.hpp converts file names. Esc in the
// line, in the list or at the note of an empty list fails. The dialog
// removes its windows before it returns and does not check that the file
// exists. The key-hint texts of the prompt and of the list show on the cue
// line.

#include <optional>
#include <string>

#include "platform/component.hpp"

namespace platform {

constexpr int file_dialog_window = 81;
constexpr int file_list_window = 91;
constexpr int file_field_width = 40;

struct FileDialogRequest {
    Point corner;                 // the dialog position
    Attr screen_attr = attr_normal;
    Attr frame_attr = attr_normal;
    std::string extension;        // the default extension, "SAY"
    std::string text;             // the input line's starting text
    std::string directory;        // names are qualified against it; "" = the current directory
    std::string title;            // shown in the top frame line, or ""
};

// "File name (.SAY): " for the extension "say".
std::string file_prompt(const std::string& extension);

// The fully qualified name chosen; nullopt when the user cancels.
std::optional<std::string> file_name_dialog(Desktop& desktop, const FileDialogRequest& request);

}  // namespace platform
