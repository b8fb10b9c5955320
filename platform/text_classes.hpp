#pragma once
// Colouring a text by the kinds of its tokens, as far as the editor needs to
// know it: a classifier that the program supplies (the editor knows no
// language) reads one line at a time from the state the lines before it
// left, and LineStates keeps the state at the start of every line already
// read, so drawing a screenful costs the lines shown however long the text.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/editor_buffer.hpp"
#include "platform/screen.hpp"

namespace platform {

enum class TextClass : std::uint8_t {
    plain,      // blanks
    name,
    keyword,
    logo,
    topic,
    variable,
    number,
    string,
    character,  // character and scan-code literals
    comment,
    punct,
    fault,      // what is no token
};
inline constexpr std::size_t text_class_count = 12;

class LineClassifier {
public:
    using State = std::uint64_t;  // 0 at the start of a text
    static constexpr State start = 0;

    virtual ~LineClassifier() = default;
    // Fills classes[0 .. line.size()) for the bytes of the line (without its
    // line break) and returns the state after the line break.
    virtual State classify(std::string_view line, State state, std::span<TextClass> classes) const = 0;
};

class LineStates {
public:
    // The classes of the bytes of `line` of the buffer's text, reading the
    // lines before it that were not read yet.
    std::span<const TextClass> classify(const LineClassifier& classifier, const TextBuffer& buffer, std::size_t line);
    // The text changed in `line`: what the lines after it start with is no
    // longer known.
    void changed(std::size_t line);
    // Lines whose start state is known.
    std::size_t known() const { return m_states.size(); }

private:
    std::span<const TextClass> read(const LineClassifier& classifier, const TextBuffer& buffer, std::size_t line);

    std::vector<LineClassifier::State> m_states{LineClassifier::start};  // at the start of line i
    std::vector<TextClass> m_classes;
};

}  // namespace platform
