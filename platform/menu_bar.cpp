/*
 * Shows a one-row menu bar with drop-down sub-lists and calls a handler for each choice until it
 * returns false. The key methods of MenuBar change only its state: the selected entry, whether a
 * sub-list is wanted, and a pending choice. draw then brings the windows into line with that
 * state. run_menu_bar repeats the cycle of cue hint, draw, read key and handle key, and fetches
 * the choice with take_choice once a key reports done.
 */
#include "platform/menu_bar.hpp"

#include <algorithm>
#include <cctype>

#include "platform/cue_hint.hpp"
#include "platform/help_viewer.hpp"
#include "platform/highlight.hpp"
#include "platform/list_view.hpp"

namespace platform {

namespace {

constexpr int label_gap = 2;  // blanks before each label on the bar
constexpr std::string_view help_mark = "F1=help";  // at the bar's right end

// Restores the current window when the scope ends.
struct KeepCurrent {
    WindowStack& windows;
    int number;
    explicit KeepCurrent(WindowStack& w) : windows(w), number(w.current_number()) {}
    ~KeepCurrent() {
        // Zero stands for no current window, so there is nothing to go back to.
        if (number != 0)
            windows.select(number);
    }
    KeepCurrent(const KeepCurrent&) = delete;
    KeepCurrent& operator=(const KeepCurrent&) = delete;
};

}  // namespace

MenuBar::MenuBar(std::vector<MenuEntry> entries, Attr attr) : m_entries(std::move(entries)), m_attr(attr) {}

// With the labels "File" and "Edit" the columns are 2 and 2 + 4 + 2 = 8. An index equal to the
// number of entries is allowed and gives the column after the last label and its gap.
int MenuBar::label_column(int index) const {
    int column = label_gap;
    for (int i = 0; i < index; ++i)
        column += static_cast<int>(m_entries[static_cast<std::size_t>(i)].label.size()) + label_gap;
    return column;
}

WindowSpec MenuBar::bar_window() const { return {menu_bar_window_number, m_attr, 0, "", 0, 0, 1, screen_columns}; }

WindowSpec MenuBar::sub_window() const {
    const auto& subs = m_entries[static_cast<std::size_t>(m_selected)].sub_entries;
    int widest = 0;
    for (const std::string& s : subs)
        widest = std::max(widest, static_cast<int>(s.size()));
    // A blank on either side of the text and two frame columns.
    int width = widest + 4;
    // The frame starts one column left of the label, in line with its highlight, and moves further
    // left when the list would run over the right edge.
    int column = std::min(label_column(m_selected) - 1, screen_columns - width);
    return {sub_menu_window_number, m_attr, m_attr, "", 1, std::max(column, 0),
            static_cast<int>(subs.size()) + 2, width};
}

void MenuBar::move(int delta) {
    int n = static_cast<int>(m_entries.size());
    // The remainder of a negative number is negative in C++, hence the second step: from entry 0
    // of 4, a move of -1 gives -1, then 3.
    if (n > 0)
        m_selected = ((m_selected + delta) % n + n) % n;
}

// An entry with a sub-list only opens it, with its first item highlighted. Otherwise the choice is
// recorded, 1-based, with 0 for the sub-entry.
KeyResult MenuBar::choose_entry(int index) {
    m_selected = index;
    if (!m_entries[static_cast<std::size_t>(index)].sub_entries.empty()) {
        m_sub_open = true;
        m_sub_selected = 0;
        return KeyResult::go_on;
    }
    m_choice = MenuChoice{index + 1, 0};
    return KeyResult::done;
}

KeyResult MenuBar::handle_bar_key(Key key) {
    int n = static_cast<int>(m_entries.size());
    if (key.code == 0) {
        switch (key.scan) {
        case scan::left: case scan::shift_tab: move(-1); break;
        case scan::right: move(1); break;
        case scan::home: m_selected = 0; break;
        case scan::end: m_selected = n - 1; break;
        case scan::down: case scan::f10: return choose_entry(m_selected);
        default: break;
        }
        return KeyResult::go_on;
    }
    if (key.code == code::enter)
        return choose_entry(m_selected);
    if (key.code == code::tab) {
        move(1);
        return KeyResult::go_on;
    }
    // Esc ends up here as well, so on the bar itself it does nothing.
    if (key.code <= ' ')
        return KeyResult::go_on;
    std::vector<std::string> labels;
    for (const MenuEntry& e : m_entries)
        labels.push_back(e.label);
    // One label with this first letter is chosen at once; with several, the highlight steps to the
    // next.
    LetterMatch match = match_letter(labels, m_selected, static_cast<char>(key.code));
    if (match.unique)
        return choose_entry(match.index);
    if (match.index >= 0)
        m_selected = match.index;
    return KeyResult::go_on;
}

// Runs only while a sub-list is open. choose_entry opens none that is empty, so n is at least 1
// and the modulo below is valid.
KeyResult MenuBar::handle_sub_key(Key key) {
    const auto& subs = m_entries[static_cast<std::size_t>(m_selected)].sub_entries;
    int n = static_cast<int>(subs.size());
    if (key.code == 0) {
        switch (key.scan) {
        case scan::up: m_sub_selected = (m_sub_selected + n - 1) % n; break;
        case scan::down: m_sub_selected = (m_sub_selected + 1) % n; break;
        case scan::home: m_sub_selected = 0; break;
        case scan::end: m_sub_selected = n - 1; break;
        // Left and Right close the sub-list before moving along the bar, and the neighbour's list
        // stays closed until it is chosen. m_selected therefore never changes under an open list.
        case scan::left: m_sub_open = false; move(-1); break;
        case scan::right: m_sub_open = false; move(1); break;
        default: break;
        }
        // F10 is the one extended key that goes on, which is why code 0 further down can stand for
        // it.
        if (key.scan != scan::f10)
            return KeyResult::go_on;
    }
    if (key.code == code::esc) {
        m_sub_open = false;
        return KeyResult::go_on;
    }
    int chosen = -1;
    if (key.code == code::enter || key.code == 0) {  // Enter or F10
        chosen = m_sub_selected;
    } else if (key.code > ' ') {
        LetterMatch match = match_letter(subs, m_sub_selected, static_cast<char>(key.code));
        if (match.unique)
            chosen = match.index;
        else if (match.index >= 0)
            m_sub_selected = match.index;  // several begin with it: the next one, Enter chooses
    }
    if (chosen < 0)
        return KeyResult::go_on;
    m_sub_selected = chosen;
    // Closed here so that the next draw takes the window away before the action runs.
    m_sub_open = false;
    m_choice = MenuChoice{m_selected + 1, chosen + 1};
    return KeyResult::done;
}

KeyResult MenuBar::handle_key(Key key) {
    // Shields the key methods from an empty bar, where they would index entry 0 of nothing.
    if (m_entries.empty())
        return KeyResult::go_on;
    return m_sub_open ? handle_sub_key(key) : handle_bar_key(key);
}

std::optional<MenuChoice> MenuBar::take_choice() {
    // Copied and cleared, so that a choice is handed out once.
    auto choice = m_choice;
    m_choice.reset();
    return choice;
}

// m_sub_shown tells whether the window exists, m_sub_open whether the keys want it. Keeping them
// apart lets a key close the list without touching the screen, and makes a repeated call harmless.
void MenuBar::close_sub_window(Desktop& desktop) {
    if (!m_sub_shown)
        return;
    desktop.windows().remove(sub_menu_window_number);
    m_sub_shown = false;
}

void MenuBar::draw(Desktop& desktop) {
    WindowStack& windows = desktop.windows();
    KeepCurrent keep(windows);
    // Removed on each draw and made again below if still open, since another entry's list differs
    // in size and place.
    close_sub_window(desktop);
    if (windows.select(menu_bar_window_number)) {
        windows.write_run({0, 0}, screen_columns, "");
        windows.set_run_attr({0, 0}, screen_columns, m_attr);
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            int column = label_column(static_cast<int>(i));
            const std::string& label = m_entries[i].label;
            int length = static_cast<int>(label.size());
            windows.write_run({0, column}, length, label);
            // The highlight takes in one blank on either side of the label; the gap of two leaves
            // room for that.
            if (static_cast<int>(i) == m_selected)
                windows.set_run_attr({0, column - 1}, length + 2, highlight_attr(m_attr));
        }
        int help_column = screen_columns - static_cast<int>(help_mark.size()) - 1;
        // The help mark is left out when the labels reach that far.
        if (help_column > label_column(static_cast<int>(m_entries.size())))
            windows.write_run({0, help_column}, static_cast<int>(help_mark.size()), help_mark);
    }
    if (!m_sub_open)
        return;
    WindowSpec spec = sub_window();
    windows.make(spec);
    m_sub_shown = true;
    const auto& subs = m_entries[static_cast<std::size_t>(m_selected)].sub_entries;
    int inner = spec.width - 2;
    for (std::size_t i = 0; i < subs.size(); ++i) {
        Point at{static_cast<int>(i), 0};
        windows.write_run(at, inner, " " + subs[i]);
        if (static_cast<int>(i) == m_sub_selected)
            windows.set_run_attr(at, inner, highlight_attr(m_attr));
    }
}

void run_menu_bar(Desktop& desktop, std::vector<MenuEntry> entries, Attr attr, const MenuHandler& handler) {
    MenuBar bar(std::move(entries), attr);
    int current = desktop.windows().current_number();
    WindowGuard guard(desktop, bar.bar_window());
    if (current != 0)
        desktop.windows().select(current);  // the bar is not an output window
    // Declared after the bar's guard, so on every way out, an exception included, the sub-list's
    // window goes before the bar's.
    struct SubWindowGuard {
        MenuBar& bar;
        Desktop& desktop;
        ~SubWindowGuard() { bar.close_sub_window(desktop); }
    } sub_guard{bar, desktop};
    // The bar's key-hint text, and the sub-list's over it while that is open;
    // made again after each action, which may have changed the texts.
    std::optional<CueHint> bar_hint;
    // Declared after bar_hint and so destroyed before it, which takes the hints down in the
    // reverse of the order they were put up.
    std::optional<CueHint> sub_hint;
    bar_hint.emplace(desktop, attr, desktop.key_hint(KeyHint::menu_bar));
    for (;;) {
        // Acts only when the sub-list has opened or closed since the last pass, so the hint stays
        // up while keys move within it.
        if (bar.sub_open() != sub_hint.has_value()) {
            if (sub_hint)
                sub_hint.reset();
            else
                sub_hint.emplace(desktop, attr, desktop.key_hint(KeyHint::sub_menu));
        }
        bar.draw(desktop);
        Key key = desktop.read_key(CursorMode::hidden);
        // Caught before the bar sees it, so help leaves the selection and an open sub-list as they
        // were; the next pass draws them again.
        if (is_extended(key, scan::f1)) {  // the help file: the language reference
            show_help_file(desktop, std::string(help_file_name), attr, attr);
            continue;
        }
        if (bar.handle_key(key) == KeyResult::go_on)
            continue;
        sub_hint.reset();
        bar.draw(desktop);  // the sub-list closes before the action runs
        auto choice = bar.take_choice();
        // A false from the handler is what ends the menu; the guards then clear the screen of it.
        if (choice && !handler(choice->entry, choice->sub_entry))
            return;
        bar_hint.reset();
        bar_hint.emplace(desktop, attr, desktop.key_hint(KeyHint::menu_bar));
    }
}

}  // namespace platform
