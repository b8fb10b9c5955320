#pragma once
// How a run-time error (user break, exhausted memory, a file error, an
// abandoned search) is shown: a message box with the text for its number from
// "VRK.ERR" (or "Error No. = " and the number), then "Interrupt!" and the same
// text in the Events window.

#include <string>
#include <vector>

#include "presentation/window_services.hpp"

namespace presentation {

// The message files are those of platform::error_file_paths.
void report_error(WindowServices& services, const std::vector<std::string>& message_files, int number);
// The same with the message given.
void report_error_text(WindowServices& services, const std::string& text);

}  // namespace presentation
