#pragma once
// The description and question pipelines: scan a text, parse it into the
// knowledge base and print the accepted text back, reporting each stage on the
// console and in the Events log. Screen-free, so the workbench and the batch
// verbs run exactly the same steps.
//
// The text is checked by a scan that keeps nothing, then parsed from a token
// stream that holds only the tokens of the statement being read.
//
// Stored trees may point into the scanned text, so every
// scanned source is kept while the knowledge base may still refer to it: until
// a later run of the same pipeline succeeds, or the knowledge compiled from it
// is cleared (release_description / release_question).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/console.hpp"
#include "frontend/edit_messages.hpp"
#include "frontend/knowledge_base.hpp"

namespace shell {

// Writes text that may hold '\n' line breaks through write() and newline().
void write_lines(frontend::Console& console, std::string_view text);

class TextPipelines {
public:
    TextPipelines(frontend::KnowledgeBase& kb, frontend::EditMessages& messages)
        : m_kb(kb), m_messages(messages) {}

    // "Scanning...", scan, "<description> scanned.", "Parsing...", parse,
    // "<description> parsed.", then "<description> accepted:" and the stored
    // description in canonical form. False when a stage rejected the text; its
    // message is then in the edit-message store.
    bool run_description(std::string_view text, frontend::Console& console);
    // The same for a question, which replaces the stored one.
    bool run_question(std::string_view text, frontend::Console& console);

    // Clear the knowledge of a slot and drop the sources nothing refers to
    // any more. Clearing the description clears the question too.
    void clear_description();
    void clear_question();

private:
    struct Source {
        std::string text;
    };
    using Sources = std::vector<std::unique_ptr<Source>>;

    // "Scanning...", the scan, "<slot> scanned." and "Parsing..."; the new
    // source is appended to `sources`. Null when the scan failed.
    const Source* scan(Sources& sources, std::string_view text, std::string_view slot_name,
                       frontend::Console& console);
    static void keep_last(Sources& sources);

    frontend::KnowledgeBase& m_kb;
    frontend::EditMessages& m_messages;
    Sources m_description;
    Sources m_question;
};

}  // namespace shell
