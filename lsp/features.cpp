/*
 * Answers the editor's requests by looking up what a finished check left behind; no text is parsed
 * again. An offset is first matched to a parse note, directly or through the name of a statement.
 * The note's name or logo then leads into the knowledge base for wording, or into the notes of the
 * defining document for places. Completion starts from the characters before the cursor and, for
 * index names, from the object attempts the parse recorded. A question's notes are read here
 * without asking notes_current(), so the caller has to see to that first.
 */
#include "lsp/features.hpp"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "frontend/message_text.hpp"
#include "frontend/token.hpp"
#include "printers/canonical_printer.hpp"

namespace lsp {

namespace {

using frontend::NoteKind;
using frontend::ParseNote;

// Completion item and symbol kinds of the protocol.
enum CompletionKind : int { completion_function = 3, completion_keyword = 14, completion_member = 20,
                            completion_type = 25 };
enum SymbolKind : int { symbol_namespace = 3, symbol_method = 6, symbol_enum = 10, symbol_function = 12 };

// Plain ASCII ranges, so the answer does not depend on the locale and a byte above 127 ends a
// word.
bool is_ident(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Texts made from the compiled text go out as the editor's text is.
std::string editor_text(const Compiled& doc, std::string_view text) { return doc.source->to_editor(text); }

std::size_t begin_of(const ParseNote& note) { return static_cast<std::size_t>(note.begin.value); }

// The compile that defines the topics and logos a document uses: itself for
// a description, the description it was checked with for a question.
const Compiled& defining(const Compiled& doc) {
    // This is the same condition under which check_question shares the description's knowledge. A
    // question whose description was rejected was checked alone, so its own notes are the ones to
    // search.
    if (doc.kind == TextKind::question && doc.description && doc.description->accepted)
        return *doc.description;
    return doc;
}

// For a question checked against an accepted description this is the description's own knowledge
// base, so names resolve without going through defining().
const frontend::KnowledgeBase& kb_of(const Compiled& doc) { return doc.knowledge->kb; }

// The sigil at `at` and the name after it.
std::size_t name_end(const Compiled& doc, std::size_t at) {
    std::string_view text = doc.text();
    // Blanks may stand between the sigil and the name: with `@  foo` at offset 0, i stops at 3 and
    // the end is that of the token starting there. When no identifier character follows, only the
    // sigil itself counts and the end is at + 1.
    std::size_t i = at + 1;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n'))
        ++i;
    return i < text.size() && is_ident(text[i]) ? doc.token_end_at(i) : at + 1;
}

// A statement whose name (sigil and word) holds `offset`.
const ParseNote* statement_name_at(const Compiled& doc, std::size_t offset) {
    for (const ParseNote& note : doc.notes.notes) {
        if (note.kind != NoteKind::map_statement && note.kind != NoteKind::topic_statement &&
            note.kind != NoteKind::paragraph)
            continue;
        auto at = static_cast<std::size_t>(note.at.value);
        // The end is exclusive: for `@foo` at 10, offsets 10 to 13 match and 14 does not.
        if (offset >= at && offset < name_end(doc, at))
            return &note;
    }
    return nullptr;
}

// An unknown name gives an empty string, not an error. markdown() leaves such lines out, and
// hover() gives no answer when nothing else remains.
std::string map_line(const frontend::KnowledgeBase& kb, std::string_view name) {
    std::string out;
    if (const frontend::MapEntry* entry = kb.find_logo(name))
        printers::print_map_statement(out, *entry);
    return out;
}

std::string topic_line(const frontend::KnowledgeBase& kb, std::string_view verb) {
    std::string out;
    if (const frontend::TopicEntry* entry = kb.find_topic(verb))
        printers::print_topic_statement(out, *entry);
    return out;
}

// The source of a construct on one line, blanks run together, cut when long.
std::string one_line(std::string_view text) {
    constexpr std::size_t limit = 80;
    std::string out;
    for (char c : text) {
        bool blank = c == ' ' || c == '\t' || c == '\n';
        // A blank is dropped at the start and after another blank, so a line break with
        // indentation becomes one space.
        if (blank && (out.empty() || out.back() == ' '))
            continue;
        out += blank ? ' ' : c;
        // The test comes after the append, so 80 characters pass whole; the 81st cuts the text
        // back to 80 and adds the dots, 83 in all.
        if (out.size() > limit) {
            out.resize(limit);
            out += "...";
            break;
        }
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// Lines are converted to the editor's text one by one; empty ones would show as gaps in the code
// block and are skipped.
Json markdown(const Compiled& doc, const std::vector<std::string>& lines) {
    std::string value = "```vorkel\n";
    for (const std::string& line : lines)
        if (!line.empty())
            value += editor_text(doc, line) + "\n";
    value += "```";
    return Json{{"kind", "markdown"}, {"value", value}};
}

// Between them, note_at() and statement_name_at() deliver every kind handled here except a rule,
// which yields no lines.
std::vector<std::string> hover_lines(const Compiled& doc, const ParseNote& note) {
    const frontend::KnowledgeBase& kb = kb_of(doc);
    switch (note.kind) {
    case NoteKind::claim:
    case NoteKind::topic_statement:
    case NoteKind::paragraph: return {topic_line(kb, note.name)};
    case NoteKind::logo_name:
    case NoteKind::map_statement: return {map_line(kb, note.name)};
    // An object note must carry a logo, since it is dereferenced unchecked. The first line holds
    // at least the colon, so hovering over an object gives an answer even when the `$map` line of
    // a named logo is not found.
    case NoteKind::object: {
        std::string logo;
        printers::print_logo(logo, *note.logo);
        std::string_view source = doc.text().substr(begin_of(note), doc.end_of(note) - begin_of(note));
        std::vector<std::string> lines{logo + ": " + one_line(source)};
        if (note.logo->kind == frontend::LogoKind::logo)
            lines.push_back(map_line(kb, note.logo->name));
        return lines;
    }
    case NoteKind::rule: break;
    }
    return {};
}

// The offsets must belong to the text of `doc`, because the uri and the positions are both taken
// from it. definition() therefore passes the target document, not the one the request came from.
Json location(const Compiled& doc, std::size_t begin, std::size_t end, Encoding encoding) {
    return Json{{"uri", doc.uri}, {"range", range_json(doc, begin, end, encoding)}};
}

// The protocol requires the selection to lie within the range, so callers must pass them that way.
// An empty detail is left out of the reply.
Json symbol(const Compiled& doc, std::string_view name, std::string_view detail, int kind, Json range,
            Json selection) {
    Json s{{"name", editor_text(doc, name)}, {"kind", kind}, {"range", std::move(range)},
           {"selectionRange", std::move(selection)}};
    if (!detail.empty())
        s["detail"] = editor_text(doc, detail);
    return s;
}

// The edit replaces what has been typed so far with the whole label. With `fo` before the cursor
// and the label `foo`, the result is `foo` and not `fofoo`.
Json completion_item(const Compiled& doc, std::string_view label, int kind, std::string_view detail,
                     const Json& edit_range) {
    std::string text = editor_text(doc, label);
    Json item{{"label", text}, {"kind", kind}, {"textEdit", {{"range", edit_range}, {"newText", text}}}};
    if (!detail.empty())
        item["detail"] = editor_text(doc, detail);
    return item;
}

// The names of the index a logo stands for (through its `$map` when named).
frontend::SpecList index_of(const frontend::Logo& logo, const frontend::KnowledgeBase& kb) {
    // An index logo carries its names itself; a named one is followed one step through its map
    // entry. An unknown name or another kind of mapping gives an empty list, so completion has
    // nothing to offer from it.
    if (logo.kind == frontend::LogoKind::index)
        return logo.specs;
    if (logo.kind == frontend::LogoKind::logo)
        if (const frontend::MapEntry* entry = kb.find_logo(logo.name))
            if (entry->mapping.kind == frontend::MappingKind::domainspec)
                return entry->mapping.specs;
    return {};
}

// The logos of the objects looked for at the place of the cursor: at the
// word being typed, or at the next token when the cursor stands in layout.
std::vector<const frontend::Logo*> logos_at(const Compiled& doc, std::size_t word, std::size_t offset) {
    std::string_view text = doc.text();
    std::size_t place = word;
    // An empty word means that the cursor touches no identifier on its left, so the place is the
    // next token. In `a(  x` with the cursor at 2, the blanks are skipped and place becomes 4.
    if (word == offset) {
        while (place < text.size() && (text[place] == ' ' || text[place] == '\t' || text[place] == '\n'))
            ++place;
    }
    // With nothing but layout left before the end of the text, attempts are looked up under
    // position -1, not under the text size.
    std::int32_t at = place >= text.size() ? -1 : static_cast<std::int32_t>(place);
    std::vector<const frontend::Logo*> logos;
    // Several attempts can be noted at one place. Each logo is kept once, by address, in the order
    // of the attempts; equal names from different logos are sorted out later in completion().
    for (const frontend::ObjectAttempt& attempt : doc.notes.attempts)
        if (attempt.at.value == at && std::find(logos.begin(), logos.end(), attempt.logo) == logos.end())
            logos.push_back(attempt.logo);
    return logos;
}

}  // namespace

Json range_json(const Compiled& compiled, std::size_t begin, std::size_t end, Encoding encoding) {
    // Both ends go through the source, because lines and characters are counted in the editor's
    // text while the offsets count in the compiled one. The end stays exclusive, as the protocol
    // has it.
    Position from = compiled.source->compiled_position(begin, encoding);
    Position to = compiled.source->compiled_position(end, encoding);
    return Json{{"start", {{"line", from.line}, {"character", from.character}}},
                {"end", {{"line", to.line}, {"character", to.character}}}};
}

Json hover(const Compiled& doc, std::size_t offset, Encoding encoding) {
    // Claims, logo names and objects come first; the name of a statement is tried only when none
    // of them covers the offset.
    const ParseNote* note = doc.note_at(offset);
    std::size_t begin = 0, end = 0;
    if (note) {
        begin = begin_of(*note);
        end = doc.end_of(*note);
    } else if ((note = statement_name_at(doc, offset))) {
        // Only the sigil and the name are marked, the same stretch that statement_name_at()
        // matched, and not the whole statement.
        begin = static_cast<std::size_t>(note->at.value);
        end = name_end(doc, begin);
    } else {
        return nullptr;
    }
    std::vector<std::string> lines = hover_lines(doc, *note);
    // This also holds for an empty list, so a note without any wording gives null instead of an
    // empty code block.
    if (std::all_of(lines.begin(), lines.end(), [](const std::string& l) { return l.empty(); }))
        return nullptr;
    return Json{{"contents", markdown(doc, lines)}, {"range", range_json(doc, begin, end, encoding)}};
}

Json definition(const Compiled& doc, std::size_t offset, Encoding encoding) {
    const ParseNote* note = doc.note_at(offset);
    // An object has no statement that defines it, so it is set aside here, unlike in hover(), and
    // the name of a statement gets its chance.
    if (!note || note->kind == NoteKind::object)
        note = statement_name_at(doc, offset);
    if (!note)
        return nullptr;
    const Compiled& target = defining(doc);
    Json locations = Json::array();
    // A logo leads to at most one place, a topic to as many as two: its `$topic` statement and its
    // paragraph. When a name was noted twice, statement() returns the first.
    if (note->kind == NoteKind::logo_name || note->kind == NoteKind::map_statement) {
        if (const ParseNote* map = target.statement(NoteKind::map_statement, note->name))
            locations.push_back(location(target, begin_of(*map), target.end_of(*map), encoding));
    } else {
        if (const ParseNote* topic = target.statement(NoteKind::topic_statement, note->name))
            locations.push_back(location(target, begin_of(*topic), target.end_of(*topic), encoding));
        // The range of a paragraph stops after its name, so that the editor does not mark the
        // whole body.
        if (const ParseNote* para = target.statement(NoteKind::paragraph, note->name))
            locations.push_back(location(target, begin_of(*para),
                                         name_end(target, static_cast<std::size_t>(para->at.value)), encoding));
    }
    if (locations.empty())
        return nullptr;
    return locations;
}

Json document_symbols(const Compiled& doc, Encoding encoding) {
    Json symbols = Json::array();
    if (doc.kind != TextKind::description)
        return symbols;
    const frontend::KnowledgeBase& kb = kb_of(doc);
    // Rules are gathered before their paragraph is known, so this relies on a paragraph's note
    // coming after those of its rules. Rules left over when the notes end are not listed.
    Json rules = Json::array();  // of the paragraph being read
    const ParseNote* head = nullptr;  // the first claim since the last rule: the next rule's head
    for (const ParseNote& note : doc.notes.notes) {
        std::size_t begin = begin_of(note);
        auto at = static_cast<std::size_t>(note.at.value);
        Json whole = range_json(doc, begin, doc.end_of(note), encoding);
        switch (note.kind) {
        case NoteKind::map_statement:
            symbols.push_back(symbol(doc, "!" + std::string(note.name), map_line(kb, note.name), symbol_enum, whole,
                                     range_json(doc, at, name_end(doc, at), encoding)));
            break;
        case NoteKind::topic_statement: {
            const frontend::TopicEntry* topic = kb.find_topic(note.name);
            // A topic the knowledge base does not hold is still listed, just without its
            // signature.
            std::string detail = topic ? frontend::text_of_signature(topic->verb, topic->logos) : std::string();
            symbols.push_back(symbol(doc, "@" + std::string(note.name), detail, symbol_function, whole,
                                     range_json(doc, at, name_end(doc, at), encoding)));
            break;
        }
        case NoteKind::claim:
            if (!head)
                head = &note;
            break;
        case NoteKind::rule: {
            std::size_t head_end = name_end(doc, at);
            // The first claim is taken as the head only if it begins where the rule does. The
            // symbol then shows the whole claim with its arguments; otherwise just the sigil and
            // the name.
            if (head && begin_of(*head) == at)
                head_end = doc.end_of(*head);
            std::string name = one_line(doc.text().substr(at, head_end - at));
            rules.push_back(symbol(doc, name, {}, symbol_method, whole, range_json(doc, at, head_end, encoding)));
            // Without this reset the next rule would be compared with the old claim and lose its
            // arguments in the outline.
            head = nullptr;
            break;
        }
        case NoteKind::paragraph: {
            Json para = symbol(doc, "$para @" + std::string(note.name), {}, symbol_namespace, whole,
                               range_json(doc, at, name_end(doc, at), encoding));
            para["children"] = std::move(rules);
            // Moving from a Json value leaves it null, so a new array is needed; otherwise a
            // following paragraph without rules would get null as its children.
            rules = Json::array();
            symbols.push_back(std::move(para));
            break;
        }
        case NoteKind::logo_name:
        case NoteKind::object: break;
        }
    }
    return symbols;
}

Json completion(const Compiled& doc, std::size_t offset, Encoding encoding) {
    std::string_view text = doc.text();
    // The loop below reads the character before the offset, so an offset past the end is pulled
    // back first.
    offset = std::min(offset, text.size());
    std::size_t word = offset;
    while (word > 0 && is_ident(text[word - 1]))
        --word;
    // The sigil must touch the word. For `@fo` with the cursor at 3, word is 1 and topics are
    // offered; for `@ fo` the character is a blank and the index names are tried.
    char sigil = word > 0 ? text[word - 1] : '\0';
    Json edit = range_json(doc, word, offset, encoding);
    const frontend::KnowledgeBase& kb = kb_of(doc);
    Json items = Json::array();
    if (sigil == '$') {
        // Some keyword values may have no text; those are skipped.
        for (int k = 0; k < frontend::keyword_count; ++k)
            if (auto form = frontend::keyword_text(static_cast<frontend::Keyword>(k)))
                items.push_back(completion_item(doc, *form, completion_keyword, {}, edit));
    } else if (sigil == '@') {
        // All topics are sent whatever has been typed, since narrowing the list is left to the
        // editor.
        for (const frontend::TopicEntry* topic : kb.topics())
            items.push_back(completion_item(doc, topic->verb, completion_function,
                                            frontend::text_of_signature(topic->verb, topic->logos), edit));
    } else if (sigil == '!') {
        for (const frontend::MapEntry* map : kb.logos())
            items.push_back(completion_item(doc, map->name, completion_type, map_line(kb, map->name), edit));
    } else {
        // A name found in the index of more than one logo is offered once, with the detail of its
        // first appearance.
        std::set<std::string_view> seen;
        for (const frontend::Logo* logo : logos_at(doc, word, offset))
            for (const frontend::Spec& spec : index_of(*logo, kb))
                if (spec.kind == frontend::SpecKind::namespec && seen.insert(spec.text).second)
                    items.push_back(
                        completion_item(doc, spec.text, completion_member, frontend::text_of_spec(spec), edit));
    }
    // The list is marked complete, so the editor may filter it while typing goes on without asking
    // again.
    return Json{{"isIncomplete", false}, {"items", std::move(items)}};
}

}  // namespace lsp
