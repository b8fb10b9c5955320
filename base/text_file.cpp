/*
 * Reads whole regular files into memory, and replaces files by renaming a finished temporary over
 * them. Every read ends in read_binary_file, which reports failure as nullopt plus a ReadFailure;
 * the text variants then drop carriage returns. A write goes in a fixed order: hold signals,
 * follow links, clear dead temporaries, then create, fill, sync, close and rename the new one. The
 * path helpers at the end split and join strings without resolving links or "..".
 */
#include "base/text_file.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <vector>

namespace base {

// stat follows symbolic links, so a link to a regular file counts and a dangling one does not.
bool file_exists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool path_exists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

std::optional<std::string> read_binary_file(const std::string& path, ReadFailure& why) {
    struct stat info;
    // Checked before opening, since merely opening a device can have effects. When stat itself
    // fails, control goes on to open, whose errno then gives the reason.
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        why = ReadFailure::not_regular;
        return std::nullopt;
    }
    // Non-blocking, so that opening a FIFO does not wait for a writer; a
    // regular file reads the same either way.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        why = errno == ENOMEM   ? ReadFailure::too_large
              : errno == ENOENT ? ReadFailure::missing
              : errno == EACCES ? ReadFailure::no_permission
                                : ReadFailure::cannot_open;
        return std::nullopt;
    }
    // The path may have come to name something else since the stat above; fstat asks about the
    // file actually opened. It also refreshes the size used for the reservation below.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        why = ReadFailure::not_regular;
        return std::nullopt;
    }
    std::string out;
    why = ReadFailure::none;
    // Both exceptions are caught here so that the descriptor is closed on every way out.
    try {
        // Room for the whole file at once: growing by doubling would need
        // half as much again while it copies.
        out.reserve(static_cast<std::size_t>(info.st_size));
        char buffer[65536];
        // Reads until end of file instead of trusting st_size, which is out of date if the file
        // grows or shrinks meanwhile.
        for (;;) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                why = ReadFailure::read_error;
                break;
            }
            if (n == 0)
                break;
            out.append(buffer, static_cast<std::size_t>(n));
        }
    } catch (const std::bad_alloc&) {
        why = ReadFailure::too_large;
    } catch (const std::length_error&) {
        // reserve and append throw length_error, not bad_alloc, for a size beyond what a string
        // can ever hold.
        why = ReadFailure::too_large;
    }
    ::close(fd);
    // After a read error `out` may hold the first part of the file; it is dropped rather than
    // passed off as the whole.
    if (why != ReadFailure::none)
        return std::nullopt;
    return out;
}

std::optional<std::string> read_binary_file(const std::string& path) {
    ReadFailure why;
    return read_binary_file(path, why);
}

std::optional<std::string> read_text_file(const std::string& path, ReadFailure& why) {
    auto bytes = read_binary_file(path, why);
    // Every '\r' goes, not just one before '\n': "a\rb" becomes "ab".
    if (bytes)
        std::erase(*bytes, '\r');
    return bytes;
}

std::optional<std::string> read_text_file(const std::string& path) {
    ReadFailure why;
    return read_text_file(path, why);
}

const char* read_failure_text(ReadFailure why) {
    switch (why) {
    case ReadFailure::none: return "no error";
    case ReadFailure::missing: return "it does not exist";
    case ReadFailure::no_permission: return "permission denied";
    case ReadFailure::cannot_open: return "cannot be opened";
    case ReadFailure::not_regular: return "not a regular file";
    case ReadFailure::too_large: return "too large for the memory available";
    case ReadFailure::read_error: return "read error";
    }
    // Reached only by a value that is none of the enumerators.
    return "read error";
}

namespace {

// write may accept fewer bytes than asked, so the view shrinks by what was taken until it is
// empty. A return of 0 counts as failure, as retrying could loop forever.
bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

namespace {

// Holds back the signals that end the program (a hang-up, a kill) while a
// temporary file exists, so none is left behind; they arrive right after.
class EndingSignalsHeld {
public:
    EndingSignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (int sig : {SIGHUP, SIGTERM, SIGINT, SIGQUIT})
            sigaddset(&held, sig);
        ::sigprocmask(SIG_BLOCK, &held, &m_before);
    }
    // Puts the earlier mask back instead of unblocking the four signals, so one that the caller
    // had already blocked stays blocked.
    ~EndingSignalsHeld() { ::sigprocmask(SIG_SETMASK, &m_before, nullptr); }
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

private:
    sigset_t m_before;
};

}  // namespace

namespace {

// The file a path leads to: symbolic links followed (each relative one read
// against the directory of its link) to a path that is not a link, which
// need not exist yet. nullopt for a loop of links.
std::optional<std::string> link_target(std::string path) {
    // The bound is what ends a loop of links; a chain of 40 or more links gives nullopt as well.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info;
        // A failing lstat also ends the walk, which is how a file that does not exist yet is
        // returned as the target.
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        std::vector<char> buffer(PATH_MAX + 1);
        ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size() - 1);
        if (n < 0)
            return std::nullopt;
        // readlink writes no terminating zero, so the length must come from its result.
        std::string target(buffer.data(), static_cast<std::size_t>(n));
        std::string dir = directory_of(path);
        // A link /a/x that holds "../c" becomes /a/../c. With no directory part in the link's own
        // path, the target is already relative to the right place.
        if (target.empty() || target[0] == '/' || dir.empty())
            path = target;
        else
            path = (dir == "/" ? dir : dir + "/") + target;
    }
    return std::nullopt;
}

constexpr std::string_view temp_suffix = ".XXXXXX";

// The process id in a temporary's name ".NAME.PID.XXXXXX", or 0 when the
// entry is not a temporary of that file.
pid_t temp_owner(std::string_view entry, std::string_view prefix) {
    // Guarantees at least one character between prefix and suffix, and that the subtraction below
    // cannot wrap. With prefix ".notes.", the entry ".notes.1234.aB3xYz" leaves "1234" in the
    // middle.
    if (entry.size() <= prefix.size() + temp_suffix.size() || entry.substr(0, prefix.size()) != prefix)
        return 0;
    std::string_view middle = entry.substr(prefix.size(), entry.size() - prefix.size() - temp_suffix.size());
    // Nine digits at most keep the number below 2^31, so the sum below cannot overflow.
    if (entry[entry.size() - temp_suffix.size()] != '.' || middle.empty() || middle.size() > 9)
        return 0;
    pid_t pid = 0;
    for (char c : middle) {
        if (c < '0' || c > '9')
            return 0;
        pid = pid * 10 + (c - '0');
    }
    return pid;
}

// Removes the temporaries of `name` in `dir` that saves of processes that no
// longer run left behind (a save killed outright).
void remove_dead_temporaries(const std::string& dir, const std::string& name) {
    DIR* listing = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!listing)
        return;
    std::string prefix = "." + name + ".";
    // Names are collected first and removed after closedir, so the directory is not changed while
    // it is being listed.
    std::vector<std::string> dead;
    while (const dirent* entry = ::readdir(listing)) {
        pid_t pid = temp_owner(entry->d_name, prefix);
        // Signal 0 delivers nothing and only tests for the process. Only ESRCH proves it gone;
        // EPERM means it runs under another user, and its file must stay. A pid of 0 is excluded
        // because kill would take it for the caller's process group.
        if (pid > 0 && pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH)
            dead.emplace_back(entry->d_name);
    }
    ::closedir(listing);
    for (const std::string& entry : dead)
        ::unlink((dir.empty() ? entry : (dir == "/" ? dir : dir + "/") + entry).c_str());
}

}  // namespace

bool write_file_atomic(const std::string& link_path, std::string_view bytes) {
    // Declared first and so destroyed last: signals are let through only after the temporary has
    // been renamed or removed.
    EndingSignalsHeld held;
    std::optional<std::string> target = link_target(link_path);
    if (!target)
        return false;
    const std::string& path = *target;
    std::string dir = directory_of(path);
    std::string name = file_name_of(path);
    remove_dead_temporaries(dir, name);
    // The temporary must share the target's directory, because rename does not work across file
    // systems.
    std::string temp = (dir.empty() ? std::string() : dir == "/" ? dir : dir + "/") + "." + name + "." +
                       std::to_string(::getpid()) + std::string(temp_suffix);
    // mkstemp writes the chosen letters over the six X's, so it needs a writable, zero-terminated
    // buffer.
    std::vector<char> temp_name(temp.begin(), temp.end());
    temp_name.push_back('\0');
    int fd = ::mkstemp(temp_name.data());
    if (fd < 0)
        return false;
    // mkstemp creates the file readable and writable by its owner alone, so the old file's
    // permissions, or the usual ones for a new file, have to be set explicitly.
    struct stat old;
    mode_t mode = 0644;
    if (::stat(path.c_str(), &old) == 0)
        mode = old.st_mode & 07777;
    else {
        // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives
        // 0644.
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    // fsync comes before the rename so that the name does not pass to a file whose contents have
    // not reached the disk.
    bool ok = write_all(fd, bytes) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    // close stands first so that it runs even when an earlier step failed; its own error counts as
    // a failed write.
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temp_name.data(), path.c_str()) == 0)
        return true;
    ::unlink(temp_name.data());
    return false;
}

// "a/b" gives "a", "/b" gives "/" and "b" gives "", so callers joining the parts again must treat
// "" and "/" specially.
std::string directory_of(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return "";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string file_name_of(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string current_directory() {
    std::vector<char> buffer(PATH_MAX + 1);
    if (!::getcwd(buffer.data(), buffer.size()))
        return "";
    return buffer.data();
}

// Falls back to the path as given, still relative, when the current directory cannot be found.
std::string absolute_path(const std::string& path) {
    if (!path.empty() && path[0] == '/')
        return path;
    std::string cwd = current_directory();
    if (cwd.empty())
        return path;
    if (path.empty())
        return cwd;
    return cwd == "/" ? "/" + path : cwd + "/" + path;
}

}  // namespace base
