#pragma once
// The compile pipeline of a text slot: scan the text, parse it into the
// knowledge base and print the accepted text back, reporting each stage on the
// console and in the Events log. Screen-free: the workbench's compile step and
// the batch verbs `check` and `run` all call compile_text, so they run exactly
// the same steps.
//
// The text is checked by a scan that keeps nothing, then parsed from a token
// stream that holds only the tokens of the statement being read. The parser
// copies every name and string it stores into the knowledge base's arenas, so
// the text need not outlive the call.

#include <string_view>

#include "frontend/console.hpp"
#include "frontend/edit_messages.hpp"
#include "frontend/knowledge_base.hpp"
#include "shell/text_slots.hpp"

namespace shell {

// Writes text that may hold '\n' line breaks through write() and newline().
void write_lines(frontend::Console& console, std::string_view text);

// "Scanning...", the scan, the event "<description> scanned.", "Parsing...",
// the parse, the event "<description> parsed.", then a blank line,
// "<description> accepted:" and the stored text in canonical form (for the
// question slot "<question>", and the question replaces the stored one).
// False when a stage rejected the text: its message is then in the
// edit-message store and the slot's knowledge is cleared.
bool compile_text(SlotKind slot, std::string_view text, frontend::KnowledgeBase& kb,
                  frontend::EditMessages& messages, frontend::Console& console);

// The knowledge compiled from a slot: for the description every map, topic
// and the question; for the question the question only.
void clear_knowledge(frontend::KnowledgeBase& kb, SlotKind slot);

}  // namespace shell
