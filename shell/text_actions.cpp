/*
 * Carries a slot through load, save, rename and discard. Each action looks at the slot's state
 * (nil, clean or marked) to decide whether to ask, gets a path where it needs one, and changes the
 * slot only after the last question, cancel or file error that could stop it. Load and discard
 * also call clear_knowledge; save and rename do not. Questions, dialogs, files and the log are
 * reached through the host, so the same steps run over a different host unchanged.
 */
#include "shell/text_actions.hpp"

#include <algorithm>
#include <cctype>

#include "base/text_encoding.hpp"

namespace shell {

namespace {

std::string name_of(SlotKind slot) { return std::string(slot_name(slot)); }

// Without a slash the whole string is the name; a path ending in a slash gives "".
std::string base_name(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The character goes in as unsigned char because std::tolower is undefined for negative values,
// which a plain char above 127 may have.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Asks for the file name and logs the chosen path (as the screen shows
// names; the path itself is spelled as on disk).
std::optional<std::string> ask_path(TextActionHost& host, SlotKind slot, TextAction action,
                                    std::string_view default_name) {
    // The path is logged as soon as it is chosen, so the line appears even when a later question
    // or a file error stops the action.
    std::optional<std::string> path = host.choose_file_name(slot, action, default_name);
    if (path)
        host.log_event(base::screen_file_name(*path));
    return path;
}

}  // namespace

// The enum value is the index, so TextAction and text_action_labels must keep the same order:
// vrk_text_save is 2 and gives "save text".
std::string_view text_action_label(TextAction action) {
    return text_action_labels[static_cast<std::size_t>(action)];
}

std::string cannot_read_message(const std::string& path, const std::string& reason) {
    return "Cannot read " + base::screen_file_name(path) + (reason.empty() ? "" : ": " + reason);
}
std::string cannot_write_message(const std::string& path, const std::string& reason) {
    return "Cannot write " + base::screen_file_name(path) + (reason.empty() ? "" : ": " + reason);
}

// Asks nothing and logs nothing; callers must have settled both the question and the log line
// themselves.
void discard_slot(TextActionHost& host, SlotKind slot) {
    host.slots().set_slot(slot, SlotFile::nil(), SlotText::nil());
    host.clear_knowledge(slot);
}

bool load_text(TextActionHost& host, SlotKind slot) {
    const SlotState& record = host.slots().slot_record(slot);
    // Only a marked text would be lost by loading, so nil and clean slots go straight to the
    // dialog.
    if (record.text.state == TextState::marked &&
        !host.ask_yes_no(name_of(slot) + " has changed: load anyway?", YesNoDefault::default_is_no))
        return false;
    std::optional<std::string> path = ask_path(host, slot, TextAction::vrk_text_load, "");
    if (!path)
        return false;
    std::string text;
    base::FileEncoding encoding = base::FileEncoding::utf8;
    // Existence is tested before reading to keep two cases apart: a missing file may be replaced
    // by a nil text, while one that exists but cannot be read gives a message and ends the load.
    if (host.file_exists(*path)) {
        std::optional<std::string> content = host.read_file(*path);
        if (!content) {
            std::string message = cannot_read_message(*path, host.read_problem(*path));
            host.show_message(message);
            host.log_event(message);
            return false;
        }
        base::DecodedText decoded = base::decode_file_text(std::move(*content));
        text = std::move(decoded.text);
        encoding = decoded.encoding;
    } else {
        std::string question(1, '"');
        question += base::screen_file_name(base_name(*path));
        question += "\" doesn't exist: load nil text?";
        if (!host.ask_yes_no(question, YesNoDefault::default_is_no))
            return false;
        // The slot will be bound to the path and count as clean although no file is there yet; the
        // encoding stays at UTF-8, set above.
        text = "/* nil load text */";
    }
    // First change to the slot; every earlier return leaves its old text, file and knowledge in
    // place. The encoding is remembered so that save_text can write the file back the way it was
    // read.
    host.slots().set_slot(slot, SlotFile::dos(*path), SlotText::clean(std::move(text)));
    host.slots().set_file_encoding(slot, encoding);
    host.clear_knowledge(slot);
    host.log_event(name_of(slot) + " loaded.");
    return true;
}

bool save_text(TextActionHost& host, SlotKind slot) {
    const SlotState& record = host.slots().slot_record(slot);
    std::string text;
    // Nil and clean texts have nothing new to write, so saving them needs a yes; a marked one goes
    // on without a question.
    switch (record.text.state) {
    case TextState::nil:
        if (!host.ask_yes_no(name_of(slot) + " is nil: save anyway?", YesNoDefault::default_is_no))
            return false;
        text = "/* this is a saved nil text */";
        break;
    case TextState::clean:
        if (!host.ask_yes_no(name_of(slot) + " is clean: save anyway?", YesNoDefault::default_is_no))
            return false;
        text = record.text.text;
        break;
    case TextState::marked:
        text = record.text.text;
        break;
    }
    // A slot without a file offers a pattern such as "*.ext" instead of a name, so the dialog
    // starts from the slot's extension.
    std::string default_name =
        record.file.is_nil() ? "*." + std::string(slot_ext(slot)) : *record.file.pc_dos;
    std::optional<std::string> path = ask_path(host, slot, TextAction::vrk_text_save, default_name);
    if (!path)
        return false;
    // Asked even when the path is the slot's own file. Unlike the other questions here, yes is the
    // default.
    if (host.file_exists(*path) &&
        !host.ask_yes_no("File exists: overwrite?", YesNoDefault::default_is_yes))
        return false;
    // The slot keeps the decoded text; only the bytes written are converted. On failure the slot
    // is not touched, so a marked text is still marked and can be saved elsewhere.
    if (!host.write_file(*path, base::encode_file_text(text, host.slots().file_encoding(slot)))) {
        std::string message = cannot_write_message(*path, host.write_problem(*path));
        host.show_message(message);
        host.log_event(message);
        return false;
    }
    host.slots().set_slot(slot, SlotFile::dos(*path), SlotText::clean(std::move(text)));
    host.log_event(name_of(slot) + " saved.");
    return true;
}

// Changes only the file the slot is bound to: nothing on disk is renamed or written.
bool rename_text(TextActionHost& host, SlotKind slot) {
    const SlotState& before = host.slots().slot_record(slot);
    std::string default_name =
        before.file.is_nil() ? lower("temp." + std::string(slot_ext(slot))) : *before.file.pc_dos;
    std::optional<std::string> path = ask_path(host, slot, TextAction::vrk_text_rename, default_name);
    if (!path)
        return false;
    const SlotState& record = host.slots().slot_record(slot);
    switch (record.text.state) {
    case TextState::nil:
        host.slots().set_slot_file(slot, SlotFile::dos(*path));
        host.log_event("nil " + name_of(slot) + " renamed.");
        return true;
    // The text has not been written under the new name, so it can no longer count as clean;
    // marking it makes later load and discard ask first.
    case TextState::clean: {
        std::string text = record.text.text;
        host.slots().set_slot(slot, SlotFile::dos(*path), SlotText::marked(std::move(text)));
        host.log_event("clean " + name_of(slot) + " renamed & marked.");
        return true;
    }
    case TextState::marked:
        // This question comes after the dialog, so a no drops the path just chosen; the text would
        // stay marked either way.
        if (!host.ask_yes_no(name_of(slot) + " has changed: rename anyway?",
                             YesNoDefault::default_is_no))
            return false;
        host.slots().set_slot_file(slot, SlotFile::dos(*path));
        host.log_event("marked " + name_of(slot) + " renamed.");
        return true;
    }
    return false;
}

// The branches differ in the log line and in the question, which only a marked text needs.
bool discard_text(TextActionHost& host, SlotKind slot) {
    switch (host.slots().slot_record(slot).text.state) {
    case TextState::nil:
        discard_slot(host, slot);
        host.log_event("nil " + name_of(slot) + " discarded.");
        return true;
    case TextState::clean:
        discard_slot(host, slot);
        host.log_event("clean " + name_of(slot) + " discarded.");
        return true;
    case TextState::marked:
        if (!host.ask_yes_no(name_of(slot) + " has changed: discard anyway?",
                             YesNoDefault::default_is_no))
            return false;
        discard_slot(host, slot);
        host.log_event("marked " + name_of(slot) + " discarded.");
        return true;
    }
    return false;
}

}  // namespace shell
