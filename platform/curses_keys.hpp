#pragma once
// ncurses input to PC keys: the table of ncurses key codes (F-keys with
// their Shift/Ctrl/Alt forms, the cursor block, shifted forms as unshifted),
// the characters (Enter, Backspace, Ctrl+letters, CP437 for the rest) and the
// modified cursor keys that terminfo names only as extended capabilities
// (kLFT5, kUP3, ...), whose codes are known at run time. No curses in this
// header: codes are plain ints.

#include <optional>
#include <unordered_map>

#include "platform/keys.hpp"

namespace platform {

using ExtraKeyCodes = std::unordered_map<int, Key>;

// A code that get_wch returned with KEY_CODE_YES. nullopt: no key (unknown
// codes and KEY_RESIZE, which the backend handles itself).
std::optional<Key> key_from_curses_code(int code, const ExtraKeyCodes& extra);

// A character that get_wch returned with OK, other than Esc (27), which
// starts the escape decoder. nullopt: dropped.
std::optional<Key> key_from_character(char32_t ch);

// The codes of the modified keys the current terminal description names
// (needs an initialised terminal).
ExtraKeyCodes extra_key_codes();

}  // namespace platform
