#include "platform/text_classes.hpp"

#include <algorithm>

namespace platform {

// Reads `line`, whose start state is known, and records the state of the
// next line when it is the first one not known.
std::span<const TextClass> LineStates::read(const LineClassifier& classifier, const TextBuffer& buffer,
                                            std::size_t line) {
    std::size_t begin = buffer.line_start(line);
    std::size_t end = buffer.line_end(line);
    std::string_view bytes = std::string_view(buffer.text()).substr(begin, end - begin);
    if (m_classes.size() < bytes.size())
        m_classes.resize(bytes.size());
    std::span<TextClass> classes(m_classes.data(), bytes.size());
    LineClassifier::State next = classifier.classify(bytes, m_states[line], classes);
    if (m_states.size() == line + 1 && line + 1 < buffer.line_count())
        m_states.push_back(next);
    return classes;
}

std::span<const TextClass> LineStates::classify(const LineClassifier& classifier, const TextBuffer& buffer,
                                                std::size_t line) {
    while (m_states.size() <= line)
        read(classifier, buffer, m_states.size() - 1);
    return read(classifier, buffer, line);
}

void LineStates::changed(std::size_t line) { m_states.resize(std::min(m_states.size(), line + 1)); }

}  // namespace platform
