#pragma once
// The canonical printer: writes an accepted description or question back in the
// language's own syntax. Appends to a string; callers hand the text to the
// Console ('\n' is the line break). Walks with explicit stacks.

#include <string>

#include "frontend/knowledge_base.hpp"
#include "frontend/model.hpp"

namespace printers {

using namespace frontend;

void print_description(std::string& out, const frontend::KnowledgeBase& kb);
void print_question(std::string& out, GoalList goals);  // body form, ".", newline
// One statement of a description as print_description writes it, without the
// line break that ends it.
void print_map_statement(std::string& out, const frontend::MapEntry& map);
void print_topic_statement(std::string& out, const frontend::TopicEntry& topic);
void print_value(std::string& out, const Value& value);  // canonical form, no newline
void print_logo(std::string& out, const Logo& logo);     // canonical form

}  // namespace printers
