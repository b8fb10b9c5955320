#include "presentation/search_mode.hpp"

#include "platform/keys.hpp"
#include "presentation/error_report.hpp"
#include "presentation/screen_guards.hpp"
#include "printers/canonical_printer.hpp"

namespace presentation {

namespace {

constexpr platform::Attr pause_mark_attr = 15;  // white on black
constexpr std::string_view search_cue_text = " search...";

void write_text(platform::WindowStack& windows, std::string_view text) {
    while (!text.empty()) {
        std::size_t nl = text.find('\n');
        windows.write(text.substr(0, nl));
        if (nl == std::string_view::npos)
            return;
        windows.newline();
        text.remove_prefix(nl + 1);
    }
}

// The answer loop: each answer written, counted and, while pausing, waited
// on. Returns normally when the answers ran out or the user stopped them.
void answer_loop(SearchMode& mode, std::uint64_t& count) {
    platform::WindowStack& windows = mode.services.windows();
    std::unique_ptr<AnswerStream> answers = mode.start();
    count = 0;
    while (std::optional<std::string> line = answers->next_answer()) {
        write_text(windows, *line);
        windows.newline();
        ++count;
        if (!continue_wanted(mode.services, mode.kb)) {
            mode.services.log_event("<search> discontinued.");
            return;
        }
    }
}

void run_search(SearchMode& mode) {
    platform::WindowStack& windows = mode.services.windows();
    std::string question;
    printers::print_question(question, *mode.kb.question());
    write_text(windows, question);
    mode.services.desktop().present_now();  // the first engine step may be a long one
    std::uint64_t count = 0;
    std::optional<int> error = mode.services.desktop().trap().run([&] { answer_loop(mode, count); });
    if (error) {
        report_search_error(mode.services, mode.message_files, *error);
        mode.services.log_event("<search> not completed.");
        return;
    }
    windows.write(count_text(count));
    windows.newline();
    mode.services.log_event("<search> completed.");
    wait_for_space(mode.services);
}

}  // namespace

std::string count_text(std::uint64_t count) {
    if (count == 0)
        return "No.";
    if (count == 1)
        return "One <answer>.";
    return std::to_string(count) + " <answer>s.";
}

bool continue_wanted(WindowServices& services, const frontend::KnowledgeBase& kb) {
    if (!kb.test_flag(frontend::Flag::pause_after_answers))
        return true;
    platform::WindowStack& windows = services.windows();
    platform::Point at = windows.cursor();
    platform::Point mark{at.row, at.column == 0 ? 0 : at.column + 1};
    windows.set_attr_at(mark, pause_mark_attr);
    windows.set_cursor(mark);
    platform::Key key = services.desktop().read_key();
    return key.code != platform::code::esc;
}

void wait_for_space(WindowServices& services) {
    platform::WindowStack& windows = services.windows();
    platform::Point at = windows.cursor();
    int length = static_cast<int>(end_prompt_text.size());
    platform::Attr attr = windows.attr_at(at);
    windows.set_run_attr(at, length, static_cast<platform::Attr>(attr | 128));
    windows.write_run(at, length, end_prompt_text);
    while (services.desktop().read_key().code != ' ') {
    }
}

void report_search_error(WindowServices& services, const std::vector<std::string>& message_files, int number) {
    report_error(services, message_files, number);
}

bool run_search_mode(SearchMode& mode) {
    WindowServices& services = mode.services;
    if (!mode.kb.question()) {
        services.message_box("<question> not compiled.", EscMode::esc_disabled);
        return false;
    }
    services.log_event("\n<search> mode!");
    std::optional<WindowAttrs> search = services.table().lookup(WindowId::search_w);
    if (!search)
        return true;
    {
        CueLineGuard cue(services, to_attr(search->screen_attr), search_cue_text);
        ScopedWindow window(services.windows(), {search->number, to_attr(search->screen_attr),
                                                 to_attr(search->frame_attr), "The answers that...", 0, 0, 24, 80});
        run_search(mode);
    }
    services.log_event("exit <search> mode.");
    return true;
}

}  // namespace presentation
