// Topics whose claims come from a data file: the file is read, scanned and
// parsed anew at every call; its claims are applied one at a time, each as a
// rule with an empty body, as the engine backtracks into them.

#include "inference/external_data.hpp"

#include "base/error.hpp"
#include "base/text_encoding.hpp"
#include "frontend/message_text.hpp"
#include "frontend/parser.hpp"
#include "frontend/scanner.hpp"
#include "inference/engine.hpp"
#include "inference/engine_frames.hpp"

namespace inference {

bool Engine::call_data(const CGoal& g, const CTopic& topic, std::uint64_t base, Frame* f, std::uint32_t fi) {
    before_effect();  // the file is read and the Events window told
    auto reader = std::make_unique<ExternalReader>();
    reader->topic = &topic;
    reader->file_name = std::string(topic.entry->paragraph.filename);
    // The name is written in the screen's characters; on disk names are
    // UTF-8. A name whose UTF-8 spelling names no file is tried byte for byte
    // as well, as the file dialogs take a name that is not shown converted
    // (a description read byte for byte spells it in the file's own bytes).
    base::ReadFailure why;
    std::string disk_name = base::disk_file_name(reader->file_name);
    std::optional<base::DecodedText> text = base::read_decoded_text(disk_name, why);
    if (!text && why == base::ReadFailure::missing && disk_name != reader->file_name)
        text = base::read_decoded_text(reader->file_name, why);
    if (!text) {
        // The error's message does not say which file: the Events log does.
        m_console.log_event("Cannot read " + reader->file_name);
        base::raise(why == base::ReadFailure::too_large ? base::error_out_of_memory : base::error_file_open);
    }
    reader->text = std::move(text->text);
    m_console.log_event("<data> located.");
    if (!frontend::scan_text(reader->text, reader->tokens, reader->arena, m_messages, m_break)) {
        m_console.show_data_error(reader->file_name, reader->text, "Cursor points to error.");
        base::raise(base::error_abandoned);
    }
    m_console.log_event("<data> scanned.");
    const Term* args = instantiate_args(g.args, g.nargs, base);
    push_choice(ChoiceKind::data, &g, f, fi);
    ChoicePoint& cp = m_choices.back();
    cp.args = args;
    cp.base = base;
    cp.reader = reader.release();
    return next_data_claim(cp);
}

// Reads the next claim of the open file and applies it; false when the file
// has no further claim or the claim's head does not unify.
bool Engine::next_data_claim(ChoicePoint& cp) {
    ExternalReader& r = *cp.reader;
    if (r.position >= r.tokens.size()) {
        pop_choice();
        return false;
    }
    r.claim_arena = std::make_unique<frontend::Arena>();
    frontend::ParseContext ctx{m_kb, m_messages, m_console, *r.claim_arena, m_break};
    std::span<const frontend::Token> rest(r.tokens.data() + r.position, r.tokens.size() - r.position);
    std::optional<frontend::ClaimRead> read =
        frontend::parse_external_claim(rest, r.topic->entry->verb, r.topic->entry->logos, ctx);
    if (!read || read->consumed == 0) {
        std::string message = "$file declared as " +
                              frontend::text_of_signature(r.topic->entry->verb, r.topic->entry->logos);
        before_effect();
        m_console.show_data_error(r.file_name, r.text, message);
        base::raise(base::error_abandoned);
    }
    r.position += read->consumed;
    r.vars = VarNames{};
    r.rule = frontend::Rule{read->claim, {}};
    r.compiled = CRule{};
    r.compiled.source = &r.rule;
    r.compiled.vars = &r.vars;
    r.compiled.nargs = static_cast<std::uint32_t>(read->claim.args.size());
    r.compiled.head = m_runtime_compiler.compile_objects(read->claim.args, r.vars);
    r.compiled.code = m_runtime_compiler.compile_head_code(r.compiled.head, r.compiled.nargs);
    r.vars.head_count = static_cast<std::uint32_t>(r.vars.names.size());
    r.compiled.nvars = r.vars.head_count;

    Frame* f = cp.frame;
    std::uint32_t fi = cp.frame_index;
    bool ok = false;
    std::uint64_t base = m_counter;  // the claim's variables are numbered from here
    {
        Hold hold(*this, f);
        ok = apply_rule(r.compiled, cp.args, *cp.goal, cp.base, f, fi);
    }
    if (!m_uses_get)
        return ok;
    // The renaming table must outlive the reader: keep the claim's names.
    RenamingTable& table = renaming();
    table.vars = nullptr;
    table.extra.clear();
    for (std::uint32_t i = 0; i < r.vars.names.size(); ++i)
        table.extra.emplace_back(std::string(r.vars.names[i]), base + i);
    return ok;
}

}  // namespace inference
