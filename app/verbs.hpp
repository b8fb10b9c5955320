#pragma once
// The entry points behind `vorkel`, `vorkel check`, `vorkel run` and `vorkel lsp`.

#include <string>
#include <vector>

namespace app {

using Args = std::vector<std::string>;  // the arguments after the verb

int check_verb(const Args& args);      // app/check_verb.cpp
int run_verb(const Args& args);        // app/run_verb.cpp
int lsp_verb(const Args& args);        // app/lsp_verb.cpp
int workbench(const std::string& program_path);              // app/workbench_main.cpp
int write_default_config(const std::string& path);           // app/workbench_main.cpp

}  // namespace app
