// The editor on a long description: Ctrl+End, then PgUp a number of times,
// then F10, on the headless backend, with the token colours on or off.
// Compare instruction counts, e.g.
//   valgrind --tool=callgrind build/editor_scroll_bench on 200
// against "on 0", "off 200" and "off 0": the difference between 200 and 0
// pages is the cost of 200 redraws, the rest the text and the first reading.
// usage: editor_scroll_bench on|off [PAGES] [MEGABYTES]

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/text_file.hpp"
#include "platform/desktop.hpp"
#include "platform/editor.hpp"
#include "platform/headless_backend.hpp"
#include "shell/token_colours.hpp"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: editor_scroll_bench on|off [PAGES] [MEGABYTES]\n");
        return 2;
    }
    bool colours = std::string(argv[1]) == "on";
    int pages = argc > 2 ? std::atoi(argv[2]) : 200;
    std::size_t bytes = static_cast<std::size_t>(argc > 3 ? std::atoi(argv[3]) : 10) * 1000 * 1000;
    std::optional<std::string> unit = base::read_text_file(VORKEL_SOURCE_DIR "/examples/tour.SAY");
    if (!unit)
        return 1;
    std::string text;
    while (text.size() < bytes)
        text += *unit;

    platform::HeadlessBackend backend;
    platform::UserBreak user_break;
    platform::Desktop desktop{backend, user_break};
    desktop.settings().editor.colours = colours;
    desktop.windows().make(platform::WindowSpec{17, 7, 43, "The given description...", 0, 0, 24, 80});
    std::string script = "C-End";
    for (int i = 0; i < pages; ++i)
        script += " PgUp";
    backend.push_script(script + " F10");
    platform::EditorRequest request;
    request.text = std::move(text);
    request.classifier = &shell::language_classifier();
    std::optional<platform::EditorResult> result = platform::run_editor(desktop, request);
    std::printf("%zu bytes, %d pages, status %d\n", request.text.size(), pages, result ? result->status : -1);
    return result && result->status == 0 ? 0 : 1;
}
