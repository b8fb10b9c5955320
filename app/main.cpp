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

// Output that could not be written (a full disk, a closed stream) is a
// failure whatever the verb made of its work: status 2, and a line on
// stderr when stdout is the stream that failed.
int with_output_checked(int status) {
    bool out_failed = std::fflush(stdout) != 0 || std::ferror(stdout);
    if (out_failed)
        std::fputs("vorkel: cannot write to standard output\n", stderr);
    bool err_failed = std::fflush(stderr) != 0 || std::ferror(stderr);
    return out_failed || err_failed ? 2 : status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return app::workbench(argv[0]);
    std::string verb = argv[1];
    app::Args args(argv + 2, argv + argc);
    if (verb == "check")
        return with_output_checked(app::run_batch_verb(app::check_verb, args));
    if (verb == "run")
        return with_output_checked(app::run_batch_verb(app::run_verb, args));
    if (verb == "lsp")
        return app::lsp_verb(args);
    if (verb == "--write-default-config" && args.size() == 1)
        return app::write_default_config(args[0]);
    if (verb == "--help" || verb == "-h") {
        usage(stdout);
        return with_output_checked(0);
    }
    usage(stderr);
    return 2;
}
