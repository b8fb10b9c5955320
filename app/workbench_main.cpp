#include <cstdio>

#include "app/verbs.hpp"

namespace app {

int workbench(const std::string&) {
    std::fputs("vorkel: the workbench is not available in this build\n", stderr);
    return 3;
}

int write_default_config(const std::string&) { return 0; }

}  // namespace app
