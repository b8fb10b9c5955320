#include "shell/key_hint_editor.hpp"

#include "platform/cue_hint.hpp"
#include "platform/line_input.hpp"
#include "platform/pick_list.hpp"

namespace shell {

namespace {

using presentation::WindowId;

constexpr int hint_line_window = 84;  // the line being edited, above the cue line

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
    request.hint = platform::KeyHint::key_hint_list;
    return request;
}

// The text is edited on the row above the cue line, at its full width and in
// the cue line's colours, so it looks as it will; the cue line meanwhile
// holds the key-hint text of this editing.
void edit_one(Session& session, int index) {
    std::string& text = session.desktop.settings().key_hints[static_cast<std::size_t>(index)];
    auto cues = session.table.lookup(WindowId::vrk_cues);
    platform::Attr attr = cues ? presentation::to_attr(cues->screen_attr) : platform::attr_normal;
    platform::WindowStack& windows = session.desktop.windows();
    int before = windows.current_number();
    std::optional<std::string> edited;
    {
        platform::CueHint hint(session.desktop, attr, session.desktop.key_hint(platform::KeyHint::key_hint_line));
        platform::WindowGuard line(session.desktop, platform::WindowSpec{hint_line_window, attr, 0, "",
                                                                         platform::screen_rows - 2, 0, 1,
                                                                         platform::key_hint_width});
        platform::LineInputRequest request;
        request.at = {0, 0};
        request.width = platform::key_hint_width;
        request.text = text;
        request.max_length = platform::key_hint_width;
        request.replace_on_type = false;  // an edit in place: the first key must not wipe the text
        edited = platform::read_line_input(session.desktop, request);
    }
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
        request.start = *chosen - 1;  // the list comes back on the line just edited
    }
}

}  // namespace shell
