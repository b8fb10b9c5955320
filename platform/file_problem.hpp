#pragma once
// Why a file cannot be read, in words for a message: "it is a directory",
// "permission denied", "it does not exist", ... The caller found that it
// could not read the file; this looks at the file again to say why.

#include <string>

namespace platform {

std::string unreadable_reason(const std::string& path);

}  // namespace platform
