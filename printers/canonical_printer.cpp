/*
 * Writes a knowledge base, a question or a single value or logo as source text, appended to the
 * caller's string. The statement functions write keywords and separators themselves and leave the
 * trees to the walker behind the write_..._as functions. print_description puts the statements in
 * order and adds the line breaks that the statement functions leave out.
 */
#include "printers/canonical_printer.hpp"

#include "printers/trace_writer.hpp"
#include "printers/tree_writer.hpp"

namespace printers {

namespace {

// Mappings: the specs of a domainspec in trace form, a star's logo canonical.
void print_mapping(std::string& out, const Mapping& mapping) {
    // A nil mapping leaves only a bracketed remark after the arrow, so the map statement still
    // shows its name.
    switch (mapping.kind) {
    case MappingKind::nil_mapping: out += "/* nil_mapping */"; break;
    case MappingKind::domainspec:
        out += '{';
        for (std::size_t i = 0; i < mapping.specs.size(); ++i) {
            if (i > 0)
                out += ';';
            write_spec_as(out, mapping.specs[i], Form::trace);
        }
        out += '}';
        break;
    case MappingKind::star:
        out += '*';
        write_logo_as(out, *mapping.element, Form::canonical);
        break;
    }
}

// $rule @verb(values) body .
void print_rule(std::string& out, const Rule& rule) {
    // With an empty body write_body adds nothing, and the rule is just its head and the full stop.
    out += "$rule";
    write_claim_as(out, rule.head.verb, rule.head.args, Form::canonical);
    write_body(out, rule.body);
    out += '.';
}

}  // namespace

void print_map_statement(std::string& out, const frontend::MapEntry& map) {
    out += "$map!";
    out += map.name;
    out += "->";
    print_mapping(out, map.mapping);
}

void print_topic_statement(std::string& out, const frontend::TopicEntry& topic) {
    out += "$topic";
    write_topic_head(out, topic.verb, topic.logos);
    if (topic.paragraph.kind == ParagraphKind::filename) {
        out += "->";
        // Wrapped as a quote value so that the file name gets quotes and escapes: a\b is written
        // as "a\\b".
        Value name{ValueKind::quote, 0, topic.paragraph.filename};
        write_value_as(out, name, Form::canonical);
    }
}

// Three passes over the stored entries: maps, topic lines, paragraphs.
void print_description(std::string& out, const frontend::KnowledgeBase& kb) {
    for (const frontend::MapEntry* map : kb.logos()) {
        print_map_statement(out, *map);
        out += '\n';
    }
    // Fetched once and walked twice, so the paragraphs come out in the same order as the topic
    // lines.
    auto topics = kb.topics();
    for (const frontend::TopicEntry* topic : topics) {
        print_topic_statement(out, *topic);
        // A topic read from a file is followed by a blank line.
        if (topic->paragraph.kind == ParagraphKind::filename)
            out += '\n';
        out += '\n';
    }
    // Only topics whose rules are held as content get a paragraph; one read from a file is already
    // covered by the file name on its topic line.
    for (const frontend::TopicEntry* topic : topics) {
        if (topic->paragraph.kind != ParagraphKind::content)
            continue;
        out += "$para@";
        out += topic->verb;
        out += '\n';
        for (const Rule& rule : topic->paragraph.rules) {
            print_rule(out, rule);
            out += '\n';
        }
        out += "$end_para\n";
    }
}

// An empty goal list gives just the full stop and the newline.
void print_question(std::string& out, GoalList goals) {
    write_body(out, goals);
    out += ".\n";
}

void print_value(std::string& out, const Value& value) { write_value_as(out, value, Form::canonical); }

void print_logo(std::string& out, const Logo& logo) { write_logo_as(out, logo, Form::canonical); }

}  // namespace printers
