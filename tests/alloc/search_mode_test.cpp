// The workbench's search with memory running out at every allocation in turn:
// each ends in the message box and the Events lines of the error, and the
// workbench goes on (the same search runs again).

#include <string>
#include <vector>

#include "platform/error_messages.hpp"
#include "shell/main_menu.hpp"
#include "shell/text_mode.hpp"
#include "tests/alloc/child_run.hpp"
#include "tests/shell/workbench_fixture.hpp"

namespace alloc_test {
namespace {

constexpr std::int64_t headroom = std::int64_t(4) << 20;

class SearchOutOfMemory : public shell::testing::WorkbenchTest {
protected:
    void compile(shell::SlotKind slot, const std::string& name, const std::string& text) {
        write_file(name, text);
        keys("l \"" + name + "\" Enter");
        shell::run_text_mode(ctx, slot);
        keys("e F10");
        ASSERT_FALSE(runs_out_of_keys([&] { shell::run_text_mode(ctx, slot); })) << seen();
    }

    // One search of the runaway question, memory running out at allocation
    // n (or only at the headroom); what went wrong, or "".
    std::string search_once(std::uint64_t n) {
        keys("Space");  // closes the message box
        arm(n, headroom);
        bool escaped = false;
        try {
            // As the main menu runs it, under the menu's guard.
            shell::main_menu_action(session, 5, 0);
        } catch (...) {
            escaped = true;
        }
        disarm();
        if (escaped)
            return "an exception left the menu action";
        if (seen_row(9).find(" Out of memory. ") == std::string::npos)
            return "no message box:\n" + seen();
        // Inside the search mode the mode reports it; before the mode
        // begins, the menu does.
        std::vector<std::string> in_mode{"Interrupt!", "Out of memory.", "<search> not completed.",
                                         "exit <search> mode."};
        std::vector<std::string> before{"Interrupt!", "Out of memory."};
        if (last_events(4) != in_mode && (n == 0 || last_events(2) != before))
            return "Events:\n" + now();
        return "";
    }

    // The search with the limit at allocation n, then (`again`) once more
    // with no limit but the headroom: 0 when they went as they should.
    int search_twice(std::uint64_t n, bool again) {
        std::string problem = search_once(n);
        if (problem.empty() && again) {
            problem = search_once(0);
            if (!problem.empty())
                problem = "the second search: " + problem;
        }
        std::fputs(problem.c_str(), stderr);
        return problem.empty() ? 0 : 1;
    }
};

TEST_F(SearchOutOfMemory, AtEveryAllocationTheBoxShowsAndTheWorkbenchGoesOn) {
    platform::preload_error_messages(session.message_files);
    // The menu's table is built when the bar is first drawn, long before any
    // action runs; here too, so that it is not built under the limit.
    shell::main_menu_entries();
    compile(shell::SlotKind::say, "r.SAY",
            "$topic @r({$number})\n$para @r\n$rule @r(N) $if $add(N, 1, M), @r(M), $yes.\n$end_para\n");
    compile(shell::SlotKind::ask, "r.ASK", "$put({$quote}: \"hello\"), @r(0).\n");
    // The allocations counted are those of the second search.
    Outcome whole = run_in_child(dir, 0, INT64_MAX, [&] { return search_twice(0, true); });
    ASSERT_EQ(whole.status, 0) << whole.err;
    std::uint64_t total = whole.allocations;
    ASSERT_GT(total, 10u);
    // Every allocation of the search mode's set-up, the engine's start and
    // its first steps (where each allocation site of the path is met), then
    // a sample of the later ones, which repeat those sites.
    std::vector<std::uint64_t> limits;
    for (std::uint64_t n = 1; n <= std::min<std::uint64_t>(total, 1500); ++n)
        limits.push_back(n);
    for (std::uint64_t n = 1500; n < total; n = n * 3 / 2)
        limits.push_back(n + 1);
    for (std::uint64_t n : limits) {
        bool again = n % 8 == 0 || n > 1500;  // that the workbench goes on, for a sample
        Outcome got = run_in_child(dir, 0, INT64_MAX, [&] { return search_twice(n, again); });
        ASSERT_EQ(got.signal, 0) << "memory runs out at allocation " << n;
        ASSERT_NE(got.status, 128 + SIGABRT) << "memory runs out at allocation " << n << ": aborted at\n" << got.err;
        ASSERT_EQ(got.status, 0) << "memory runs out at allocation " << n << ": " << got.err;
    }
}

}  // namespace
}  // namespace alloc_test
