/*
 * Moves the window table to and from its file and reports what goes wrong. On loading,
 * load_colour_file reads the whole file and passes the text to read_colour_table, which rebuilds
 * the table in place. The error number and the fault line travel back to load_colours, which hands
 * them to report_colour_fault. On saving, save_colors writes the text from colour_file_text and
 * logs the outcome.
 */
#include "shell/colours.hpp"

#include "base/error.hpp"
#include "base/text_file.hpp"
#include "platform/error_messages.hpp"
#include "presentation/error_report.hpp"

namespace shell {

using presentation::WindowAttrs;
using presentation::WindowTable;

std::string colour_file_text(const WindowTable& table) {
    std::string out;
    for (const WindowAttrs& entry : table.entries()) {
        out += format_colour_line({std::string(presentation::window_id_name(entry.id)), entry.name, entry.number,
                                   entry.screen_attr, entry.frame_attr});
        out += '\n';
    }
    return out;
}

std::optional<int> read_colour_table(std::string_view content, WindowTable& table, int* fault_line) {
    table.clear();
    std::optional<int> error;
    int line_number = 0;
    if (fault_line)
        *fault_line = 0;
    while (!content.empty() && !error) {
        ++line_number;
        std::size_t nl = content.find('\n');
        // Without a further line feed nl is npos and substr takes all that is left, so a last line
        // with no line break is read as well.
        std::string_view text = content.substr(0, nl);
        content = nl == std::string_view::npos ? std::string_view() : content.substr(nl + 1);
        if (text.find_first_not_of(" \t\r") == std::string_view::npos)
            continue;
        std::optional<ColourLine> line = parse_colour_line(text);
        if (!line)
            error = base::error_colour_syntax;
        // Looked up only for a well-formed line, so a syntax error is not replaced by the
        // unknown-window error.
        std::optional<presentation::WindowId> id =
            line ? presentation::window_id_from_name(line->id) : std::nullopt;
        if (line && !id)
            error = base::error_colour_window;
        if (error) {
            if (fault_line)
                *fault_line = line_number;
            break;
        }
        // The casts lose nothing, since parse_colour_line refuses numbers outside the 16-bit
        // range.
        table.append({*id, line->name, static_cast<std::int16_t>(line->number),
                      static_cast<std::int16_t>(line->screen_attr), static_cast<std::int16_t>(line->frame_attr)});
    }
    const WindowTable defaults = WindowTable::built_in();
    // This runs after a fault too. Windows already read from the file are found by their
    // identifier and keep their colours.
    for (const WindowAttrs& entry : defaults.entries())
        if (!table.lookup(entry.id))
            table.append(entry);
    return error;
}

void load_colours(presentation::WindowServices& services, const std::vector<std::string>& message_files,
                  const std::string& path) {
    int fault_line = 0;
    if (std::optional<int> error = load_colour_file(services.table(), path, &fault_line))
        report_colour_fault(services, message_files, *error, fault_line, path);
}

void report_colour_fault(presentation::WindowServices& services, const std::vector<std::string>& message_files,
                         int number, int fault_line, const std::string& path) {
    std::string text = platform::error_message_text(message_files, number);
    // A fault line of 0 means the file could not be read at all, so there is no place to name.
    if (fault_line > 0)
        text += " Line " + std::to_string(fault_line) + " of " + base::file_name_of(path) + ".";
    presentation::report_error_text(services, text);
}

std::optional<int> load_colour_file(presentation::WindowTable& table, const std::string& path, int* fault_line) {
    if (fault_line)
        *fault_line = 0;
    // An absent file is no error. One that disappears between this test and the read comes back as
    // missing and is reported as an open error.
    if (!base::path_exists(path))
        return std::nullopt;
    base::ReadFailure why;
    std::optional<std::string> content = base::read_text_file(path, why);
    // The table is emptied only inside read_colour_table, so a file that cannot be read leaves it
    // unchanged.
    if (content)
        return read_colour_table(*content, table, fault_line);
    switch (why) {
    case base::ReadFailure::missing:
    case base::ReadFailure::no_permission:
    case base::ReadFailure::cannot_open:
    case base::ReadFailure::not_regular: return base::error_file_open;
    case base::ReadFailure::too_large: return base::error_out_of_memory;
    default: return base::error_file_read;
    }
}

void save_colors(presentation::WindowServices& services, const std::vector<std::string>& message_files,
                 const std::string& path) {
    // The absolute path serves the log lines; the write uses the path as given.
    std::string where = base::absolute_path(path);
    if (!base::write_file_atomic(path, colour_file_text(services.table()))) {
        presentation::report_error(services, message_files, base::error_file_write);
        services.log_event("colors not saved in " + where);
        return;
    }
    // Two lines: the path gets the whole width of the Events window.
    services.log_event(std::to_string(services.table().entries().size()) + " window colors saved in");
    services.log_event(where);
}

}  // namespace shell
