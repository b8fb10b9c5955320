#include "platform/file_dialog.hpp"

#include "base/text_encoding.hpp"
#include "base/text_file.hpp"
#include "platform/cue_hint.hpp"
#include "platform/file_mask.hpp"
#include "platform/line_input.hpp"
#include "platform/list_view.hpp"
#include "platform/long_list.hpp"

namespace platform {

namespace {

const char* const too_long_note = "Name too long (80 characters or more).  Press a key.";

std::string trim_blanks(const std::string& text) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// Writes a note over the dialog's line and waits for a key; false on Esc.
bool show_note(Desktop& desktop, const std::string& note) {
    WindowStack& windows = desktop.windows();
    windows.select(file_dialog_window);
    const Window* window = windows.current();
    int width = window ? window->columns() : 0;
    windows.write_run({0, 0}, width, " " + note);
    windows.set_cursor({0, std::min(width - 1, static_cast<int>(note.size()) + 1)});
    return !is_char(desktop.read_key(CursorMode::hidden), code::esc);
}

// The line of the dialog holds screen text (CP437); the names it gives are
// spelled as on disk (UTF-8). A starting text that is not UTF-8 of CP437's
// characters is shown byte for byte, and the line is then taken byte for
// byte too, so that a name that cannot be shown is still found again.
struct LineNames {
    bool converted = true;
    std::string on_disk(const std::string& typed) const { return converted ? base::disk_file_name(typed) : typed; }
};

// The files a mask (as typed) matches, shown in the list window; the picked
// name on disk, with the mask's directory part in front, or nullopt.
std::optional<std::string> pick_file(Desktop& desktop, const FileDialogRequest& request, const std::string& mask,
                                     const std::string& base, const LineNames& names, bool& back_to_line) {
    std::size_t slash = mask.rfind('/');
    std::string dir = slash == std::string::npos ? "" : names.on_disk(mask.substr(0, slash + 1));
    std::string pattern = slash == std::string::npos ? mask : mask.substr(slash + 1);
    std::string list_dir = dir.empty() ? base : qualify_path(dir, base);
    std::vector<std::string> files = matching_files(list_dir, pattern);
    back_to_line = false;
    if (files.empty()) {
        back_to_line = show_note(desktop, "No file matches " + mask + ".  Press a key.");
        return std::nullopt;
    }
    std::vector<std::string> shown;
    for (const std::string& file : files)
        shown.push_back(base::screen_file_name(file));
    LongListRequest list{mask, shown, request.screen_attr, request.frame_attr, {}, 8, file_list_window};
    list.hint = KeyHint::directory_list;
    list.geometry = Rect{request.corner.row + 3, request.corner.column, 10, 50};
    std::optional<int> chosen = long_list(desktop, list);
    if (!chosen)
        return std::nullopt;
    return dir + files[static_cast<std::size_t>(*chosen - 1)];
}

}  // namespace

std::string file_prompt(const std::string& extension) { return "File name (." + upper_ascii(extension) + "): "; }

std::optional<std::string> file_name_dialog(Desktop& desktop, const FileDialogRequest& request) {
    std::string prompt = file_prompt(request.extension);
    std::string base = request.directory.empty() ? base::current_directory() : request.directory;
    int caller = desktop.windows().current_number();
    int width = static_cast<int>(prompt.size()) + file_field_width + 2 + (request.frame_attr ? 2 : 0);
    int height = request.frame_attr ? 3 : 1;
    Rect place = keep_on_screen(Rect{request.corner.row, request.corner.column, height, width});
    std::optional<std::string> result;
    {
        CueHint hint(desktop, request.screen_attr, desktop.key_hint(KeyHint::file_prompt));
        WindowGuard guard(desktop, WindowSpec{file_dialog_window, request.screen_attr, request.frame_attr, request.title,
                                              place.row, place.column, place.height, place.width});
        std::optional<std::string> start = base::utf8_to_cp437(request.text);
        LineNames names{start.has_value()};
        std::string line = start ? *start : request.text;
        for (;;) {
            WindowStack& windows = desktop.windows();
            windows.select(file_dialog_window);
            windows.write_run({0, 0}, width, " " + prompt);
            LineInputRequest field{{0, static_cast<int>(prompt.size()) + 1}, file_field_width, line, 255};
            std::optional<std::string> typed = read_line_input(desktop, field);
            if (!typed)
                break;
            line = *typed;
            std::string name = trim_blanks(line);
            if (name.empty() || is_mask(name)) {
                std::string mask = name.empty() ? "*." + upper_ascii(request.extension) : name;
                bool back_to_line = false;
                std::optional<std::string> picked = pick_file(desktop, request, mask, base, names, back_to_line);
                if (back_to_line)
                    continue;
                if (!picked)
                    break;
                name = *picked;
            } else {
                name = with_default_extension(names.on_disk(name), request.extension);
            }
            std::string path = qualify_path(name, base);
            if (!path_fits(base::screen_file_name(path))) {
                // Back to the line with the name as typed, to shorten it.
                show_note(desktop, too_long_note);
                continue;
            }
            result = path;
            break;
        }
    }
    desktop.windows().select(caller);
    return result;
}

}  // namespace platform
