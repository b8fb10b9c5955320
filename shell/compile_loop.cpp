/*
 * Runs the cycle of editing a slot's text and compiling it. edit_and_compile calls edit_text,
 * which stores a changed text in the slot, and then compile_slot, which reads the text back from
 * there. The edit-message store links the rounds: a rejected compile leaves its message in it, and
 * the next edit_text hands that message and its position to the editor. The loop ends on a
 * successful compile, on leaving the editor without accepting, or after repeated failures to run
 * it.
 */
#include "shell/compile_loop.hpp"

#include "base/text_encoding.hpp"
#include "base/text_file.hpp"
#include "platform/editor.hpp"
#include "presentation/error_report.hpp"
#include "presentation/screen_guards.hpp"
#include "shell/compile_pipeline.hpp"
#include "shell/token_colours.hpp"

namespace shell {

namespace {

using presentation::WindowId;

std::string name_of(SlotKind slot) { return std::string(slot_name(slot)); }

constexpr int edit_tries = 3;  // an editor that cannot be opened is given up after these

}  // namespace

void report_runtime_error(WorkbenchContext& ctx, int number) {
    presentation::report_error(ctx.services, ctx.message_files, number);
}

bool compile_slot(WorkbenchContext& ctx, SlotKind slot) {
    std::string text(text_of(ctx.slots.slot_record(slot).text));
    // The view ends where its text does, often in the middle of its last
    // line: the compile's lines start on a line of their own. Not presented
    // by itself, so that the next frame drawn holds "Scanning...".
    platform::WindowStack& windows = ctx.services.windows();
    if (windows.cursor().column != 0)
        windows.newline();
    return compile_text(slot, text, ctx.kb, ctx.messages, ctx.console);
}

std::optional<int> edit_text(WorkbenchContext& ctx, SlotKind slot, EditMode mode) {
    // A copy of the slot as it was before the edit; its text is what the result is later compared
    // with.
    const SlotState record = ctx.slots.slot_record(slot);
    std::optional<presentation::WindowAttrs> edit = ctx.services.table().lookup(WindowId::edit_w);
    // This return comes before the pending message is taken, so the message stays in the store.
    if (!edit)
        return std::nullopt;
    std::string text(text_of(record.text));
    platform::EditorRequest request;
    request.text = text;
    request.mode_text = mode == EditMode::read_write ? "EDIT" : "DISPLAY";
    if (record.text.state == TextState::marked)
        request.mode_text.insert(0, "*");
    request.file_text = record.file.is_nil() ? "" : base::screen_file_name(base::file_name_of(*record.file.pc_dos));
    // Taken out of the store, so a message is shown in one edit only, unless the editor cannot be
    // run and it is put back below.
    frontend::EditMessage pending = ctx.messages.take();
    request.message = pending.message;
    request.cursor = pending.position.value;
    request.insert_extension = std::string(slot_ext(slot));
    request.editable = mode == EditMode::read_write;
    request.help_file = ctx.help_file;
    request.classifier = &language_classifier();

    presentation::ScopedWindow window(
        ctx.services.windows(),
        {edit->number, presentation::to_attr(edit->screen_attr), presentation::to_attr(edit->frame_attr),
         slot == SlotKind::say ? "The given description..." : "The given question...", 0, 0, 24, 80});
    std::optional<platform::EditorResult> edited;
    try {
        edited = platform::run_editor(ctx.services.desktop(), request);
    } catch (platform::QuitRequest& quit) {
        // The program ends from the size notice: the text being edited is
        // kept in the slot, so that it is saved with the other changed texts.
        if (quit.editor_text && mode == EditMode::read_write)
            ctx.slots.set_slot_text(slot, SlotText::marked(std::move(*quit.editor_text)));
        // Cleared before the exception goes on, so that no outer handler finds a text that was
        // already moved into the slot. In read-only mode the text is simply dropped.
        quit.editor_text.reset();
        throw;
    }
    if (!edited) {
        if (!pending.message.empty())
            ctx.messages.set(pending.message, pending.position);  // for the next try
        return std::nullopt;
    }
    platform::EditorResult& result = *edited;

    std::string message;
    bool keep = false;
    // The order of the tests matters, because the question may come up only for a changed text
    // that was not accepted. F10 on a changed text keeps it unasked; Esc asks, and only a yes
    // discards it.
    if (mode == EditMode::read_only)
        message = name_of(slot) + " (readonly) exit.";
    else if (result.text == text)
        message = name_of(slot) + " not changed.";
    else if (result.status == platform::EditorStatus::accepted ||
             !ask(ctx, "Discard modified " + name_of(slot) + "?", YesNoDefault::default_is_no))
        keep = true;
    else
        message = "modified " + name_of(slot) + " discarded.";
    if (keep) {
        ctx.slots.set_slot_text(slot, SlotText::marked(std::move(result.text)));
        // The knowledge was compiled from the text just replaced, so it must not outlast it.
        ctx.slots.clear_knowledge(slot);
        message = name_of(slot) + " updated.";
    }
    ctx.services.log_event(message);
    window.close();
    return static_cast<int>(result.status);
}

EditOutcome edit_and_compile(WorkbenchContext& ctx, SlotKind slot) {
    presentation::CueLineGuard cue(ctx.services, screen_attr_of(ctx, WindowId::edit_w), edit_cue_text);
    // This stands for every way out of the loop but a successful compile, including an editor that
    // could not be run.
    EditOutcome outcome = EditOutcome::user_canceled_edit;
    // Counts over the whole action, as a successful edit does not set it back. Failures 1 and 2
    // try again and the third leaves the loop.
    int failures = 0;
    for (;;) {
        std::optional<int> status = edit_text(ctx, slot, EditMode::read_write);
        if (!status) {
            ctx.services.log_event(name_of(slot) + " edit failed!");
            if (++failures < edit_tries)
                continue;
            break;
        }
        // Leaving this way skips the compile, even if edit_text has just stored a changed text.
        if (*status != 0) {
            ctx.services.log_event(name_of(slot) + " edit canceled.");
            break;
        }
        bool compiled = false;
        // compile_slot lets platform errors through, so the trap catches them here and returns
        // their number. Such an error is reported and the editor opens again, instead of the
        // action ending.
        std::optional<int> error = ctx.services.desktop().trap().run([&] { compiled = compile_slot(ctx, slot); });
        if (error) {
            report_runtime_error(ctx, *error);
            continue;
        }
        // A rejected text falls through to the next round. F10 on an unchanged text gets here as
        // well and is compiled again.
        if (compiled) {
            ctx.services.log_event(name_of(slot) + " compiled.");
            ctx.messages.clear();
            outcome = EditOutcome::compile_succeeded;
            break;
        }
    }
    return outcome;
}

}  // namespace shell
