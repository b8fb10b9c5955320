#include <cstdio>

#include "app/verbs.hpp"

namespace app {

int run_verb(const Args&) {
    std::fputs("vorkel run: not available in this build\n", stderr);
    return 3;
}

}  // namespace app
