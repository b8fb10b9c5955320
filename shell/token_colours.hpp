#pragma once
// The editor's token colours for the texts of the slots: the platform's line
// classifier (platform/text_classes.hpp) over the front end's one
// (frontend/line_classes.hpp), the same scanner that compiles the text.

#include <vector>

#include "frontend/line_classes.hpp"
#include "platform/text_classes.hpp"

namespace shell {

class LanguageClassifier final : public platform::LineClassifier {
public:
    State classify(std::string_view line, State state, std::span<platform::TextClass> classes) const override;

private:
    mutable std::vector<frontend::TokenClass> m_tokens;
};

// The one the editors of the slots use.
const platform::LineClassifier& language_classifier();

}  // namespace shell
