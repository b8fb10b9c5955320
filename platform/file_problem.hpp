#pragma once
// Why a file cannot be read or written, in words for a message: "it is a
// directory", "permission denied", "it does not exist", ... The caller found
// that it could not read or write the file; this looks again to say why.

#include <string>

namespace platform {

std::string unreadable_reason(const std::string& path);
std::string unwritable_reason(const std::string& path);

}  // namespace platform
