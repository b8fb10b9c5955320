#pragma once
// The platform's settings, kept in "CONFIG.VRK" (platform/settings_file.hpp):
// the editor's settings and the fourteen key-hint texts that the components
// show on their cue lines. The texts are edited by the "aux status lines"
// entry and written back at exit.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

enum class KeyHint {
    editor, editor_block, editor_view, help_viewer, line_input, pick_list, long_list,
    file_prompt, directory_list, colour_chooser, menu_bar, sub_menu, key_hint_list, key_hint_line,
};
constexpr int key_hint_count = 14;
constexpr int key_hint_width = 80;  // columns of one text

// A short name of each text, for the list of the key-hint editor.
std::string_view key_hint_title(KeyHint hint);

struct EditorSettings {
    bool insert_mode = true;
    bool auto_indent = true;
    std::uint8_t tab_width = 8;
    bool colours = true;  // the editor shows the tokens of a text in colours (F6)
    friend bool operator==(const EditorSettings&, const EditorSettings&) = default;
};

struct Settings {
    std::array<std::string, key_hint_count> key_hints;  // each at most 80 bytes
    EditorSettings editor;

    static Settings defaults();
    // Key-hint texts that still hold the default of an earlier program (one
    // that lacked a key today's default names) become today's default.
    void renew_old_default_hints();
    const std::string& key_hint(KeyHint hint) const { return key_hints[static_cast<std::size_t>(hint)]; }
    friend bool operator==(const Settings&, const Settings&) = default;
};

}  // namespace platform
