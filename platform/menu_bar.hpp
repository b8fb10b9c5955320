#pragma once
// The pull-down menu bar: a row of labels at the top of the screen, some with a
// list of sub-entries that drops down under them. Every choice goes to a
// handler as (entry, sub-entry), 1-based, sub-entry 0 for an entry without
// sub-entries; the menu stays up while the handler answers true and returns
// when it answers false.
//
// Keys on the bar: Left/Right (Tab, Shift+Tab) move, Home/End jump, Enter,
// F10 or Down chooses (or opens the sub-list), a letter chooses the entry
// whose label starts with it; Esc does nothing there. In an open sub-list:
// Up/Down move, Enter, F10 or a first letter chooses, Esc closes the sub-list,
// Left/Right close it and move along the bar. Where several labels start
// with the letter, it highlights the next of them and Enter chooses
// (platform/list_view.hpp, match_letter). F1 shows the help file, on the
// bar and in the sub-list. The bar's key-hint text stands on the cue line
// while the menu runs, the sub-list's while that is open.
//
// Built like every component (platform/component.hpp): MenuBar is the state
// with handle_key and draw; run_menu_bar is the blocking call.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/component.hpp"

namespace platform {

constexpr int menu_bar_window_number = 81;
constexpr int sub_menu_window_number = 91;

struct MenuEntry {
    std::string label;
    std::vector<std::string> sub_entries;
};

struct MenuChoice {
    int entry;      // 1-based
    int sub_entry;  // 1-based, 0 for none
    friend bool operator==(const MenuChoice&, const MenuChoice&) = default;
};

using MenuHandler = std::function<bool(int entry, int sub_entry)>;

class MenuBar {
public:
    MenuBar(std::vector<MenuEntry> entries, Attr attr);

    KeyResult handle_key(Key key);
    // The choice that ended handle_key with done; cleared by taking it.
    std::optional<MenuChoice> take_choice();

    // Draws the bar into window 81 and the open sub-list into window 91
    // (made and removed here as the list opens and closes), leaving the
    // current window as it was. The bar window must exist.
    void draw(Desktop& desktop);
    // Removes the sub-list window if it is shown.
    void close_sub_window(Desktop& desktop);

    int selected() const { return m_selected; }
    bool sub_open() const { return m_sub_open; }
    int sub_selected() const { return m_sub_selected; }
    // Screen column of an entry's label on the bar.
    int label_column(int index) const;
    WindowSpec bar_window() const;
    WindowSpec sub_window() const;

private:
    KeyResult choose_entry(int index);
    KeyResult handle_bar_key(Key key);
    KeyResult handle_sub_key(Key key);
    void move(int delta);

    std::vector<MenuEntry> m_entries;
    Attr m_attr;
    int m_selected = 0;
    bool m_sub_open = false;
    int m_sub_selected = 0;
    bool m_sub_shown = false;
    std::optional<MenuChoice> m_choice;
};

// Runs the menu until the handler answers false. The bar's window is removed
// before it returns, also when an error passes through.
void run_menu_bar(Desktop& desktop, std::vector<MenuEntry> entries, Attr attr, const MenuHandler& handler);

}  // namespace platform
