#pragma once
// The window table: for each named window of the program its window number
// and colours (window_attrs entries). Stored order matters: lookups take the
// first match, and the colour file is written in this order. "Replace" is
// remove-then-append, so a changed entry moves to the end.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace presentation {

enum class WindowId {
    about_w, colors_w, confirm_w, data_w, describe_w, discard_w, files_w, edit_w, interrupt_w, io_menu_w,
    load_w, msg_w, pick_w, question_w, rename_w, search_w, save_w, vrk_cues, vrk_menu_w, vrk_w,
};
constexpr int window_id_count = 20;

// The identifier's own name ("msg_w"), as written in the colour file.
std::string_view window_id_name(WindowId id);
std::optional<WindowId> window_id_from_name(std::string_view name);

struct WindowAttrs {
    WindowId id;
    std::string name;  // shown in the colour dialogs; "mwg_w" for msg_w
    std::int16_t number;
    std::int16_t screen_attr;
    std::int16_t frame_attr;  // 0: no frame
    friend bool operator==(const WindowAttrs&, const WindowAttrs&) = default;
};

// Window numbers the platform's components use (not in the table).
constexpr int menu_window_number = 81;      // menus, pick lists, file-name prompts
constexpr int cue_window_number = 83;       // the cue line
constexpr int sub_menu_window_number = 91;  // pull-down sub-menus

class WindowTable {
public:
    // The twenty entries the program starts with.
    static WindowTable built_in();

    // window_lookup: the first entry with that identifier.
    std::optional<WindowAttrs> lookup(WindowId id) const;
    // The first entry whose name equals the text exactly.
    std::optional<WindowAttrs> lookup_name(std::string_view name) const;
    const std::vector<WindowAttrs>& entries() const { return m_entries; }

    // Removes the first entry with that window number; false when none.
    bool remove_number(int number);
    void append(WindowAttrs entry);
    void clear() { m_entries.clear(); }

private:
    std::vector<WindowAttrs> m_entries;
};

}  // namespace presentation
