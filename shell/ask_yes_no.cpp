/*
 * Asks one yes/no question in a temporary window and turns a single key into a bool. ask_yes_no
 * builds the line first, because its length sizes the box, then opens the window and writes the
 * line. The key it reads goes to key_means_yes, which decides from the key and the default alone.
 */
#include "shell/ask_yes_no.hpp"

#include "platform/component.hpp"

namespace shell {

namespace {

constexpr platform::Attr answer_cell_attr = 78;  // yellow on red

char lower_ascii(std::uint8_t code) {
    return code >= 'A' && code <= 'Z' ? static_cast<char>(code - 'A' + 'a') : static_cast<char>(code);
}

}  // namespace

std::string yes_no_line(std::string_view question, YesNoDefault default_answer) {
    std::string hint = default_answer == YesNoDefault::default_is_yes ? "Y/n" : "y/N";
    std::string line = " ";
    line.append(question);
    line += " [";
    line += hint;
    line += "] ";
    return line;
}

bool key_means_yes(platform::Key key, YesNoDefault default_answer) {
    if (key.code == platform::code::esc)
        return false;
    // A key with code 0 matches no letter, so it gives the default answer: yes in the first case
    // below, no in the second.
    char c = key.code == 0 ? '\0' : lower_ascii(key.code);
    if (default_answer == YesNoDefault::default_is_yes)
        return c != 'n';
    return c == 'y';
}

bool ask_yes_no(presentation::WindowServices& services, std::string_view question, YesNoDefault default_answer) {
    std::string line = yes_no_line(question, default_answer);
    platform::Rect box = presentation::centred_box(static_cast<int>(line.size()));
    auto entry = services.table().lookup(presentation::WindowId::confirm_w);
    if (!entry)
        return false;
    platform::WindowGuard window(services.desktop(),
                                 {entry->number, presentation::to_attr(entry->screen_attr),
                                  presentation::to_attr(entry->frame_attr), "", box.row, box.column, box.height,
                                  box.width});
    services.windows().write(line);
    // This has to follow the write: the cursor then stands just after the text, where the answer
    // is expected.
    services.windows().set_attr_at(services.windows().cursor(), answer_cell_attr);
    platform::Key key = services.desktop().read_key();
    return key_means_yes(key, default_answer);
}

}  // namespace shell
