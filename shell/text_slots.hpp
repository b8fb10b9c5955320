#pragma once
// The two text slots, the description (say) and the question (ask): each a
// vrk_state record of an optional file and a text that is nil, clean (as last
// loaded or saved) or marked (changed since). The table holds one record per
// slot; every change removes the slot's record and appends the new one, so the
// table's order is the order of last change (Bye! asks in that order).

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_encoding.hpp"

namespace shell {

enum class SlotKind { say, ask };

// nil, or pc_dos(path): the fully qualified path of the slot's file.
struct SlotFile {
    std::optional<std::string> pc_dos;

    static SlotFile nil() { return {}; }
    static SlotFile dos(std::string path) { return {std::move(path)}; }
    bool is_nil() const { return !pc_dos.has_value(); }
    friend bool operator==(const SlotFile&, const SlotFile&) = default;
};

enum class TextState { nil, clean, marked };

struct SlotText {
    TextState state = TextState::nil;
    std::string text;  // empty for nil

    static SlotText nil() { return {}; }
    static SlotText clean(std::string text) { return {TextState::clean, std::move(text)}; }
    static SlotText marked(std::string text) { return {TextState::marked, std::move(text)}; }
    bool is_nil() const { return state == TextState::nil; }
    bool is_marked() const { return state == TextState::marked; }
    friend bool operator==(const SlotText&, const SlotText&) = default;
};

// vrk_state(Slot, File, Text).
struct SlotState {
    SlotKind kind;
    SlotFile file;
    SlotText text;
    friend bool operator==(const SlotState&, const SlotState&) = default;
};

// "<description>" / "<question>".
std::string_view slot_name(SlotKind kind);
// The default extension: "SAY" / "ASK".
std::string_view slot_ext(SlotKind kind);
// "/* nil text */" for nil, the text itself otherwise.
std::string_view text_of(const SlotText& text);

class SlotTable {
public:
    // What discarding a slot does to the knowledge compiled from it.
    using ClearKnowledge = std::function<void(SlotKind)>;

    // The two start-up records: say, then ask, both nil file and nil text.
    SlotTable();

    void set_clear_knowledge(ClearKnowledge clear) { m_clear_knowledge = std::move(clear); }

    const SlotState& slot_record(SlotKind kind) const;
    void set_slot(SlotKind kind, SlotFile file, SlotText text);
    void set_slot_file(SlotKind kind, SlotFile file);  // keeps the text
    void set_slot_text(SlotKind kind, SlotText text);  // keeps the file
    // set_slot(nil, nil), then the compiled knowledge is cleared.
    void discard_slot(SlotKind kind);
    // Clears the knowledge compiled from the slot (through the hook).
    void clear_knowledge(SlotKind kind);

    // Both records, least recently changed first.
    const std::vector<SlotState>& records() const { return m_records; }

    // How the slot's text is written to a file: as its file was when it was
    // loaded (UTF-8, or byte for byte). Kept beside the record; a slot whose
    // file becomes nil writes UTF-8 again.
    base::FileEncoding file_encoding(SlotKind kind) const { return m_encodings[index(kind)]; }
    void set_file_encoding(SlotKind kind, base::FileEncoding encoding) { m_encodings[index(kind)] = encoding; }

private:
    static std::size_t index(SlotKind kind) { return kind == SlotKind::say ? 0 : 1; }

    std::vector<SlotState> m_records;
    std::array<base::FileEncoding, 2> m_encodings{base::FileEncoding::utf8, base::FileEncoding::utf8};
    ClearKnowledge m_clear_knowledge;
};

}  // namespace shell
