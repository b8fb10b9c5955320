/*
 * Runs one search on the screen: the question is printed in a window, the answer loop then drives
 * a view that writes answers and reads keys, and a final prompt may wait for the space bar. The
 * view holds only a reference to the SearchMode and forwards to its services and to the free
 * functions below. Writing goes to whichever window is current, so the search window has to be
 * made before the loop starts.
 */
#include "presentation/search_mode.hpp"

#include "platform/keys.hpp"
#include "presentation/error_report.hpp"
#include "presentation/screen_guards.hpp"
#include "printers/canonical_printer.hpp"

namespace presentation {

namespace {

constexpr platform::Attr pause_mark_attr = 15;  // white on black
constexpr std::string_view search_cue_text = " search...";

// A trailing newline leaves the cursor on a fresh line: "a\n" writes "a", breaks the line and ends
// the loop with nothing left.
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

// The search window as the answer loop's view: answers written at the
// cursor, waited on while pausing, errors in a message box.
class WindowView : public inference::SearchView {
public:
    explicit WindowView(SearchMode& mode) : m_mode(mode) {}
    void show_line(std::string_view line) override {
        write_text(m_mode.services.windows(), line);
        m_mode.services.windows().newline();
    }
    // The qualified name is needed: inside the class the bare name finds this member, which takes
    // no arguments.
    bool continue_wanted() override { return presentation::continue_wanted(m_mode.services, m_mode.kb); }
    void log_event(std::string_view text) override { m_mode.services.log_event(text); }
    void report_error(int number) override { report_search_error(m_mode.services, m_mode.message_files, number); }
    std::optional<int> run_trapped(const std::function<void()>& step) override {
        return m_mode.services.desktop().trap().run(step);
    }

private:
    SearchMode& m_mode;
};

void run_search(SearchMode& mode) {
    std::string question;
    // The question is dereferenced here, so run_search_mode has to test for it first.
    printers::print_question(question, *mode.kb.question());
    write_text(mode.services.windows(), question);
    mode.services.desktop().present_now();  // the first engine step may be a long one
    WindowView view(mode);
    if (inference::run_answer_loop(mode.start, view))
        wait_for_space(mode.services);
}

}  // namespace

bool continue_wanted(WindowServices& services, const frontend::KnowledgeBase& kb) {
    if (!kb.test_flag(frontend::Flag::pause_after_answers))
        return true;
    platform::WindowStack& windows = services.windows();
    platform::Point at = windows.cursor();
    // One blank cell is left after text: a cursor at column 7 marks column 8, while column 0 is
    // marked itself. Past the right edge the attribute is ignored and the cursor clipped.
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
    // Adds the blink bit to the colours already in use, so 7 becomes 135; write_run then keeps
    // these attributes.
    windows.set_run_attr(at, length, static_cast<platform::Attr>(attr | 128));
    windows.write_run(at, length, end_prompt_text);
    std::optional<WindowAttrs> search = services.table().lookup(WindowId::search_w);
    CueLineGuard cue(services, search ? to_attr(search->screen_attr) : platform::attr_normal, end_prompt_cue_text);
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
        // The inner block removes the window, then the cue line, before the exit event is logged.
        CueLineGuard cue(services, to_attr(search->screen_attr), search_cue_text);
        ScopedWindow window(services.windows(), {search->number, to_attr(search->screen_attr),
                                                 to_attr(search->frame_attr), "The answers that...", 0, 0, 24, 80});
        run_search(mode);
    }
    services.log_event("exit <search> mode.");
    return true;
}

}  // namespace presentation
