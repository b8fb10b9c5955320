#pragma once
// The "edit/compile text" action: the slot's text in the full-screen editor,
// compiled on F10, the editor reopened at the fault until the text compiles or
// the user leaves with Esc.

#include <optional>

#include "shell/workbench_context.hpp"

namespace shell {

enum class EditMode : unsigned char { read_write, read_only };
enum class EditOutcome : unsigned char { compile_succeeded, user_canceled_edit };

EditOutcome edit_and_compile(WorkbenchContext& ctx, SlotKind slot);

// Runs the editor once on the slot's text and applies the result: the
// editor's status (0 F10, 1 Esc), or nullopt when it could not be run.
std::optional<int> edit_text(WorkbenchContext& ctx, SlotKind slot, EditMode mode);

// The slot's pipeline (compile_text) on its text, its lines written from the
// start of a line of the current window; on a rejection the slot's
// knowledge is cleared and false returned. Runs unguarded: platform errors
// pass through.
bool compile_slot(WorkbenchContext& ctx, SlotKind slot);

void report_runtime_error(WorkbenchContext& ctx, int number);

constexpr std::string_view edit_cue_text =
    "[edit] F1=help  F5=zoom  F7=Xcopy  F8=Xedit  F10=compile              ESC=exit";

}  // namespace shell
