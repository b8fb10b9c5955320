/*
 * Holds the built-in key-hint texts and fills new settings from them. Both tables are tied to
 * KeyHint: its numeric value is the index into the defaults and into the texts of a Settings
 * object. Replaced defaults are kept in a second table, so that stored settings can be moved on to
 * the present wording.
 */
#include "platform/settings.hpp"

namespace platform {

namespace {

struct HintDefault {
    std::string_view title;
    std::string_view text;
};

// In the order of KeyHint; every text fits 80 columns.
constexpr std::array<HintDefault, key_hint_count> hint_defaults = {{
    {"editor", "[edit] F1=help  F5=zoom  F6=colours  F7=Xcopy  F8=Xedit  F10=compile  ESC=exit"},
    {"editor block", "[block] F3=start/end  Alt+C=copy  ^X=move  ^D=delete  F4=hide  ^Z=undo"},
    {"editor, view only", "[view] Arrows PgUp PgDn=move  ^F=find  F5=zoom  F10=go on  Esc=leave  F1=help"},
    {"help viewer", "[help] Arrows PgUp PgDn=scroll  Home End=top bottom  Esc=back"},
    {"line input", "[line] Type the text  Left Right Home End=move  Enter=accept  Esc=cancel"},
    {"pick list", "[view] Type 1st letter of menu item or highlight & type CR/Enter      ESC=exit"},
    {"long list", "[list] Up Down PgUp PgDn Home End=move  Enter=choose  Esc=cancel"},
    {"file-name prompt", "[file] Type a name or a mask with * or ?  Enter=accept  Esc=cancel"},
    {"directory list", "[dir] Arrows=move  Enter=choose the file  Esc=cancel"},
    {"colour chooser", "[colour] Arrows=choose a colour  Enter or F10=select  Esc=keep the old one"},
    {"menu bar", "[main] Type 1st letter of menu item or highlight & type CR/Enter"},
    {"sub-menu", "[menu] Up Down=move  Enter or 1st letter=choose (again: next)  F1=help  Esc=back"},
    {"key-hint list", "[aux] Up Down or 1st letter=pick a line  Enter=edit it  Esc=done"},
    {"key-hint line", "[aux line] Edit the line above  Enter=keep  Esc=undo the changes"},
}};

// Default texts of earlier programs that today's defaults replace.
struct OldDefault {
    // Says which text the old wording belonged to; the same wording under another hint is left
    // alone.
    KeyHint hint;
    std::string_view text;
};
// A default that is reworded needs its former text added here, or stored copies of it stay as they
// are.
constexpr OldDefault old_defaults[] = {
    {KeyHint::editor, "[edit] F10=accept  Esc=leave  F1=help  F5=zoom  F7=Xcopy  F8=Xedit  ^F=find"},
};

}  // namespace

void Settings::renew_old_default_hints() {
    for (const OldDefault& old : old_defaults) {
        std::string& text = key_hints[static_cast<std::size_t>(old.hint)];
        // Only an exact match is replaced, so a text the user changed by even one character is
        // kept.
        if (text == old.text)
            text = std::string(hint_defaults[static_cast<std::size_t>(old.hint)].text);
    }
}

std::string_view key_hint_title(KeyHint hint) { return hint_defaults[static_cast<std::size_t>(hint)].title; }

// The editor settings are not touched here and keep their member initialisers, such as a tab width
// of 8.
Settings Settings::defaults() {
    Settings s;
    for (std::size_t i = 0; i < hint_defaults.size(); ++i)
        s.key_hints[i] = std::string(hint_defaults[i].text);
    return s;
}

}  // namespace platform
