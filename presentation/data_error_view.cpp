/*
 * Shows faulty data text in a read-only editor and returns once the editor ends; its result is not
 * used.
 */
#include "presentation/data_error_view.hpp"

#include "platform/editor.hpp"
#include "presentation/screen_guards.hpp"

namespace presentation {

void show_data_error(WindowServices& services, frontend::EditMessages& messages, const std::string& help_file,
                     std::string_view file_name, std::string_view text, std::string_view message) {
    std::optional<WindowAttrs> data = services.table().lookup(WindowId::data_w);
    // Without a table entry nothing is shown and the pending message is not taken, so it stays in
    // `messages`.
    if (!data)
        return;
    // Declared before the window, so at scope end the window goes first and the cue line last,
    // also when the editor throws.
    CueLineGuard cue(services, to_attr(data->screen_attr), data_error_cue_text);
    ScopedWindow window(services.windows(), {data->number, to_attr(data->screen_attr), to_attr(data->frame_attr),
                                             "<data> error", 4, 8, 18, 64});
    frontend::EditMessage pending = messages.take();
    platform::EditorRequest request;
    request.text = std::string(text);
    request.mode_text = "DISPLAY";
    request.file_text = std::string(file_name);
    request.message = pending.message;
    request.further_message = std::string(message);
    request.cursor = pending.position.value;
    request.editable = false;
    request.help_file = help_file;
    platform::run_editor(services.desktop(), request);
}

}  // namespace presentation
