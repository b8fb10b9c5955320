/*
 * Maps the window identifiers to their written names and holds the table of window numbers and
 * colours the program starts with. built_in copies the constant defaults into a WindowTable, whose
 * vector the other methods then search or change. Searches run from the front and stop at the
 * first match, so the order of entries decides which duplicate is seen. Replacing an entry takes
 * remove_number and then append.
 */
#include "presentation/window_table.hpp"

#include <algorithm>
#include <array>

namespace presentation {

namespace {

// In the order of WindowId.
constexpr std::array<std::string_view, window_id_count> id_names = {
    "about_w", "colors_w", "confirm_w", "data_w", "describe_w", "discard_w", "files_w",
    "edit_w", "interrupt_w", "io_menu_w", "load_w", "msg_w", "pick_w", "question_w",
    "rename_w", "search_w", "save_w", "vrk_cues", "vrk_menu_w", "vrk_w",
};

// The name is a view so that the table can be constexpr; built_in makes the owned string.
struct Default {
    WindowId id;
    std::string_view name;
    std::int16_t number, screen_attr, frame_attr;
};

// The built-in table, in its stored order.
constexpr std::array<Default, window_id_count> defaults = {{
    {WindowId::vrk_w, "vrk_w", 1, 7, 0},
    {WindowId::vrk_menu_w, "vrk_menu_w", 2, 26, 0},
    {WindowId::vrk_cues, "vrk_cues", 3, 94, 0},
    {WindowId::describe_w, "describe_w", 4, 112, 26},
    {WindowId::question_w, "question_w", 5, 112, 26},
    {WindowId::search_w, "search_w", 6, 112, 26},
    {WindowId::msg_w, "mwg_w", 9, 112, 26},
    {WindowId::colors_w, "colors_w", 10, 112, 26},
    {WindowId::edit_w, "edit_w", 17, 7, 43},
    {WindowId::interrupt_w, "interrupt_w", 19, 79, 81},
    {WindowId::data_w, "data_w", 20, 79, 81},
    {WindowId::files_w, "files_w", 8, 112, 26},
    {WindowId::io_menu_w, "io_menu_w", 11, 121, 94},
    {WindowId::pick_w, "pick_w", 16, 112, 94},
    {WindowId::save_w, "save_w", 13, 112, 94},
    {WindowId::load_w, "load_w", 12, 112, 94},
    {WindowId::rename_w, "rename_w", 14, 46, 94},
    {WindowId::discard_w, "discard_w", 15, 46, 94},
    {WindowId::confirm_w, "confirm_w", 18, 15, 74},
    {WindowId::about_w, "about_w", 7, 18, 94},
}};

}  // namespace

// Uses the enum value as an index without a range check, so id_names must keep the order of
// WindowId.
std::string_view window_id_name(WindowId id) { return id_names[static_cast<std::size_t>(id)]; }

// Compares the identifiers' own names, not the names stored in entries: "msg_w" is found here,
// "mwg_w" is not.
std::optional<WindowId> window_id_from_name(std::string_view name) {
    for (std::size_t i = 0; i < id_names.size(); ++i)
        if (id_names[i] == name)
            return static_cast<WindowId>(i);
    return std::nullopt;
}

WindowTable WindowTable::built_in() {
    WindowTable table;
    for (const Default& d : defaults)
        table.append({d.id, std::string(d.name), d.number, d.screen_attr, d.frame_attr});
    return table;
}

// Returns a copy, so changing the result leaves the table as it was, and later removals cannot
// invalidate it.
std::optional<WindowAttrs> WindowTable::lookup(WindowId id) const {
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [id](const WindowAttrs& e) { return e.id == id; });
    if (it == m_entries.end())
        return std::nullopt;
    return *it;
}

std::optional<WindowAttrs> WindowTable::lookup_name(std::string_view name) const {
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [name](const WindowAttrs& e) { return e.name == name; });
    if (it == m_entries.end())
        return std::nullopt;
    return *it;
}

// Removes one entry per call; a second entry with the same number stays.
bool WindowTable::remove_number(int number) {
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [number](const WindowAttrs& e) { return e.number == number; });
    if (it == m_entries.end())
        return false;
    m_entries.erase(it);
    return true;
}

// Duplicates are not checked: a second entry with the same identifier stays hidden from lookup
// until the earlier one is removed.
void WindowTable::append(WindowAttrs entry) { m_entries.push_back(std::move(entry)); }

}  // namespace presentation
