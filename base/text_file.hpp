#pragma once
// Whole files. Reading drops carriage returns (texts are byte strings with
// '\n' line breaks); writing goes through a temporary file in the same
// directory renamed over the target, so a failed write leaves the old file
// intact. No curses here: the language core may include this header.

#include <optional>
#include <string>
#include <string_view>

namespace base {

bool file_exists(const std::string& path);
// Anything at that path: a file, a directory, a device.
bool path_exists(const std::string& path);
// Why a file could not be read. Only regular files are read: a FIFO, a
// device or a directory is refused at once, without waiting on it.
enum class ReadFailure { none, missing, no_permission, cannot_open, not_regular, too_large, read_error };

// The whole file with every '\r' removed; nullopt when it cannot be read.
std::optional<std::string> read_text_file(const std::string& path);
std::optional<std::string> read_text_file(const std::string& path, ReadFailure& why);
// The whole file byte for byte.
std::optional<std::string> read_binary_file(const std::string& path);
std::optional<std::string> read_binary_file(const std::string& path, ReadFailure& why);
// A few words for a ReadFailure ("not a regular file").
const char* read_failure_text(ReadFailure why);

// Writes the bytes as they are; false (the old file untouched) on failure.
// A path that is a symbolic link is written through it: the file it leads to
// is replaced, the link stays. The temporary beside the target is named
// ".NAME.PID.XXXXXX"; those that a save which died left behind (their process
// no longer runs) are removed by the next save into that directory.
bool write_file_atomic(const std::string& path, std::string_view bytes);

// The directory part of a path ("" for a bare name) and the name part.
std::string directory_of(const std::string& path);
std::string file_name_of(const std::string& path);
// The current working directory ("" when it cannot be found).
std::string current_directory();
// The path made absolute against the current directory.
std::string absolute_path(const std::string& path);

}  // namespace base
