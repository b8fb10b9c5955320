#pragma once
// Keys as the PC keyboard delivers them: a character code 1..255, or code 0
// with the scan code of an extended key. One table names every key both ways
// ("Esc", "F10", "C-Left", "A-x", "C-c", "Enter"); the headless backend's key
// scripts and the tests use those names.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/key.hpp"

namespace platform {

using Key = base::Key;

// Character codes.
namespace code {
constexpr std::uint8_t backspace = 8;
constexpr std::uint8_t tab = 9;
constexpr std::uint8_t enter = 13;
constexpr std::uint8_t esc = 27;
constexpr std::uint8_t ctrl_c = 3;
}  // namespace code

// Scan codes of the extended keys (code 0).
namespace scan {
constexpr std::uint8_t shift_tab = 15;
constexpr std::uint8_t f1 = 59, f2 = 60, f3 = 61, f4 = 62, f5 = 63;
constexpr std::uint8_t f6 = 64, f7 = 65, f8 = 66, f9 = 67, f10 = 68;
constexpr std::uint8_t home = 71, up = 72, pgup = 73, left = 75, right = 77;
constexpr std::uint8_t end = 79, down = 80, pgdn = 81, ins = 82, del = 83;
constexpr std::uint8_t shift_f1 = 84, ctrl_f1 = 94, alt_f1 = 104;  // + 0..9 for F1..F10
constexpr std::uint8_t ctrl_left = 115, ctrl_right = 116, ctrl_end = 117, ctrl_pgdn = 118;
constexpr std::uint8_t ctrl_home = 119, ctrl_pgup = 132;
constexpr std::uint8_t f11 = 133, f12 = 134;
constexpr std::uint8_t shift_f11 = 135, shift_f12 = 136, ctrl_f11 = 137, ctrl_f12 = 138;
constexpr std::uint8_t alt_f11 = 139, alt_f12 = 140;
constexpr std::uint8_t ctrl_up = 141, ctrl_down = 145;
// Not PC keys: the marks a terminal puts around pasted text (bracketed
// paste), delivered as keys so that the editor can take a paste as one.
constexpr std::uint8_t paste_begin = 250, paste_end = 251;
}  // namespace scan

constexpr Key char_key(std::uint8_t code) { return Key{code, 0}; }
constexpr Key extended_key(std::uint8_t scan_code) { return Key{0, scan_code}; }

inline bool is_char(Key k, std::uint8_t code) { return k.code == code; }
inline bool is_extended(Key k, std::uint8_t scan_code) { return k.code == 0 && k.scan == scan_code; }

// The scan code of Alt+letter (the PC keyboard's letter rows), 0 for a
// character that is not a letter.
std::uint8_t alt_scan(char letter);
// The letter of an Alt+letter scan code, 0 for any other scan code.
char alt_letter(std::uint8_t scan_code);

// The key's name: "Esc", "Enter", "Tab", "Backspace", "Space", "F1".."F12",
// "S-F1", "C-F1", "A-F1", "Up", "C-Left", "A-x", "C-a" (Ctrl+letter), a
// printable character as itself, anything else as "#NN" (character code) or
// "#0:NN" (scan code).
std::string key_name(Key key);
// The key of a name key_name gives; nullopt for an unknown name.
std::optional<Key> parse_key_name(std::string_view name);

}  // namespace platform
