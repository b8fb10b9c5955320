/*
 * Turns logos, specs, signatures, numbers and keywords into compact text. Logo and spec writers
 * seed a stack of steps; one loop pops a step, writes what can go out at once and pushes the
 * remainder back until nothing is left. Text thus reaches the output strictly from left to right,
 * and a string passed in is only appended to. The forms that return a string run the appending
 * ones on an empty one.
 */
#include "frontend/message_text.hpp"

#include <vector>

namespace frontend {

namespace {

// One step of the walk over a logo: either a logo or spec still to write, or
// literal text. Pushed in reverse, so the stack pops them in text order.
struct Step {
    // At most one pointer is set; with both null the step is the literal in text. That is a view,
    // so its characters must outlive the step, as the string literals used here do.
    const Logo* logo = nullptr;
    const Spec* spec = nullptr;
    std::string_view text;
};

// The closing bracket goes in first because it must come out last. For logos a and b the pushes
// are ")", b, ",", a, "(", which pop as "(a,b)". An empty list would give "()", so both callers
// test for that beforehand.
void push_logo_list(std::vector<Step>& stack, LogoList logos) {
    stack.push_back({nullptr, nullptr, ")"});
    for (std::size_t i = logos.size(); i-- > 0;) {
        stack.push_back({logos[i], nullptr, {}});
        if (i > 0)
            stack.push_back({nullptr, nullptr, ","});
    }
    stack.push_back({nullptr, nullptr, "("});
}

void expand_logo(std::string& out, std::vector<Step>& stack, const Logo& logo) {
    switch (logo.kind) {
    case LogoKind::logo:
        out += '!';
        out += logo.name;
        break;
    case LogoKind::index:
        out += '{';
        stack.push_back({nullptr, nullptr, "}"});
        // The index is compared before it is decremented, so the unsigned counter ends at 0
        // without wrapping, and an index with no specs gives "{}".
        for (std::size_t i = logo.specs.size(); i-- > 0;) {
            stack.push_back({nullptr, &logo.specs[i], {}});
            if (i > 0)
                stack.push_back({nullptr, nullptr, ";"});
        }
        break;
    case LogoKind::star:
        out += '*';
        // One star is written per pop, so two stars over !a give "**!a". The element must not be
        // null: such a step would count as empty literal text.
        stack.push_back({logo.element, nullptr, {}});
        break;
    }
}

void expand_spec(std::string& out, std::vector<Step>& stack, const Spec& spec) {
    switch (spec.kind) {
    case SpecKind::namespec:
        out += spec.text;
        if (!spec.logos.empty())
            push_logo_list(stack, spec.logos);
        break;
    case SpecKind::numberspec: append_number(out, spec.number); break;
    case SpecKind::quotespec:
        out += '"';
        out += spec.text;
        out += '"';
        break;
    case SpecKind::asciicodespec:
        out += '\'';
        // The code goes out as a single raw byte, so 65 gives 'A'; a scan code is written in
        // decimal instead, 59 as ^59^.
        out += static_cast<char>(spec.code);
        out += '\'';
        break;
    case SpecKind::scancodespec:
        out += '^';
        out += std::to_string(spec.code);
        out += '^';
        break;
    // The kinds from here on carry no data, so the keyword is the whole text. None of them uses
    // the two keywords that have no written form, so the result can be ignored.
    case SpecKind::name: append_keyword(out, Keyword::name_); break;
    case SpecKind::number: append_keyword(out, Keyword::number_); break;
    case SpecKind::quote: append_keyword(out, Keyword::quote_); break;
    case SpecKind::asciicode: append_keyword(out, Keyword::asciicode_); break;
    case SpecKind::scancode: append_keyword(out, Keyword::scancode_); break;
    case SpecKind::term: append_keyword(out, Keyword::term_); break;
    }
}

// Writes the steps on the stack until it is empty; logos nest without limit,
// so this walks with a heap stack rather than recursion.
void drain(std::string& out, std::vector<Step>& stack) {
    while (!stack.empty()) {
        // The step is copied before the pop because expanding it pushes onto the same vector,
        // which would invalidate a reference.
        Step step = stack.back();
        stack.pop_back();
        if (step.logo)
            expand_logo(out, stack, *step.logo);
        else if (step.spec)
            expand_spec(out, stack, *step.spec);
        else
            out += step.text;
    }
}

}  // namespace

void append_logo(std::string& out, const Logo& logo) {
    std::vector<Step> stack{{&logo, nullptr, {}}};
    drain(out, stack);
}

void append_spec(std::string& out, const Spec& spec) {
    std::vector<Step> stack{{nullptr, &spec, {}}};
    drain(out, stack);
}

void append_signature(std::string& out, std::string_view verb, LogoList logos) {
    out += '@';
    out += verb;
    if (logos.empty())
        return;
    std::vector<Step> stack;
    push_logo_list(stack, logos);
    drain(out, stack);
}

void append_number(std::string& out, const Number& number) {
    if (number.sign == Sign::minus)
        out += '-';
    out += number.digits;
}

bool append_keyword(std::string& out, Keyword keyword) {
    // Looked up before anything is appended, so a failure leaves no stray "$" in the output.
    auto text = keyword_text(keyword);
    if (!text)
        return false;
    out += '$';
    out += *text;
    return true;
}

std::string text_of_logo(const Logo& logo) {
    std::string out;
    append_logo(out, logo);
    return out;
}

std::string text_of_spec(const Spec& spec) {
    std::string out;
    append_spec(out, spec);
    return out;
}

std::string text_of_signature(std::string_view verb, LogoList logos) {
    std::string out;
    append_signature(out, verb, logos);
    return out;
}

std::string text_of_number(const Number& number) {
    std::string out;
    append_number(out, number);
    return out;
}

std::optional<std::string> text_of_keyword(Keyword keyword) {
    std::string out;
    if (!append_keyword(out, keyword))
        return std::nullopt;
    return out;
}

std::string text_of_logo_name(std::string_view name) { return "!" + std::string(name); }
std::string text_of_verb_name(std::string_view name) { return "@" + std::string(name); }

std::string text_of_punct(Punct punct) {
    auto c = punct_char(punct);
    return c ? std::string(1, *c) : std::string();
}

}  // namespace frontend
