/*
 * Gives the trace form of claims, goals, logos and values by calling the shared tree walker with
 * Form::trace. Punctuation, keywords and topic heads are put together here or by the token
 * helpers.
 */
#include "printers/trace_writer.hpp"

#include "frontend/message_text.hpp"
#include "printers/tree_writer.hpp"

namespace printers {

void write_punct(std::string& out, Punct punct) {
    // A punct without a character writes nothing.
    if (auto c = punct_char(punct))
        out += *c;
}

bool write_keyword(std::string& out, Keyword keyword) { return append_keyword(out, keyword); }

void write_claim(std::string& out, std::string_view verb, ObjectList objects) {
    write_claim_as(out, verb, objects, Form::trace);
}

void write_goal(std::string& out, const Goal& goal) { write_goal_as(out, goal, Form::trace); }

void write_goal_list(std::string& out, GoalList goals) { write_goal_list_as(out, goals, Form::trace); }

void write_logo(std::string& out, const Logo& logo) { write_logo_as(out, logo, Form::trace); }

void write_topic_head(std::string& out, std::string_view verb, LogoList logos) {
    out += '@';
    out += verb;
    // A topic without logos has no parentheses, @p, whereas write_claim writes @p() for a claim
    // without arguments.
    if (logos.empty())
        return;
    out += '(';
    for (std::size_t i = 0; i < logos.size(); ++i) {
        if (i > 0)
            out += ',';
        write_logo_as(out, *logos[i], Form::trace);
    }
    out += ')';
}

void write_value(std::string& out, const Value& value) { write_value_as(out, value, Form::trace); }

void write_object(std::string& out, const Object& object) { write_value_as(out, *object.value, Form::trace); }

}  // namespace printers
