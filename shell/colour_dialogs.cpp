/*
 * Lets the user pick a window from a list and choose new frame and interior colours for it, with
 * the dialog window itself as the preview. set_colors finds the entry by the chosen name and hands
 * it to colour_dialog, which remakes the dialog after each choice and changes the window table
 * only at the end. Both first look up the table entry of the colour window and do nothing without
 * it.
 */
#include "shell/colour_dialogs.hpp"

#include "platform/colour_chooser.hpp"
#include "platform/long_list.hpp"
#include "presentation/screen_guards.hpp"

namespace shell {

namespace {

using presentation::to_attr;
using presentation::WindowAttrs;
using presentation::WindowId;

constexpr platform::Point list_corner{3, 2};
constexpr int list_rows = 10;
// The last key of the dialog is only a pause to look at the colours: say so.
constexpr std::string_view done_prompt = "Press any key...";
constexpr std::string_view done_cue_text = "[colors] Any key closes the dialog; windows opened from now on get these colors";

// Makes the dialog window with the given colours (removing the one before).
// A frame attribute of 0 gives a window without a frame, which would show no
// title: it then stands on the window's first row.
void make_dialog(WorkbenchContext& ctx, int number, const std::string& title, platform::Attr screen,
                 platform::Attr frame) {
    platform::WindowStack& windows = ctx.services.windows();
    // Each remake uses the same number, so the window that holds it has to go before the new one
    // is made.
    windows.remove(number);
    windows.make({number, screen, frame, title, 5, 30, 10, 40});
    if (frame == 0)
        windows.write_run({0, 1}, static_cast<int>(title.size()), title);
}

void write_at(platform::WindowStack& windows, int row, int column, std::string_view text) {
    windows.set_cursor({row, column});
    windows.write(text);
}

}  // namespace

void colour_dialog(WorkbenchContext& ctx, const WindowAttrs& entry) {
    std::optional<WindowAttrs> colours = ctx.services.table().lookup(WindowId::colors_w);
    if (!colours)
        return;
    platform::WindowStack& windows = ctx.services.windows();
    platform::Desktop& desktop = ctx.services.desktop();
    int number = colours->number;
    std::string title = "Set colors for " + entry.name + " window...";

    // Read before make_dialog, after which the dialog is the current window. A value of 0 means
    // there is none to go back to.
    int previous = windows.current_number();
    make_dialog(ctx, number, title, to_attr(entry.screen_attr), to_attr(entry.frame_attr));
    // Removes the dialog on every way out from here, also when a chooser or the key read throws,
    // and then makes the earlier window current again.
    struct Close {
        platform::WindowStack& windows;
        int number;
        int previous;
        ~Close() {
            windows.remove(number);
            if (previous != 0)
                windows.select(previous);
        }
    } close{windows, number, previous};
    write_at(windows, 3, 5, "Select frame color...");
    platform::Attr new_frame = platform::choose_colour(desktop, platform::ColourPart::frame);

    // The new frame colour is shown around the old interior, so the second choice is made with the
    // first in view.
    make_dialog(ctx, number, title, to_attr(entry.screen_attr), new_frame);
    write_at(windows, 5, 5, "FrameAttr=" + std::to_string(new_frame));
    write_at(windows, 3, 5, "Select screen color...");
    platform::Attr new_screen = platform::choose_colour(desktop, platform::ColourPart::interior);

    make_dialog(ctx, number, title, new_screen, new_frame);
    write_at(windows, 5, 5, "FrameAttr =" + std::to_string(new_frame));
    write_at(windows, 6, 5, "ScreenAttr=" + std::to_string(new_screen));
    write_at(windows, 7, 5, done_prompt);
    {
        // The inner block ends the cue line before the table is changed and the dialog removed.
        presentation::CueLineGuard cue(ctx.services, to_attr(colours->screen_attr), done_cue_text);
        desktop.read_key(platform::CursorMode::hidden);
    }

    presentation::WindowTable& table = ctx.services.table();
    // The table is untouched up to here, so an exception from a chooser or the key read leaves the
    // old entry in force. Removing by number before appending keeps the old colours from staying
    // beside the new ones.
    table.remove_number(entry.number);
    table.append({entry.id, entry.name, entry.number, static_cast<std::int16_t>(new_screen),
                  static_cast<std::int16_t>(new_frame)});
}

void set_colors(WorkbenchContext& ctx) {
    std::optional<WindowAttrs> colours = ctx.services.table().lookup(WindowId::colors_w);
    if (!colours)
        return;
    platform::LongListRequest request;
    request.title = "Windows";
    for (const WindowAttrs& entry : ctx.services.table().entries())
        request.items.push_back(entry.name);
    request.screen_attr = to_attr(colours->screen_attr);
    request.frame_attr = to_attr(colours->frame_attr);
    request.corner = list_corner;
    request.max_rows = list_rows;
    std::optional<int> chosen = platform::long_list(ctx.services.desktop(), request);
    if (!chosen)
        return;
    // The list counts from 1, so choosing the first window gives 1 and reads items[0]. The lookup
    // returns a copy, which stays intact while colour_dialog removes the entry from the table.
    std::optional<WindowAttrs> entry = ctx.services.table().lookup_name(request.items[*chosen - 1]);
    if (entry)
        colour_dialog(ctx, *entry);
}

}  // namespace shell
