#pragma once
// Running another program and waiting for it: no shell, argv[0] looked up in
// PATH, the other words passed as they are. While the child runs, Ctrl+C and
// Ctrl+\ are ignored here (they go to the child), as system() does; the child
// starts with the default signal handling and an empty signal mask.

#include <optional>
#include <string>
#include <vector>

namespace platform {

// The child's exit status (128 + the signal number when a signal ended it);
// nullopt when it could not be started at all.
std::optional<int> run_process(const std::vector<std::string>& argv);

// A command line split on blanks and tabs into words: "code --wait" gives
// {"code", "--wait"}. No quoting.
std::vector<std::string> split_command(const std::string& command);

}  // namespace platform
