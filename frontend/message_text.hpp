#pragma once
// Compact texts of model pieces for diagnostics and status lines: the logo
// expected at a place, the logos of a conflicting variable, a topic's
// signature, a number, a keyword. No blanks are inserted. The append_ forms
// add to a prefix string; the text_of_ forms return a new string.

#include <optional>
#include <string>
#include <string_view>

#include "frontend/model.hpp"
#include "frontend/token.hpp"

namespace frontend {

// !name, {spec;spec}, *logo
void append_logo(std::string& out, const Logo& logo);
// name, name(logo,logo), -12, "text" (as it is), 'c', ^59^, $name ...
void append_spec(std::string& out, const Spec& spec);
// @verb, or @verb(logo,logo) when there are logos
void append_signature(std::string& out, std::string_view verb, LogoList logos);
// "-" for minus, then the digits, most significant first
void append_number(std::string& out, const Number& number);
// "$" and the written form; fails (appends nothing) for cut_ and rule_end_
bool append_keyword(std::string& out, Keyword keyword);

std::string text_of_logo(const Logo& logo);
std::string text_of_spec(const Spec& spec);
std::string text_of_signature(std::string_view verb, LogoList logos);
std::string text_of_number(const Number& number);
std::optional<std::string> text_of_keyword(Keyword keyword);
std::string text_of_logo_name(std::string_view name);  // "!" + name
std::string text_of_verb_name(std::string_view name);  // "@" + name
std::string text_of_punct(Punct punct);                // its character; "" for dummyvar_

}  // namespace frontend
