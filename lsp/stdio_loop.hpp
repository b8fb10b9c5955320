#pragma once
// The transport of `vorkel lsp`: messages are read from a stream on a thread
// of their own, so that a newer text of the document being checked ends that
// check at once; the server itself runs on the calling thread and writes
// its replies to the output stream.

#include <atomic>
#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace lsp {

// Runs the server until `exit` or the end of the input; the exit code the
// protocol asks for (0 after a shutdown request, else 1). `error_text` gives
// the message of a run-time error, `user_break` is the flag Ctrl+C sets
// (null: none).
int run_stdio_server(std::istream& in, std::ostream& out, std::function<std::string(int)> error_text,
                     std::atomic<bool>* user_break);

}  // namespace lsp
