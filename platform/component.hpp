#pragma once
// How interactive components are built (menu bar, pick list, long list,
// file-name prompt, colour chooser, line input, editor, help viewer).
//
// Each component is one file pair holding:
//   - a state struct that owns what it shows (items, highlight, text, the
//     window numbers it made) with
//       void draw(Desktop&);          draws the state into its windows
//       KeyResult handle_key(Key);    applies one key: done or go_on
//     handle_key touches no terminal, so tests feed keys to it directly;
//   - a blocking call (what the rest of the program uses) that makes the
//     component's windows, runs run_component() below, removes its windows
//     and returns the result kept in the state.
//
// Windows belong to the caller's Desktop; a component removes every window it
// made before it returns, also when an error (base::Error) passes through:
// use WindowGuard for that.

#include "platform/desktop.hpp"
#include "platform/keys.hpp"

namespace platform {

enum class KeyResult { go_on, done };

// Draws, then reads keys and hands them to the component until it is done.
// CursorMode::window shows the hardware cursor at the current window's
// cursor (editors, line input); CursorMode::hidden for menus and lists.
template <class Component>
void run_component(Desktop& desktop, Component& component, CursorMode mode = CursorMode::hidden) {
    component.draw(desktop);
    while (component.handle_key(desktop.read_key(mode)) == KeyResult::go_on)
        component.draw(desktop);
}

// Removes a window made by a component when the scope ends, whatever way.
class WindowGuard {
public:
    WindowGuard(Desktop& desktop, const WindowSpec& spec) : m_desktop(desktop), m_number(spec.number) {
        m_desktop.windows().make(spec);
    }
    ~WindowGuard() { m_desktop.windows().remove(m_number); }
    WindowGuard(const WindowGuard&) = delete;
    WindowGuard& operator=(const WindowGuard&) = delete;

private:
    Desktop& m_desktop;
    int m_number;
};

}  // namespace platform
