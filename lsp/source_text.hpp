#pragma once
// One version of a document as the editor holds it, and the text the compile
// reads from it. Loading a text file drops its carriage returns, so the
// compiled text is the editor's text without them; offsets are mapped between
// the two, and editor positions (line and character, counted in UTF-8 bytes
// or UTF-16 units as agreed at start) are mapped to offsets and back.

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
    std::string_view compiled() const { return m_dropped.empty() ? std::string_view(m_editor) : m_compiled; }

    // Offsets of the compiled text to offsets of the editor's and back. An
    // editor offset on a dropped carriage return maps to the character after
    // it; a compiled offset right after one to the carriage return.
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
    std::string m_editor;
    std::string m_compiled;              // only when a carriage return was dropped
    std::vector<std::size_t> m_dropped;  // compiled offset at which each dropped CR stood, ascending
    std::vector<std::size_t> m_lines;    // editor offset where each line starts
};

}  // namespace lsp
