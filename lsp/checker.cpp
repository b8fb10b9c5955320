#include "lsp/checker.hpp"

#include <algorithm>
#include <new>

#include "frontend/edit_messages.hpp"
#include "frontend/parser.hpp"
#include "frontend/scanner.hpp"
#include "base/error.hpp"

namespace lsp {

namespace {

using frontend::NoteKind;
using frontend::ParseNote;

std::atomic<std::uint64_t> g_stamps{0};

// The console of a check: the stages' output is dropped (the diagnostics come
// from the message store), a singleton warning is kept and the compile goes
// on as after F10, and there are no keys to read.
class CheckConsole : public frontend::Console {
public:
    CheckConsole(frontend::EditMessages& messages, const std::atomic<bool>* user_break)
        : m_messages(messages), m_user_break(user_break ? user_break : &m_never) {}

    std::vector<frontend::EditMessage> warnings;

    void write(std::string_view) override {}
    void newline() override {}
    frontend::CursorPos cursor() override { return {}; }
    void set_cursor(frontend::CursorPos) override {}
    frontend::Key read_key() override { base::raise(base::error_end_of_input); }
    std::optional<std::string> read_line() override { return std::nullopt; }
    const std::atomic<bool>& user_break() override { return *m_user_break; }
    void log_event(std::string_view) override {}
    int singleton_prompt() override {
        warnings.push_back(m_messages.take());
        return 0;
    }
    void show_search_cue(bool) override {}
    void show_data_error(std::string_view, std::string_view, std::string_view) override {}

private:
    frontend::EditMessages& m_messages;
    const std::atomic<bool>* m_user_break;
    std::atomic<bool> m_never{false};
};

bool is_ident(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

std::string_view slot_name(TextKind kind) { return kind == TextKind::description ? "<description>" : "<question>"; }

Diagnostic diagnostic_at(const Compiled& compiled, std::size_t position, Severity severity, std::string message) {
    position = std::min(position, compiled.text().size());
    return Diagnostic{position, compiled.token_end_at(position), severity, std::move(message)};
}

// Runs the scan and the parse of one text into `compiled`, as the compile
// step does, and turns the stored message and the warnings into diagnostics.
// False when the check was superseded.
bool run_check(Compiled& compiled, const CheckControl& control) {
    frontend::EditMessages messages;
    CheckConsole console(messages, control.user_break);
    std::string_view text = compiled.text();
    frontend::KnowledgeBase& kb = compiled.knowledge->kb;
    // Room for the notes of a text of usual density, so that they are not
    // copied while they grow.
    compiled.notes.notes.reserve(text.size() / 12);
    compiled.notes.attempts.reserve(text.size() / 24);
    std::optional<int> error;
    try {
        // The compile scans the whole text before it parses, so a scan fault
        // is what it reports even where the parse would have stopped earlier.
        // A text the parse accepts has no scan fault, so the scan of its own
        // is needed only for a rejected text; its warnings then never came.
        bool ok = compiled.kind == TextKind::description
                      ? frontend::parse_description_text(text, kb, messages, console, control.user_break,
                                                         &compiled.notes)
                      : frontend::parse_question_text(text, kb, messages, console, control.user_break,
                                                      &compiled.notes);
        if (!ok) {
            frontend::EditMessages scan_messages;
            if (!frontend::scan_check(text, scan_messages, control.user_break)) {
                messages = scan_messages;
                console.warnings.clear();
            }
        }
        compiled.accepted = ok;
    } catch (const base::Error& e) {
        error = e.number;
    } catch (const std::bad_alloc&) {
        error = base::error_out_of_memory;
    }
    if (error && *error == base::error_user_break && control.superseded && control.superseded->load())
        return false;

    // Messages quote the compiled text, so they are turned back as it was.
    const SourceText& source = *compiled.source;
    for (frontend::EditMessage& warning : console.warnings)
        compiled.diagnostics.push_back(
            diagnostic_at(compiled, warning.position.value, Severity::warning, source.to_editor(warning.message)));
    if (error) {
        compiled.accepted = false;
        compiled.diagnostics.push_back(
            diagnostic_at(compiled, 0, Severity::error, control.error_text ? control.error_text(*error) : "Error No. = " + std::to_string(*error)));
    } else if (!compiled.accepted) {
        frontend::EditMessage fault = messages.take();
        std::string message =
            fault.message.empty() ? std::string(slot_name(compiled.kind)) + " not accepted." : std::move(fault.message);
        compiled.diagnostics.push_back(
            diagnostic_at(compiled, fault.position.value, Severity::error, source.to_editor(message)));
    }
    std::stable_sort(compiled.diagnostics.begin(), compiled.diagnostics.end(),
                     [](const Diagnostic& a, const Diagnostic& b) { return a.begin < b.begin; });
    return true;
}

std::shared_ptr<Compiled> make_compiled(TextKind kind, std::string uri, std::shared_ptr<const SourceText> source) {
    auto compiled = std::make_shared<Compiled>();
    compiled->kind = kind;
    compiled->uri = std::move(uri);
    compiled->source = std::move(source);
    compiled->stamp = ++g_stamps;
    return compiled;
}

// Whether the construct of `note` holds `offset`. `word` is where the run of
// identifier characters around `offset` starts (offset + 1 when the
// character there is none): a token other than a string or a character
// literal that starts before `offset` covers it only when it starts in that
// run, or at a `$` right before it. So the scanner is asked only about the
// few tokens that may cover it.
bool holds(const Compiled& compiled, const ParseNote& note, std::size_t offset, std::size_t word) {
    auto begin = static_cast<std::size_t>(note.begin.value);
    auto last = static_cast<std::size_t>(note.last.value);
    if (offset < begin)
        return false;
    if (offset < last)
        return true;
    if (offset > last) {
        char c = compiled.text()[last];
        bool quoted = c == '"' || c == '\'' || c == '^';
        if (!quoted && !(last >= word || (last + 1 == word && c == '$')))
            return false;
    }
    return offset < compiled.end_of(note);
}

}  // namespace

std::size_t Compiled::token_end_at(std::size_t offset) const {
    std::string_view t = text();
    if (offset >= t.size())
        return offset;
    std::size_t end = frontend::token_end(t, offset);
    if (end > offset)
        return end;
    // No token here (a fault): the keyword word after a `$`, else one character.
    end = offset + 1;
    if (t[offset] == '$')
        while (end < t.size() && is_ident(t[end]))
            ++end;
    return end;
}

const ParseNote* Compiled::note_at(std::size_t offset) const {
    std::string_view t = text();
    std::size_t word = offset + 1;
    if (offset < t.size() && is_ident(t[offset]))
        for (word = offset; word > 0 && is_ident(t[word - 1]);)
            --word;
    const ParseNote* best = nullptr;
    std::size_t best_size = 0;
    for (const ParseNote& note : notes.notes) {
        if (note.kind != NoteKind::claim && note.kind != NoteKind::logo_name && note.kind != NoteKind::object)
            continue;
        if (!holds(*this, note, offset, word))
            continue;
        std::size_t size = end_of(note) - static_cast<std::size_t>(note.begin.value);
        // Nested constructs end no later than those around them; on a tie the
        // later note is the outer one, so the first stays.
        if (!best || size < best_size) {
            best = &note;
            best_size = size;
        }
    }
    return best;
}

const ParseNote* Compiled::statement(NoteKind kind, std::string_view name) const {
    for (const ParseNote& note : notes.notes)
        if (note.kind == kind && note.name == name)
            return &note;
    return nullptr;
}

std::shared_ptr<Compiled> check_description(std::string uri, std::shared_ptr<const SourceText> source,
                                            const CheckControl& control) {
    auto compiled = make_compiled(TextKind::description, std::move(uri), std::move(source));
    compiled->knowledge = std::make_shared<Knowledge>();
    if (!run_check(*compiled, control))
        return nullptr;
    return compiled;
}

std::shared_ptr<Compiled> check_question(std::string uri, std::shared_ptr<const SourceText> source,
                                         std::shared_ptr<const Compiled> description,
                                         const CheckControl& control) {
    auto compiled = make_compiled(TextKind::question, std::move(uri), std::move(source));
    bool against = description && description->accepted;
    compiled->knowledge = against ? description->knowledge : std::make_shared<Knowledge>();
    compiled->description = std::move(description);
    compiled->knowledge->question_stamp = compiled->stamp;
    if (!run_check(*compiled, control))
        return nullptr;
    if (!compiled->accepted && compiled->description && !against)
        compiled->diagnostics.insert(compiled->diagnostics.begin(),
                                     diagnostic_at(*compiled, 0, Severity::information,
                                                   "<description> not accepted: " + compiled->description->uri));
    return compiled;
}

}  // namespace lsp
