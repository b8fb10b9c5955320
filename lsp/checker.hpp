#pragma once
// Checking one document the way the compile step does: the scan, then the
// parse into a knowledge base, through a console that keeps the singleton
// warnings instead of prompting. The result keeps what the parse stored and
// read where, for hover, definitions, symbols and completion.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/parse_notes.hpp"
#include "frontend/knowledge_base.hpp"
#include "lsp/source_text.hpp"

namespace lsp {

enum class TextKind : std::uint8_t { description, question };

enum class Severity : std::uint8_t { error = 1, warning = 2, information = 3 };

// A message at a range of the compiled text.
struct Diagnostic {
    std::size_t begin = 0;
    std::size_t end = 0;
    Severity severity = Severity::error;
    std::string message;
};

// The knowledge base a description compiled into. The questions checked
// against it parse into it too; `question_stamp` names the check whose
// question it holds, since each question parse replaces the one before.
struct Knowledge {
    frontend::KnowledgeBase kb;
    std::uint64_t question_stamp = 0;
};

struct Compiled {
    TextKind kind = TextKind::description;
    std::string uri;
    std::shared_ptr<const SourceText> source;
    std::shared_ptr<Knowledge> knowledge;
    // For a question: the description it was checked against (null: alone).
    std::shared_ptr<const Compiled> description;
    frontend::ParseNotes notes;
    std::vector<Diagnostic> diagnostics;  // in text order
    bool accepted = false;
    std::uint64_t stamp = 0;  // unique per check

    std::string_view text() const { return source->compiled(); }
    // The notes are those of this check: for a question, as long as no other
    // question was parsed into the shared knowledge since.
    bool notes_current() const { return kind == TextKind::description || knowledge->question_stamp == stamp; }

    // The end of the token that starts at `offset` (one character past it when
    // no token starts there; a `$` and the word after it count as one).
    std::size_t token_end_at(std::size_t offset) const;
    std::size_t end_of(const frontend::ParseNote& note) const { return token_end_at(note.last.value); }
    // The innermost claim, logo name or object whose text holds `offset`, and
    // the statements by their names.
    const frontend::ParseNote* note_at(std::size_t offset) const;
    const frontend::ParseNote* statement(frontend::NoteKind kind, std::string_view name) const;
};

struct CheckControl {
    // Set to end a check early: by the editor sending a newer text (then
    // `superseded` is set too, and the check gives no result) or by Ctrl+C.
    const std::atomic<bool>* user_break = nullptr;
    const std::atomic<bool>* superseded = nullptr;
    // The message of a run-time error (the VRK.ERR lookup); without one,
    // "Error No. = " and the number.
    std::function<std::string(int)> error_text;
};

// Null when the check was superseded.
std::shared_ptr<Compiled> check_description(std::string uri, std::shared_ptr<const SourceText> source,
                                            const CheckControl& control);
// Against `description` when it was accepted; a question checked against a
// rejected description is checked alone, and when it fails too a note says
// that the description was not accepted.
std::shared_ptr<Compiled> check_question(std::string uri, std::shared_ptr<const SourceText> source,
                                         std::shared_ptr<const Compiled> description,
                                         const CheckControl& control);

}  // namespace lsp
