#include "shell/key_hint_editor.hpp"

#include "platform/line_input.hpp"
#include "platform/pick_list.hpp"

namespace shell {

namespace {

using presentation::WindowId;

platform::PickListRequest hint_list(const Session& session) {
    platform::PickListRequest request;
    request.title = "aux status lines";
    for (int i = 0; i < platform::key_hint_count; ++i)
        request.items.emplace_back(platform::key_hint_title(static_cast<platform::KeyHint>(i)));
    auto colours = session.table.lookup(WindowId::io_menu_w);
    if (colours) {
        request.screen_attr = presentation::to_attr(colours->screen_attr);
        request.frame_attr = presentation::to_attr(colours->frame_attr);
    }
    request.corner = {3, 24};
    return request;
}

// Shows the text on the cue line and lets the user edit it there.
void edit_one(Session& session, int index) {
    std::string& text = session.desktop.settings().key_hints[static_cast<std::size_t>(index)];
    auto cues = session.table.lookup(WindowId::vrk_cues);
    platform::Attr attr = cues ? presentation::to_attr(cues->screen_attr) : platform::attr_normal;
    session.services.cue_line(attr, text);
    struct RemoveCue {
        presentation::WindowServices& services;
        ~RemoveCue() { services.remove_cue_line(); }
    } remove{session.services};
    platform::WindowStack& windows = session.desktop.windows();
    int before = windows.current_number();
    windows.select(presentation::cue_window_number);
    platform::LineInputRequest request;
    request.at = {0, 0};
    request.width = platform::key_hint_width;
    request.text = text;
    request.max_length = platform::key_hint_width;
    request.replace_on_type = false;  // an edit in place: the first key must not wipe the text
    auto edited = platform::read_line_input(session.desktop, request);
    if (before != 0)
        windows.select(before);
    if (edited)
        text = *edited;
}

}  // namespace

void edit_key_hints(Session& session) {
    platform::PickListRequest request = hint_list(session);
    for (;;) {
        auto chosen = platform::pick_list(session.desktop, request);
        if (!chosen)
            return;
        edit_one(session, *chosen - 1);
    }
}

}  // namespace shell
