#pragma once
// The name logic of the file-name dialog (platform/file_dialog.hpp): masks with
// '*' and '?', the default extension, fully qualified names and their length
// limit, and the list of files a mask matches. No screen here.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A qualified name must be shorter than this.
constexpr std::size_t path_length_limit = 80;

// True when the text holds '*' or '?'.
bool is_mask(std::string_view text);
// '*' matches any run of bytes, '?' any one byte, everything else itself with
// ASCII case ignored ("*.say" matches "Family.SAY").
bool mask_matches(std::string_view mask, std::string_view name);

std::string upper_ascii(std::string_view text);

// The name with "." and the extension in upper case appended when its last
// component has no extension ("family" -> "family.SAY", "a.b/c" -> "a.b/c.SAY";
// "x.say", "x." and ".hidden.txt" stay as they are).
std::string with_default_extension(std::string_view name, std::string_view extension);

// The name made absolute against the directory and cleaned of "." and ".."
// components and doubled slashes; an absolute name keeps its own root.
std::string qualify_path(std::string_view name, std::string_view directory);
inline bool path_fits(std::string_view path) { return path.size() < path_length_limit; }

// The regular files (and links to them) in the directory whose names, as the
// screen shows them (base::screen_file_name), match the mask; their names on
// disk, sorted; empty when the directory cannot be read.
std::vector<std::string> matching_files(const std::string& directory, std::string_view mask);

}  // namespace platform
