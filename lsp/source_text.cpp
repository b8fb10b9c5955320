#include "lsp/source_text.hpp"

#include <algorithm>
#include <iterator>
#include <optional>

#include "base/text_encoding.hpp"

namespace lsp {

namespace {

// The length of the UTF-8 sequence that starts with `lead`; 1 for a byte
// that starts none (a stray continuation byte or an 8-bit code page
// character), which then counts as one character.
std::size_t sequence_length(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if (lead >= 0xf0 && lead < 0xf8)
        return 4;
    if (lead >= 0xe0)
        return lead < 0xf0 ? 3 : 1;
    if (lead >= 0xc2)
        return 2;
    return 1;
}

// A sequence is taken whole only when its continuation bytes are there.
std::size_t valid_length(std::string_view text, std::size_t at) {
    std::size_t n = sequence_length(static_cast<unsigned char>(text[at]));
    if (at + n > text.size())
        return 1;
    for (std::size_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xc0) != 0x80)
            return 1;
    return n;
}

std::size_t utf16_units(std::size_t sequence) { return sequence == 4 ? 2 : 1; }

}  // namespace

SourceText::SourceText(std::string editor_text) : m_editor(std::move(editor_text)) {
    std::string_view text = m_editor;
    m_lines.push_back(0);
    bool any_cr = text.find('\r') != std::string_view::npos;
    for (std::size_t i = any_cr ? text.find_first_of("\r\n") : text.find('\n'); i != std::string_view::npos;
         i = any_cr ? text.find_first_of("\r\n", i + 1) : text.find('\n', i + 1)) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        m_lines.push_back(i + 1);
    }

    std::string stripped;
    if (any_cr) {
        stripped.reserve(text.size());
        for (char c : text)
            if (c != '\r')
                stripped += c;
    }
    std::string_view loaded = any_cr ? std::string_view(stripped) : text;
    bool high = std::any_of(loaded.begin(), loaded.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    std::optional<std::string> converted = high ? base::utf8_to_cp437(loaded) : std::nullopt;
    m_converted = converted.has_value();
    if (!any_cr && !m_converted)
        return;
    std::size_t compiled = 0, extra = 0;
    for (std::size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        std::size_t n = 1;
        if (byte == '\r') {
            // A lone CR ends a line for the editor, so the character after
            // it maps past it; the CR of a CR LF is the end of its line.
            bool lone = i + 1 >= text.size() || text[i + 1] != '\n';
            m_shifts.push_back(Shift{lone && compiled > 0 ? compiled - 1 : compiled, ++extra});
            ++i;
            continue;
        }
        if (byte >= 0x80 && m_converted && (n = valid_length(text, i)) > 1) {
            extra += n - 1;
            m_shifts.push_back(Shift{compiled, extra});
        }
        i += n;
        ++compiled;
    }
    m_compiled = m_converted ? std::move(*converted) : std::move(stripped);
}

std::string SourceText::to_editor(std::string_view compiled_text) const {
    return m_converted ? base::cp437_to_utf8(compiled_text) : std::string(compiled_text);
}

// The shifts before the compiled offset; one at the offset itself is left
// out, so that the LF of a CR LF maps to its CR (the end of the line either
// way) and a character to its first byte.
std::size_t SourceText::editor_offset(std::size_t compiled_offset) const {
    auto it = std::lower_bound(m_shifts.begin(), m_shifts.end(), compiled_offset,
                               [](const Shift& s, std::size_t at) { return s.at < at; });
    return compiled_offset + (it == m_shifts.begin() ? 0 : std::prev(it)->extra);
}

// The last compiled offset that starts at or before the editor offset.
std::size_t SourceText::compiled_offset(std::size_t editor_offset) const {
    std::size_t low = 0, high = compiled().size();
    while (low < high) {
        std::size_t mid = low + (high - low + 1) / 2;
        if (this->editor_offset(mid) <= editor_offset)
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

Position SourceText::position(std::size_t editor_offset, Encoding encoding) const {
    editor_offset = std::min(editor_offset, m_editor.size());
    auto line = static_cast<std::size_t>(std::upper_bound(m_lines.begin(), m_lines.end(), editor_offset) -
                                         m_lines.begin()) - 1;
    std::size_t start = m_lines[line];
    std::size_t column = editor_offset - start;
    if (encoding == Encoding::utf16) {
        column = 0;
        for (std::size_t i = start; i < editor_offset;) {
            std::size_t n = valid_length(m_editor, i);
            column += utf16_units(n);
            i += n;
        }
    }
    return Position{static_cast<int>(line), static_cast<int>(column)};
}

std::size_t SourceText::offset(Position position, Encoding encoding) const {
    if (position.line < 0)
        return 0;
    auto line = static_cast<std::size_t>(position.line);
    if (line >= m_lines.size())
        return m_editor.size();
    std::size_t start = m_lines[line];
    std::size_t end = line + 1 < m_lines.size() ? m_lines[line + 1] : m_editor.size();
    // The line's own end: before its LF, CR LF or CR.
    while (end > start && (m_editor[end - 1] == '\n' || m_editor[end - 1] == '\r'))
        --end;
    std::size_t wanted = position.character < 0 ? 0 : static_cast<std::size_t>(position.character);
    if (encoding == Encoding::utf8)
        return std::min(start + wanted, end);
    std::size_t i = start;
    for (std::size_t units = 0; i < end && units < wanted;) {
        std::size_t n = valid_length(m_editor, i);
        units += utf16_units(n);
        i += n;
    }
    return std::min(i, end);
}

}  // namespace lsp
