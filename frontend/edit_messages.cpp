/*
 * Prints fault reports and keeps at most one for later: add stores only a report farther on than
 * the stored one, set overwrites, and take empties the store.
 */
#include "frontend/edit_messages.hpp"

#include <string>

namespace frontend {

namespace {

// "[pos] msg", or "*[pos] msg" for a report that does not beat the stored one.
void write_report(Console& console, bool dropped, std::string_view message, Offset position) {
    std::string line;
    line.reserve(message.size() + 16);
    if (dropped)
        line += '*';
    line += '[';
    line += std::to_string(position.value);
    line += "] ";
    line += message;
    console.write(line);
    console.newline();
}

}  // namespace

void EditMessages::add(Console& console, std::string_view message, Offset position) {
    // Strictly beyond, so the first report at a position wins: with 40 stored, another at 40
    // prints "*[40] ...".
    bool beyond = !m_stored || position > m_stored->position;
    write_report(console, !beyond, message, position);
    if (beyond)
        m_stored = EditMessage{std::string(message), position};
}

void EditMessages::set(std::string_view message, Offset position) {
    m_stored = EditMessage{std::string(message), position};
}

EditMessage EditMessages::take() {
    if (!m_stored)
        return EditMessage{};
    EditMessage taken = std::move(*m_stored);
    // Moving from the record leaves the optional engaged, so it must be reset.
    m_stored.reset();
    return taken;
}

}  // namespace frontend
