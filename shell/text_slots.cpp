/*
 * Each change to a slot ends in set_slot, which replaces the whole record, while the knowledge
 * compiled from the slot is reached only through the hook. A reference from slot_record is
 * therefore good only until the next change.
 */
#include "shell/text_slots.hpp"

#include <algorithm>

#include "base/error.hpp"

namespace shell {

std::string_view slot_name(SlotKind kind) { return kind == SlotKind::say ? "<description>" : "<question>"; }

std::string_view slot_ext(SlotKind kind) { return kind == SlotKind::say ? "SAY" : "ASK"; }

std::string_view text_of(const SlotText& text) {
    if (text.is_nil())
        return "/* nil text */";
    return text.text;
}

SlotTable::SlotTable() {
    m_records.push_back({SlotKind::say, SlotFile::nil(), SlotText::nil()});
    m_records.push_back({SlotKind::ask, SlotFile::nil(), SlotText::nil()});
}

const SlotState& SlotTable::slot_record(SlotKind kind) const {
    auto it = std::find_if(m_records.begin(), m_records.end(), [kind](const SlotState& s) { return s.kind == kind; });
    vorkel_assert(it != m_records.end());
    return *it;
}

void SlotTable::set_slot(SlotKind kind, SlotFile file, SlotText text) {
    // Changing say in the order say, ask gives ask, say.
    std::erase_if(m_records, [kind](const SlotState& s) { return s.kind == kind; });
    if (file.is_nil())
        set_file_encoding(kind, base::FileEncoding::utf8);
    m_records.push_back({kind, std::move(file), std::move(text)});
}

void SlotTable::set_slot_file(SlotKind kind, SlotFile file) {
    // This has to be a copy, since set_slot erases the record it comes from.
    SlotText text = slot_record(kind).text;
    set_slot(kind, std::move(file), std::move(text));
}

void SlotTable::set_slot_text(SlotKind kind, SlotText text) {
    SlotFile file = slot_record(kind).file;
    set_slot(kind, std::move(file), std::move(text));
}

void SlotTable::discard_slot(SlotKind kind) {
    // The record is already nil when the hook runs.
    set_slot(kind, SlotFile::nil(), SlotText::nil());
    clear_knowledge(kind);
}

void SlotTable::clear_knowledge(SlotKind kind) {
    // Without a hook this does nothing, so a table works on its own.
    if (m_clear_knowledge)
        m_clear_knowledge(kind);
}

}  // namespace shell
