#pragma once
// The compile step shared by `vorkel check` and `vorkel run`: the arguments,
// the source files, and the scan and parse of one text the way the compile
// step of the workbench runs them, with stdout as the current window.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/batch_console.hpp"
#include "app/verbs.hpp"
#include "frontend/edit_messages.hpp"
#include "frontend/knowledge_base.hpp"

namespace app {

enum class Slot { description, question };

struct SourceText {
    std::string path;
    std::string text;
};

// What a compile shows on stdout.
enum class CompileOutput {
    as_written,   // the stages' output as they write it, then the print of the accepted text
    on_rejection  // the stages' output only when a stage rejects the text
};

struct BatchArgs {
    bool log_events = false;
    std::vector<std::string> paths;
};

// "<description>" or "<question>".
std::string_view slot_name(Slot slot);

// A leading --log turns the Events lines on; every other argument is a path.
BatchArgs parse_batch_args(const Args& args);

// Reads one text; when it cannot, says so on stderr as "vorkel VERB: cannot
// read PATH".
std::optional<SourceText> read_source(std::string_view verb, const std::string& path);

// Scans and parses one text into `kb`. A rejected text leaves its slot of
// `kb` empty and is reported on stderr at its line and column.
bool compile_text(Slot slot, const SourceText& source, frontend::KnowledgeBase& kb,
                  frontend::EditMessages& messages, BatchConsole& console, CompileOutput output);

// The numbered message of a run-time error the trap caught, on stderr.
void report_run_time_error(BatchConsole& console, int error);

}  // namespace app
