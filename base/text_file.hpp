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
// The whole file with every '\r' removed; nullopt when it cannot be read.
std::optional<std::string> read_text_file(const std::string& path);
// The whole file byte for byte.
std::optional<std::string> read_binary_file(const std::string& path);
// Writes the bytes as they are; false (the old file untouched) on failure.
bool write_file_atomic(const std::string& path, std::string_view bytes);

// The directory part of a path ("" for a bare name) and the name part.
std::string directory_of(const std::string& path);
std::string file_name_of(const std::string& path);
// The current working directory ("" when it cannot be found).
std::string current_directory();
// The path made absolute against the current directory.
std::string absolute_path(const std::string& path);

}  // namespace base
