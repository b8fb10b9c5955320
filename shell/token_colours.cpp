/*
 * The front end classifies a line into its own token classes, and the adapter turns each into the
 * platform's class by its number alone. The compile-time checks make that cast valid, and the scan
 * state passes through unchanged from one line to the next.
 */
#include "shell/token_colours.hpp"

#include <type_traits>

namespace shell {

namespace {

using frontend::TokenClass;
using platform::TextClass;

// The two enums list the same classes in the same order.
constexpr bool same(TokenClass a, TextClass b) { return static_cast<int>(a) == static_cast<int>(b); }
// A class added to or moved in just one enum stops the build here instead of giving wrong colours.
static_assert(frontend::token_class_count == static_cast<int>(platform::text_class_count));
static_assert(same(TokenClass::layout, TextClass::plain) && same(TokenClass::name, TextClass::name) &&
              same(TokenClass::keyword, TextClass::keyword) && same(TokenClass::logo, TextClass::logo) &&
              same(TokenClass::topic, TextClass::topic) && same(TokenClass::variable, TextClass::variable) &&
              same(TokenClass::number, TextClass::number) && same(TokenClass::string, TextClass::string) &&
              same(TokenClass::character, TextClass::character) && same(TokenClass::comment, TextClass::comment) &&
              same(TokenClass::punct, TextClass::punct) && same(TokenClass::fault, TextClass::fault));
static_assert(std::is_same_v<frontend::LineScanState, platform::LineClassifier::State>);
static_assert(frontend::line_scan_start == platform::LineClassifier::start);

}  // namespace

LanguageClassifier::State LanguageClassifier::classify(std::string_view line, State state,
                                                       std::span<TextClass> classes) const {
    // The buffer only grows, so later lines reuse it; calls on the shared instance must not
    // overlap.
    if (m_tokens.size() < line.size())
        m_tokens.resize(line.size());
    State next = frontend::classify_line(line, state, m_tokens);
    // The caller's span needs room for at least line.size() classes.
    for (std::size_t i = 0; i < line.size(); ++i)
        classes[i] = static_cast<TextClass>(m_tokens[i]);
    return next;
}

const platform::LineClassifier& language_classifier() {
    static const LanguageClassifier classifier;
    return classifier;
}

}  // namespace shell
