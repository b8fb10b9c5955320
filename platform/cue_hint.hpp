#pragma once
// A component's key-hint text on the cue line (the bottom screen row, window
// number 83) for as long as the component runs: made on construction over
// whatever cue line is up, removed on destruction, the current window left
// as it was both times. An empty text shows nothing. Over a cue line of the
// caller's the hint takes that line's colours (they are the caller's to set).

#include <string>

#include "platform/desktop.hpp"

namespace platform {

constexpr int cue_line_window = 83;

class CueHint {
public:
    CueHint(Desktop& desktop, Attr attr, const std::string& text);
    ~CueHint();
    CueHint(const CueHint&) = delete;
    CueHint& operator=(const CueHint&) = delete;

private:
    Desktop& m_desktop;
    bool m_shown = false;
};

}  // namespace platform
