#pragma once
// The one-line trace writer: claims, goals, goal lists, logos and values as the
// engine's trace lines, diagnostics and `put` show them. Never writes a newline
// of its own. Appends to a string; callers hand the text to the Console.
// Walks with explicit stacks, so a deep term cannot overflow.

#include <string>
#include <string_view>

#include "frontend/model.hpp"
#include "frontend/token.hpp"

namespace printers {

using namespace frontend;

void write_punct(std::string& out, Punct punct);
bool write_keyword(std::string& out, Keyword keyword);  // fails for cut_ and rule_end_
void write_claim(std::string& out, std::string_view verb, ObjectList objects);
void write_goal(std::string& out, const Goal& goal);
void write_goal_list(std::string& out, GoalList goals);
void write_logo(std::string& out, const Logo& logo);
void write_topic_head(std::string& out, std::string_view verb, LogoList logos);
void write_value(std::string& out, const Value& value);    // trace form: ~V for variables
void write_object(std::string& out, const Object& object);  // its value only

}  // namespace printers
