#pragma once
// Runs a body in a child process with stdout and stderr going to files (or
// both to the one file, in `out`) and the failing allocator armed, and hands
// back what it did.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "platform/error_messages.hpp"
#include "base/text_file.hpp"
#include "tests/alloc/failing_allocator.hpp"

namespace alloc_test {

// An abort in the child writes where it happened to the child's stderr.
inline void on_abort(int) {
    void* frames[64];
    int depth = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, depth, STDERR_FILENO);
    ::_exit(128 + SIGABRT);
}

struct Outcome {
    int status = -1;      // the body's result, or -1 when the child did not exit
    int signal = 0;       // the signal that ended the child, if one did
    std::string out, err;
    std::uint64_t allocations = 0;  // asked for while armed
};

inline Outcome run_in_child(const std::string& dir, std::uint64_t n, std::int64_t headroom,
                            const std::function<int()>& body, bool shared_streams = false) {
    std::string out_path = dir + "/child.out";
    std::string err_path = dir + "/child.err";
    int counted[2];
    if (::pipe(counted) != 0)
        return {};
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t child = ::fork();
    if (child == 0) {
        int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(shared_streams ? out : err, STDERR_FILENO);
        void* warm[1];
        ::backtrace(warm, 1);  // loads what backtrace needs while memory is there
        ::signal(SIGABRT, on_abort);
        // What the program reads at start-up, before memory runs out.
        platform::preload_error_messages(platform::error_file_paths(platform::program_directory("")));
        arm(n, headroom);
        int status = body();
        std::uint64_t count = allocations();
        disarm();
        std::fflush(stdout);
        std::fflush(stderr);
        (void)!::write(counted[1], &count, sizeof count);
        ::_exit(status);
    }
    ::close(counted[1]);
    Outcome outcome;
    if (::read(counted[0], &outcome.allocations, sizeof outcome.allocations) != sizeof outcome.allocations)
        outcome.allocations = 0;
    ::close(counted[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status))
        outcome.status = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        outcome.signal = WTERMSIG(status);
    outcome.out = base::read_binary_file(out_path).value_or("<no output file>");
    outcome.err = base::read_binary_file(err_path).value_or("<no error file>");
    return outcome;
}

}  // namespace alloc_test
