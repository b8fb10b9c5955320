#pragma once
// The one error type that crosses layers. Raised anywhere, caught by the trap
// (platform/trap.hpp), which hands back its number.

#include <cstdio>
#include <cstdlib>

namespace base {

// Error numbers. Their messages live in VRK.ERR; a number without a message
// is shown as "Error No. = " and the number.
enum ErrorNumber : int {
    error_abandoned = 0,          // the engine gave up the search
    error_stack_overflow = 1010,  // proof deeper than the configured limit
    error_integer_overflow = 1031,
    error_user_break = 1050,      // Ctrl+C (Ctrl+Break)
    error_out_of_memory = 1060,
    error_file_open = 1100,       // a file could not be opened
    error_file_read = 1101,
    error_file_write = 1102,
    error_end_of_input = 1110,    // batch: the console input ended
    error_colour_syntax = 1200,   // vrk.vga: a line of bad form
    error_colour_window = 1201,   // vrk.vga: unknown window identifier
};

struct Error {
    int number;
};

[[noreturn]] inline void raise(int number) { throw Error{number}; }

[[noreturn]] inline void assert_failed(const char* expr, const char* file, int line) {
    std::fprintf(stderr, "vorkel: assertion failed: %s at %s:%d\n", expr, file, line);
    std::abort();
}

}  // namespace base

// Invariants: names the file and line when they do not hold.
#define vorkel_assert(expr) ((expr) ? void(0) : ::base::assert_failed(#expr, __FILE__, __LINE__))
