#pragma once
// The load, save, rename and discard actions of the text menu: every question
// they ask and every Events line they write, over a host that answers the
// questions, shows the dialogs and touches the files. The text mode
// (shell/text_mode.hpp) is one such host; the tests script another.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "shell/ask_yes_no.hpp"
#include "shell/text_slots.hpp"

namespace shell {

enum class TextAction : unsigned char {
    vrk_text_edit,
    vrk_text_load,
    vrk_text_save,
    vrk_text_rename,
    vrk_text_discard,
};

// The menu texts, in menu order.
constexpr std::array<std::string_view, 5> text_action_labels = {
    "edit/compile text", "load text", "save text", "rename text", "discard text",
};
std::string_view text_action_label(TextAction action);

class TextActionHost {
public:
    virtual ~TextActionHost() = default;
    virtual SlotTable& slots() = 0;
    // True on yes; false on no and on Esc.
    virtual bool ask_yes_no(std::string_view question, YesNoDefault def) = 0;
    // The full path of the chosen file; nullopt when the user cancelled.
    virtual std::optional<std::string> choose_file_name(SlotKind slot, TextAction action,
                                                        std::string_view default_name) = 0;
    virtual void log_event(std::string_view text) = 0;
    virtual bool file_exists(const std::string& path) = 0;
    // The file's bytes; the actions convert them (base/text_encoding.hpp).
    virtual std::optional<std::string> read_file(const std::string& path) = 0;
    // Why a file could not be read or written ("it is a directory"), or ""
    // when unknown.
    virtual std::string read_problem(const std::string&) { return ""; }
    virtual std::string write_problem(const std::string&) { return ""; }
    // Writes the bytes as given; false (the old file left as it was) when the
    // file could not be written.
    virtual bool write_file(const std::string& path, std::string_view text) = 0;
    // A message box the user closes with a key.
    virtual void show_message(std::string_view text) = 0;
    virtual void clear_knowledge(SlotKind slot) = 0;
};

// discard_slot: file and text become nil and the slot's knowledge is cleared.
void discard_slot(TextActionHost& host, SlotKind slot);

// Each action returns true when it completed and false when the user declined
// a question or cancelled a dialog (or a file could not be read or written;
// the slot is then unchanged).
bool load_text(TextActionHost& host, SlotKind slot);
bool save_text(TextActionHost& host, SlotKind slot);
bool rename_text(TextActionHost& host, SlotKind slot);
bool discard_text(TextActionHost& host, SlotKind slot);

// The message shown when a file cannot be read (with the reason when there
// is one: "Cannot read PATH: it is a directory") or written.
std::string cannot_read_message(const std::string& path, const std::string& reason = "");
std::string cannot_write_message(const std::string& path, const std::string& reason = "");

}  // namespace shell
