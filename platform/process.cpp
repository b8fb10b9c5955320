/*
 * Starts a program with fork and execvp, waits for it and turns its end into one number. The
 * command is a ready list of words, which split_command can make from a line. The parent first
 * learns over a pipe whether the exec worked, then collects the child in either case, and last
 * puts its own signal handling back.
 */
#include "platform/process.hpp"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

namespace {

// Sets a signal's handler and hands back the old one.
struct sigaction set_handler(int signal, void (*handler)(int)) {
    struct sigaction action {}, old {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, &old);
    return old;
}

}  // namespace

std::vector<std::string> split_command(const std::string& command) {
    std::vector<std::string> words;
    std::string word;
    for (char ch : command) {
        if (ch == ' ' || ch == '\t') {
            // Skipping empty words lets a run of blanks act as one: "a  b" gives two words.
            if (!word.empty())
                words.push_back(std::move(word));
            word.clear();
        } else {
            word += ch;
        }
    }
    if (!word.empty())
        words.push_back(std::move(word));
    return words;
}

// A pipe closed on exec tells the parent whether the exec worked: the child
// writes its errno into it only when execvp fails.
std::optional<int> run_process(const std::vector<std::string>& argv) {
    if (argv.empty())
        return std::nullopt;
    std::vector<char*> args;
    for (const std::string& word : argv)
        args.push_back(const_cast<char*>(word.c_str()));
    // execvp finds the end of the arguments by this null pointer.
    args.push_back(nullptr);

    int status_pipe[2];
    if (::pipe2(status_pipe, O_CLOEXEC) != 0)
        return std::nullopt;
    // Ignored before the fork, so that no Ctrl+C can end the parent once the child exists.
    struct sigaction old_int = set_handler(SIGINT, SIG_IGN);
    struct sigaction old_quit = set_handler(SIGQUIT, SIG_IGN);
    pid_t child = ::fork();
    if (child == 0) {
        ::close(status_pipe[0]);
        // An ignored signal stays ignored across exec, so the child must undo the parent's setting
        // first.
        for (int signal : {SIGINT, SIGQUIT, SIGTSTP, SIGPIPE})
            ::signal(signal, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        ::execvp(args[0], args.data());
        int error = errno;
        ssize_t written = ::write(status_pipe[1], &error, sizeof error);
        (void)written;
        ::_exit(127);
    }
    ::close(status_pipe[1]);
    std::optional<int> result;
    if (child > 0) {
        int exec_error = 0;
        ssize_t got;
        // Gives 0 bytes once a successful exec closes the child's end. The parent's own write end
        // has to be closed by now, or this would wait forever.
        do
            got = ::read(status_pipe[0], &exec_error, sizeof exec_error);
        while (got < 0 && errno == EINTR);
        int status = 0;
        pid_t done;
        do
            done = ::waitpid(child, &status, 0);
        while (done < 0 && errno == EINTR);
        // Bytes in the pipe mean that the exec failed, so the 127 of that child is not reported; a
        // program that itself exits with 127 is. An end by signal 9 gives 137.
        if (got <= 0 && done == child)
            result = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    ::close(status_pipe[0]);
    sigaction(SIGINT, &old_int, nullptr);
    sigaction(SIGQUIT, &old_quit, nullptr);
    return result;
}

}  // namespace platform
