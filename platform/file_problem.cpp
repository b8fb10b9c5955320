/*
 * Finds words for a failed read or write by probing the path again and naming the first obstacle
 * met. The order of the probes decides the answer, and when none finds an obstacle, a general
 * phrase is returned. Each errno is read right after the call that set it, before another call can
 * change it.
 */
#include "platform/file_problem.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

std::string errno_reason(int error) {
    switch (error) {
    case ENOENT: return "it does not exist";
    case ENOTDIR: return "a part of the path is not a directory";
    case EACCES:
    case EPERM: return "permission denied";
    case ENAMETOOLONG: return "the name is too long";
    case ELOOP: return "too many symbolic links";
    default: return std::strerror(error);
    }
}

}  // namespace

std::string unreadable_reason(const std::string& path) {
    struct stat info{};
    if (stat(path.c_str(), &info) != 0)
        return errno_reason(errno);
    if (S_ISDIR(info.st_mode))
        return "it is a directory";
    // Without O_NONBLOCK, opening a FIFO that has no writer would hang here.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return errno_reason(errno);
    close(fd);
    if (!S_ISREG(info.st_mode))
        return "it is not a regular file";
    return "a read error";
}

// A save writes a temporary file in the target's folder and renames it over
// the target, so the folder must exist and take new files.
std::string unwritable_reason(const std::string& path) {
    struct stat info{};
    // A target that does not exist is no obstacle, as the save creates it.
    if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return "it is a directory";
    std::string::size_type slash = path.find_last_of('/');
    // "docs/a.txt" gives "docs", "/a.txt" gives "/", and a bare name the current directory.
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (stat(folder.c_str(), &info) != 0)
        return errno == ENOENT ? "the folder does not exist" : errno_reason(errno);
    if (!S_ISDIR(info.st_mode))
        return "a part of the path is not a directory";
    // Creating a file in a folder takes both write and search permission on it.
    if (access(folder.c_str(), W_OK | X_OK) != 0)
        return errno == EROFS ? "the disk is read-only" : errno_reason(errno);
    return "a write error";
}

}  // namespace platform
