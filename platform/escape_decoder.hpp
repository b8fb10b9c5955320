#pragma once
// The fallback decoder for escape sequences that the terminal description
// does not name (ncurses hands them over as ESC and loose characters): one
// table from sequence to PC key, one decoder over the bytes after the ESC.
//
//   CSI (ESC [) and SS3 (ESC O) sequences up to their final byte:
//     F1-F5 as SS3 P..S, CSI 11~..15~, CSI [A..[E (Linux console);
//     F5-F12 as CSI 15~ 17~ 18~ 19~ 20~ 21~ 23~ 24~; arrows A B C D;
//     Home H 1~ 7~; End F 4~ 8~; Ins 2~; Del 3~; PgUp 5~; PgDn 6~;
//     Shift+Tab CSI Z; the bracketed-paste marks CSI 200~ and CSI 201~;
//     a ";m" parameter adds a modifier (2 Shift, 3 Alt,
//     5 Ctrl, combinations: Ctrl before Alt before Shift).
//   ESC letter: Alt+letter. ESC digit: F1..F10 (1 = F1, 0 = F10), the way out
//   when the terminal keeps the F-keys for itself.
// An unknown but complete sequence is dropped whole, never delivered as ESC
// and junk.

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/keys.hpp"

namespace platform {

enum class EscapeStatus {
    partial,   // more bytes may come (nothing buffered: a lone Esc)
    complete,  // `length` bytes form one sequence; `key` is empty when unknown.
               // Length 0: a lone Esc, the bytes after it are keys of their own.
};

struct EscapeDecode {
    EscapeStatus status = EscapeStatus::partial;
    std::size_t length = 0;
    std::optional<Key> key;
};

constexpr std::size_t max_escape_length = 16;

// Decodes what followed an ESC. A sequence longer than max_escape_length
// without its final byte is complete and unknown.
EscapeDecode decode_escape(std::string_view after_esc);

// The PC key of a key with an xterm modifier parameter (2 Shift, 3 Alt,
// 5 Ctrl, ...); nullopt when the PC has no such key.
std::optional<Key> modified_key(Key base, int modifier);

}  // namespace platform
