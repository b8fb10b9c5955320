#pragma once
// The entry points behind `vorkel`, `vorkel check`, `vorkel run` and `vorkel lsp`.

#include <string>
#include <vector>

namespace app {

using Args = std::vector<std::string>;  // the arguments after the verb

// Runs a batch verb: the message of exhausted memory is read first, while
// there is memory to read it, and memory that runs out outside the verb's own
// traps still ends it with that message (status 2) instead of an abort.
int run_batch_verb(int (*verb)(const Args&), const Args& args);  // app/batch_compile.cpp

int check_verb(const Args& args);      // app/check_verb.cpp
int run_verb(const Args& args);        // app/run_verb.cpp
int lsp_verb(const Args& args);        // app/lsp_verb.cpp
int workbench(const std::string& program_path);              // app/workbench_main.cpp
int write_default_config(const std::string& path);           // app/workbench_main.cpp

}  // namespace app
