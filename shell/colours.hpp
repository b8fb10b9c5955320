#pragma once
// The colour file "vrk.vga" and the window table: loaded once at start,
// written by "save colors". Errors are reported as run-time errors (message
// box, "Interrupt!" and the message in the Events window).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "presentation/window_services.hpp"
#include "presentation/window_table.hpp"
#include "shell/colour_file.hpp"

namespace shell {

// The whole table as the file holds it, one line per entry, each ended by a
// line break.
std::string colour_file_text(const presentation::WindowTable& table);

// Empties the table and appends one entry per line of `content` in file
// order. On a line of bad form (error_colour_syntax) or with an unknown
// window identifier (error_colour_window) reading stops there, the entries
// read before it staying, and the error number is returned. Either way the
// windows the file does not name are then appended from the built-in table,
// so every window of the program can still be opened.
// `fault_line`, when given, gets the 1-based number of the line that stopped
// the reading (0 when none did).
std::optional<int> read_colour_table(std::string_view content, presentation::WindowTable& table,
                                     int* fault_line = nullptr);

// Reads the colour file into the table: a missing file keeps the table as it
// is (nullopt); an unreadable one (a directory, say) or a malformed one gives
// the error number, the entries read before the fault kept.
std::optional<int> load_colour_file(presentation::WindowTable& table,
                                    const std::string& path = std::string(colour_file_name),
                                    int* fault_line = nullptr);

// A fault of the colour file reported as a run-time error, its message
// followed by the line it was met on: "... Line 3 of vrk.vga.".
void report_colour_fault(presentation::WindowServices& services, const std::vector<std::string>& message_files,
                         int number, int fault_line, const std::string& path);

// load_colour_file, and a fault reported (message box, Events).
void load_colours(presentation::WindowServices& services, const std::vector<std::string>& message_files,
                  const std::string& path = std::string(colour_file_name));

// "save colors": the table is written whole, replacing the file through a
// temporary one, and the Events window says how many entries went where; a
// failed write is reported (and logged with the place) and the old file kept.
void save_colors(presentation::WindowServices& services, const std::vector<std::string>& message_files,
                 const std::string& path = std::string(colour_file_name));

}  // namespace shell
