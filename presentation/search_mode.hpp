#pragma once
// The search mode: the stored question in the search window, its answers one
// per line (pausing after each while the pause flag is on, the cell after the
// answer marked), the count, the blinking end prompt, and the report of a
// run-time error, user break or abandoned search.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/knowledge_base.hpp"
#include "inference/search.hpp"
#include "presentation/window_services.hpp"

namespace presentation {

using inference::AnswerStream;
using inference::StartSearch;

constexpr std::string_view end_prompt_text = "[ press SPACE bar ]";
// The cue line while the end prompt waits (over the search's own cue).
constexpr std::string_view end_prompt_cue_text = "  Press SPACE bar to close the answers; other keys are ignored.";

struct SearchMode {
    WindowServices& services;
    std::vector<std::string> message_files;
    frontend::KnowledgeBase& kb;
    StartSearch start;
};

// run_search_mode: fails only when no question is stored (after the
// "<question> not compiled." box).
bool run_search_mode(SearchMode& mode);

// The parts, for tests and for the mode itself.
void wait_for_space(WindowServices& services);
// True when the user wants the next answer (always, while pausing is off).
bool continue_wanted(WindowServices& services, const frontend::KnowledgeBase& kb);
void report_search_error(WindowServices& services, const std::vector<std::string>& message_files, int number);

}  // namespace presentation
