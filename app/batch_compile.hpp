#pragma once
// The compile step shared by `vorkel check` and `vorkel run`: the arguments,
// the source files, and the workbench's compile pipeline (compile_text) on
// one text, with stdout as the current window.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/batch_console.hpp"
#include "app/verbs.hpp"
#include "frontend/edit_messages.hpp"
#include "frontend/knowledge_base.hpp"
#include "shell/text_slots.hpp"

namespace app {

using shell::SlotKind;

struct SourceText {
    std::string path;
    std::string text;  // CP437, converted from the file as the workbench loads it
    bool utf8 = true;  // false: the file was taken byte for byte
};

// Whether every text was a UTF-8 file (the rule for the output's encoding).
bool all_utf8(const std::vector<SourceText>& sources);

// What a compile shows on stdout.
enum class CompileOutput {
    as_written,   // the stages' output as they write it, then the print of the accepted text
    on_rejection  // the stages' output only when a stage rejects the text
};

struct BatchArgs {
    bool log_events = false;
    std::vector<std::string> paths;
};

// A leading --log turns the Events lines on; every other argument is a path.
BatchArgs parse_batch_args(const Args& args);

// Reads one text; when it cannot, says so on stderr as "vorkel VERB: cannot
// read PATH: REASON".
std::optional<SourceText> read_source(std::string_view verb, const std::string& path);

// Compiles one text into `kb` and logs "<slot> compiled.". A rejected text
// leaves its slot of `kb` empty and is reported on stderr at its line and
// column.
bool compile_source(SlotKind slot, const SourceText& source, frontend::KnowledgeBase& kb,
                    frontend::EditMessages& messages, BatchConsole& console, CompileOutput output);

// Where the messages of run-time errors are looked up.
std::vector<std::string> message_files();

// The numbered message of a run-time error the trap caught, on stderr.
void report_run_time_error(BatchConsole& console, const std::vector<std::string>& files, int error);

}  // namespace app
