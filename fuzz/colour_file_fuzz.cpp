// vrk.vga: any bytes read as the colour file; whatever was read, written out
// and read again, gives the same table without a fault.

#include <cstddef>
#include <cstdint>
#include <string>

#include "presentation/window_table.hpp"
#include "shell/colours.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view content(reinterpret_cast<const char*>(data), size);
    presentation::WindowTable table = presentation::WindowTable::built_in();
    int line = 0;
    shell::read_colour_table(content, table, &line);
    if (line < 0)
        __builtin_trap();
    std::string written = shell::colour_file_text(table);
    presentation::WindowTable again = presentation::WindowTable::built_in();
    if (shell::read_colour_table(written, again) || again.entries() != table.entries())
        __builtin_trap();
    return 0;
}
