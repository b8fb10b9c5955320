#include <cstdio>
#include <cstring>
#include <string>

#include "app/verbs.hpp"

namespace {

void usage(std::FILE* out) {
    std::fputs("usage: vorkel                          start the workbench\n"
               "       vorkel check [--log] DESCRIPTION [QUESTION]\n"
               "       vorkel run [--log] DESCRIPTION QUESTION\n"
               "       vorkel lsp                      the language server, on stdin and stdout\n",
               out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return app::workbench(argv[0]);
    std::string verb = argv[1];
    app::Args args(argv + 2, argv + argc);
    if (verb == "check")
        return app::check_verb(args);
    if (verb == "run")
        return app::run_verb(args);
    if (verb == "lsp")
        return app::lsp_verb(args);
    if (verb == "--write-default-config" && args.size() == 1)
        return app::write_default_config(args[0]);
    if (verb == "--help" || verb == "-h") {
        usage(stdout);
        return 0;
    }
    usage(stderr);
    return 2;
}
