#pragma once
// A desktop on the headless backend for component tests: keys come from a
// script; when the script runs out inside a component, the screen it was
// waiting on is what the backend presented last.

#include <functional>
#include <string>

#include "base/error.hpp"
#include "platform/desktop.hpp"
#include "platform/headless_backend.hpp"

namespace platform {

struct ComponentBench {
    HeadlessBackend backend;
    UserBreak user_break;
    Desktop desktop{backend, user_break};

    // Runs the call on the script; true when it returned before the script
    // ran out.
    bool run(const std::string& script, const std::function<void()>& call) {
        if (!backend.push_script(script))
            throw std::runtime_error("bad key script: " + script);
        try {
            call();
            return true;
        } catch (const base::Error& error) {
            if (error.number != base::error_end_of_input)
                throw;
            return false;
        }
    }

    // Rows first..last of the presented screen as text, each ended by '\n'.
    std::string shown(int first, int last) const {
        std::string out;
        for (int r = first; r <= last; ++r)
            out += backend.screen().row_text(r) + "\n";
        return out;
    }
    // The same of the desktop's own screen (what is drawn, presented or not).
    std::string drawn(int first, int last) const {
        std::string out;
        for (int r = first; r <= last; ++r)
            out += desktop.screen().row_text(r) + "\n";
        return out;
    }
};

}  // namespace platform
