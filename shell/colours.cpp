#include "shell/colours.hpp"

#include "base/error.hpp"
#include "base/text_file.hpp"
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

std::optional<int> read_colour_table(std::string_view content, WindowTable& table) {
    table.clear();
    std::optional<int> error;
    while (!content.empty() && !error) {
        std::size_t nl = content.find('\n');
        std::string_view text = content.substr(0, nl);
        content = nl == std::string_view::npos ? std::string_view() : content.substr(nl + 1);
        if (text.find_first_not_of(" \t\r") == std::string_view::npos)
            continue;
        std::optional<ColourLine> line = parse_colour_line(text);
        if (!line) {
            error = base::error_colour_syntax;
            break;
        }
        std::optional<presentation::WindowId> id = presentation::window_id_from_name(line->id);
        if (!id) {
            error = base::error_colour_window;
            break;
        }
        table.append({*id, line->name, static_cast<std::int16_t>(line->number),
                      static_cast<std::int16_t>(line->screen_attr), static_cast<std::int16_t>(line->frame_attr)});
    }
    const WindowTable defaults = WindowTable::built_in();
    for (const WindowAttrs& entry : defaults.entries())
        if (!table.lookup(entry.id))
            table.append(entry);
    return error;
}

void load_colours(presentation::WindowServices& services, const std::vector<std::string>& message_files,
                  const std::string& path) {
    if (std::optional<int> error = load_colour_file(services.table(), path))
        presentation::report_error(services, message_files, *error);
}

std::optional<int> load_colour_file(presentation::WindowTable& table, const std::string& path) {
    if (!base::path_exists(path))
        return std::nullopt;
    std::optional<std::string> content = base::read_text_file(path);
    return content ? read_colour_table(*content, table) : std::optional<int>(base::error_file_read);
}

void save_colors(presentation::WindowServices& services, const std::vector<std::string>& message_files,
                 const std::string& path) {
    if (!base::write_file_atomic(path, colour_file_text(services.table())))
        presentation::report_error(services, message_files, base::error_file_write);
}

}  // namespace shell
