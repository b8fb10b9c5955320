#pragma once
// The error-message file "VRK.ERR": one message per line, each line the error
// number in decimal, one blank and the text ("1050 User break."). Lines that do
// not start with a number are ignored, so the file may carry comments. The
// lookup fails when the file cannot be read or holds no line for the number.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

constexpr std::string_view error_file_name = "VRK.ERR";

// The text for `number` in the message file at `path`.
std::optional<std::string> lookup_error_message(const std::string& path, int number);

// The text for `number` from a list of message files, the first file that
// holds the number winning; a file that is missing is skipped.
std::optional<std::string> lookup_error_message(const std::vector<std::string>& paths, int number);

// Where the program looks for "VRK.ERR": next to the binary first, then in the
// current directory. An empty program directory leaves only the current one.
std::vector<std::string> error_file_paths(const std::string& program_directory);

// The directory of the running binary (from /proc/self/exe, else from argv0);
// "" when it cannot be told.
std::string program_directory(const std::string& argv0);

// Looks up, once, the messages that must be shown without reading a file
// (exhausted memory); error_message_text gives them from then on, whatever
// paths it is given. Called at start-up.
void preload_error_messages(const std::vector<std::string>& paths);
// The message of exhausted memory as preloaded, else "Error No. = 1060";
// allocates nothing.
std::string_view out_of_memory_message();

// The message for `number`, or "Error No. = " and the number in decimal when
// no file gives one.
std::string error_message_text(const std::vector<std::string>& paths, int number);

}  // namespace platform
