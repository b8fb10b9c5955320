#pragma once
// The one-record store through which the scanner and the parser report a fault
// with its position; the editor opened next shows the message and puts the
// cursor there.

#include <optional>
#include <string>
#include <string_view>

#include "frontend/console.hpp"
#include "frontend/model.hpp"

namespace frontend {

struct EditMessage {
    std::string message;
    Offset position;
};

class EditMessages {
public:
    // Syntax errors: writes "[pos] msg" (or "*[pos] msg" when not beyond the
    // stored position) into the console and keeps the farthest message.
    void add(Console& console, std::string_view message, Offset position);
    // Scanner and semantic errors: replaces whatever is stored, silently.
    void set(std::string_view message, Offset position);
    // Removes and returns the stored record; ("", 0) when none is stored.
    EditMessage take();
    void clear() { m_stored.reset(); }
    const std::optional<EditMessage>& peek() const { return m_stored; }

private:
    std::optional<EditMessage> m_stored;
};

}  // namespace frontend
