#include <cstdio>

#include "app/verbs.hpp"

namespace app {

int check_verb(const Args&) {
    std::fputs("vorkel check: not available in this build\n", stderr);
    return 3;
}

}  // namespace app
