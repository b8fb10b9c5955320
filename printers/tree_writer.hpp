#pragma once
// The walk shared by the canonical printer and the trace writer. Both write
// the same tokens for most trees; the forms differ in newlines, variables,
// strings, character codes and the specs of logos. Every walk runs on a heap
// stack, so a term nested a million deep or a million-element list cannot
// overflow the C++ stack.

#include <cstdint>
#include <string>
#include <string_view>

#include "frontend/model.hpp"

namespace printers {

enum class Form : std::uint8_t {
    canonical,  // the language's own syntax, goal lists broken over lines
    trace,      // one line: ~V variables, raw character codes and strings
};

void write_value_as(std::string& out, const frontend::Value& value, Form form);
void write_logo_as(std::string& out, const frontend::Logo& logo, Form form);
void write_spec_as(std::string& out, const frontend::Spec& spec, Form form);
void write_goal_as(std::string& out, const frontend::Goal& goal, Form form);
// Goals separated by "," (and a newline in canonical form).
void write_goal_list_as(std::string& out, frontend::GoalList goals, Form form);
// @verb(values): the parentheses are written even without objects.
void write_claim_as(std::string& out, std::string_view verb, frontend::ObjectList objects, Form form);
// Canonical body form: nothing, or "$if" and the goals separated by ",\n".
void write_body(std::string& out, frontend::GoalList goals);

}  // namespace printers
