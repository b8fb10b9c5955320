#include <csignal>
#include <cstdio>
#include <iostream>

#include "app/verbs.hpp"
#include "lsp/stdio_loop.hpp"
#include "platform/error_messages.hpp"

namespace app {

namespace {

std::atomic<bool> g_lsp_break{false};

extern "C" void on_lsp_sigint(int) { g_lsp_break.store(true, std::memory_order_relaxed); }

}  // namespace

// vorkel lsp: the language server on stdin and stdout. Ctrl+C ends the check
// that is running, not the server; the end of stdin or `exit` ends it.
int lsp_verb(const Args& args) {
    if (!args.empty()) {
        std::fputs("usage: vorkel lsp\n", stderr);
        return 2;
    }
    struct sigaction action {};
    action.sa_handler = on_lsp_sigint;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    std::ios::sync_with_stdio(false);
    auto files = platform::error_file_paths(platform::program_directory(""));
    auto error_text = [files](int number) { return platform::error_message_text(files, number); };
    return lsp::run_stdio_server(std::cin, std::cout, error_text, &g_lsp_break);
}

}  // namespace app
