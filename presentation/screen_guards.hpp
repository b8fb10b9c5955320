#pragma once
// Scope guards for what a mode puts on the screen: a cue line and a window
// are removed when the scope ends, also when an error passes through.

#include <string_view>

#include "presentation/window_services.hpp"

namespace presentation {

class CueLineGuard {
public:
    CueLineGuard(WindowServices& services, platform::Attr attr, std::string_view text) : m_services(services) {
        m_services.cue_line(attr, text);
    }
    ~CueLineGuard() { m_services.remove_cue_line(); }
    CueLineGuard(const CueLineGuard&) = delete;
    CueLineGuard& operator=(const CueLineGuard&) = delete;

private:
    WindowServices& m_services;
};

// A window made for the scope: removed when it ends, and the window that was
// current before it made current again (a cue line shown meanwhile would
// otherwise be the topmost window left).
class ScopedWindow {
public:
    ScopedWindow(platform::WindowStack& windows, const platform::WindowSpec& spec)
        : m_windows(windows), m_previous(windows.current_number()), m_number(spec.number) {
        m_windows.make(spec);
    }
    ~ScopedWindow() { close(); }
    void close() {
        if (!m_open)
            return;
        m_open = false;
        m_windows.remove(m_number);
        if (m_previous != 0)
            m_windows.select(m_previous);
    }
    ScopedWindow(const ScopedWindow&) = delete;
    ScopedWindow& operator=(const ScopedWindow&) = delete;

private:
    platform::WindowStack& m_windows;
    int m_previous;
    int m_number;
    bool m_open = true;
};

}  // namespace presentation
