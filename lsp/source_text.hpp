#pragma once
// One version of a document as the editor holds it, and the text the compile
// reads from it, as loading the file would give it: without carriage returns,
// and in the screen's code page (one byte per character) when the text is
// UTF-8 of characters CP437 has, else byte for byte. Offsets are mapped
// between the two, and editor positions (line and character, counted in
// UTF-8 bytes or UTF-16 units as agreed at start) to offsets and back.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lsp {

enum class Encoding : std::uint8_t { utf8, utf16 };

struct Position {
    int line = 0;
    int character = 0;
    friend bool operator==(const Position&, const Position&) = default;
};

class SourceText {
public:
    explicit SourceText(std::string editor_text);

    std::string_view editor_text() const { return m_editor; }
    // The editor's text without carriage returns.
    std::string_view compiled() const { return m_shifts.empty() ? std::string_view(m_editor) : m_compiled; }
    // A text made from the compiled one (a message, a print) as the editor's:
    // back to UTF-8 when the text was converted.
    std::string to_editor(std::string_view compiled_text) const;

    // Offsets of the compiled text to offsets of the editor's and back. An
    // editor offset on a dropped carriage return maps to the character after
    // it, one inside a character's UTF-8 bytes to that character; the LF of
    // a CR LF maps to its CR (the end of the line either way).
    std::size_t editor_offset(std::size_t compiled_offset) const;
    std::size_t compiled_offset(std::size_t editor_offset) const;

    // Editor offsets to positions and back. Lines end at LF, CR LF or a lone CR,
    // as the protocol counts them. A position past the end of its line is taken
    // as the line's end, a line past the last as the end of the text.
    Position position(std::size_t editor_offset, Encoding encoding) const;
    std::size_t offset(Position position, Encoding encoding) const;

    // Shorthands over the compiled text.
    Position compiled_position(std::size_t compiled_offset, Encoding encoding) const {
        return position(editor_offset(compiled_offset), encoding);
    }
    std::size_t compiled_offset_at(Position pos, Encoding encoding) const {
        return compiled_offset(offset(pos, encoding));
    }

private:
    // Where the editor's text has bytes the compiled one has not: the further
    // UTF-8 bytes of the character at `at`, or a dropped carriage return
    // before the character at `at` (of a CR LF) or at `at + 1` (a lone one).
    // They count for the offsets after `at`; `extra` counts all up to this one.
    struct Shift {
        std::size_t at;
        std::size_t extra;
    };

    std::string m_editor;
    std::string m_compiled;        // only when there are shifts
    bool m_converted = false;      // from UTF-8 to CP437
    std::vector<Shift> m_shifts;   // by `at`, ascending
    std::vector<std::size_t> m_lines;  // editor offset where each line starts
};

}  // namespace lsp
