#include "platform/menu_bar.hpp"

#include <algorithm>
#include <cctype>

#include "platform/highlight.hpp"

namespace platform {

namespace {

constexpr int label_gap = 2;  // blanks before each label on the bar

char lower(unsigned char c) { return static_cast<char>(std::tolower(c)); }

// The index of the first label starting with the letter (any case), or -1.
int find_by_letter(const std::vector<std::string>& labels, unsigned char letter) {
    for (std::size_t i = 0; i < labels.size(); ++i)
        if (!labels[i].empty() && lower(static_cast<unsigned char>(labels[i][0])) == lower(letter))
            return static_cast<int>(i);
    return -1;
}

// Restores the current window when the scope ends.
struct KeepCurrent {
    WindowStack& windows;
    int number;
    explicit KeepCurrent(WindowStack& w) : windows(w), number(w.current_number()) {}
    ~KeepCurrent() {
        if (number != 0)
            windows.select(number);
    }
    KeepCurrent(const KeepCurrent&) = delete;
    KeepCurrent& operator=(const KeepCurrent&) = delete;
};

}  // namespace

MenuBar::MenuBar(std::vector<MenuEntry> entries, Attr attr) : m_entries(std::move(entries)), m_attr(attr) {}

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
    int width = widest + 4;
    int column = std::min(label_column(m_selected) - 1, screen_columns - width);
    return {sub_menu_window_number, m_attr, m_attr, "", 1, std::max(column, 0),
            static_cast<int>(subs.size()) + 2, width};
}

void MenuBar::move(int delta) {
    int n = static_cast<int>(m_entries.size());
    if (n > 0)
        m_selected = ((m_selected + delta) % n + n) % n;
}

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
        case scan::down: return choose_entry(m_selected);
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
    std::vector<std::string> labels;
    for (const MenuEntry& e : m_entries)
        labels.push_back(e.label);
    int found = find_by_letter(labels, key.code);
    if (found >= 0 && key.code > ' ')
        return choose_entry(found);
    return KeyResult::go_on;
}

KeyResult MenuBar::handle_sub_key(Key key) {
    const auto& subs = m_entries[static_cast<std::size_t>(m_selected)].sub_entries;
    int n = static_cast<int>(subs.size());
    if (key.code == 0) {
        switch (key.scan) {
        case scan::up: m_sub_selected = (m_sub_selected + n - 1) % n; break;
        case scan::down: m_sub_selected = (m_sub_selected + 1) % n; break;
        case scan::home: m_sub_selected = 0; break;
        case scan::end: m_sub_selected = n - 1; break;
        case scan::left: m_sub_open = false; move(-1); break;
        case scan::right: m_sub_open = false; move(1); break;
        default: break;
        }
        return KeyResult::go_on;
    }
    if (key.code == code::esc) {
        m_sub_open = false;
        return KeyResult::go_on;
    }
    int chosen = -1;
    if (key.code == code::enter)
        chosen = m_sub_selected;
    else if (key.code > ' ')
        chosen = find_by_letter(subs, key.code);
    if (chosen < 0)
        return KeyResult::go_on;
    m_sub_selected = chosen;
    m_sub_open = false;
    m_choice = MenuChoice{m_selected + 1, chosen + 1};
    return KeyResult::done;
}

KeyResult MenuBar::handle_key(Key key) {
    if (m_entries.empty())
        return KeyResult::go_on;
    return m_sub_open ? handle_sub_key(key) : handle_bar_key(key);
}

std::optional<MenuChoice> MenuBar::take_choice() {
    auto choice = m_choice;
    m_choice.reset();
    return choice;
}

void MenuBar::close_sub_window(Desktop& desktop) {
    if (!m_sub_shown)
        return;
    desktop.windows().remove(sub_menu_window_number);
    m_sub_shown = false;
}

void MenuBar::draw(Desktop& desktop) {
    WindowStack& windows = desktop.windows();
    KeepCurrent keep(windows);
    close_sub_window(desktop);
    if (windows.select(menu_bar_window_number)) {
        windows.write_run({0, 0}, screen_columns, "");
        windows.set_run_attr({0, 0}, screen_columns, m_attr);
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            int column = label_column(static_cast<int>(i));
            const std::string& label = m_entries[i].label;
            int length = static_cast<int>(label.size());
            windows.write_run({0, column}, length, label);
            if (static_cast<int>(i) == m_selected)
                windows.set_run_attr({0, column - 1}, length + 2, highlight_attr(m_attr));
        }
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
    struct SubWindowGuard {
        MenuBar& bar;
        Desktop& desktop;
        ~SubWindowGuard() { bar.close_sub_window(desktop); }
    } sub_guard{bar, desktop};
    for (;;) {
        bar.draw(desktop);
        if (bar.handle_key(desktop.read_key(CursorMode::hidden)) == KeyResult::go_on)
            continue;
        bar.draw(desktop);  // the sub-list closes before the action runs
        auto choice = bar.take_choice();
        if (choice && !handler(choice->entry, choice->sub_entry))
            return;
    }
}

}  // namespace platform
