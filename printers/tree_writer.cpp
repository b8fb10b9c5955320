/*
 * Turns values, logos, specs and goals into text, in trace or canonical form, appended to the
 * caller's string. Each public function makes a Walker, pushes the root as a step and runs it
 * until the stack is empty. A handler writes the leading text of its node at once and pushes what
 * follows in reverse, so the output comes out in reading order. The pending work lies in a vector
 * instead of the call stack, so deep trees do not exhaust the latter. The form chosen at the start
 * holds for the whole tree.
 */
#include "printers/tree_writer.hpp"

#include <vector>

#include "frontend/token.hpp"

namespace printers {

using namespace frontend;

namespace {

// ---- steps of the walk ------------------------------------------------------------

enum class StepKind : std::uint8_t {
    text,          // literal text
    value,         // ptr: const Value*
    logo,          // ptr: const Logo*
    spec,          // ptr: const Spec*
    goal,          // ptr: const Goal*
    values,        // ptr/count: ObjectList, values separated by ","
    logos,         // ptr/count: LogoList, separated by ","
    specs,         // ptr/count: SpecList, separated by ";"
    goals,         // ptr/count: GoalList, separated by "," (",\n" in canonical form)
    alternatives,  // ptr/count: CondList, goal lists separated by ";"
    // Has no count, because the length of a cons chain is not known beforehand; the walk ends at
    // the first tail that is not a cons.
    cells,         // ptr: the next cons cell of a list, elements separated by ","
};

// A list step stands for the items from `index` on; it writes one item at a
// time and stays on the stack for the rest, so the stack grows with the
// nesting of a tree and never with the length of a list.
struct Step {
    // Decides which type ptr is cast back to in run and the expand methods, so a push must pair
    // the two correctly.
    StepKind kind;
    const void* ptr = nullptr;
    std::size_t count = 0;
    // A view, not a copy: the characters must live until run has written them. Literals and the
    // verbs inside the tree do.
    std::string_view text;
    // The next item of a counted list. In a cells step it only tells the first element (0) from
    // later ones (1), for the comma.
    std::size_t index = 0;
};

std::string_view keyword_spelling(Keyword keyword) { return keyword_text(keyword).value_or(""); }

// The walker pops steps and either writes them or replaces them with their
// parts, pushed in reverse so that they come off the stack in text order.
class Walker {
public:
    Walker(std::string& out, Form form) : m_out(out), m_form(form) {}

    void push_text(std::string_view text) { m_stack.push_back({StepKind::text, nullptr, 0, text}); }
    void push_value(const Value* value) { m_stack.push_back({StepKind::value, value}); }
    void push_logo(const Logo* logo) { m_stack.push_back({StepKind::logo, logo}); }
    void push_spec(const Spec* spec) { m_stack.push_back({StepKind::spec, spec}); }
    void push_goal(const Goal* goal) { m_stack.push_back({StepKind::goal, goal}); }
    // An empty list may be pushed without a check: its step is dropped by next_item and writes
    // nothing.
    void push_values(ObjectList objects) { m_stack.push_back({StepKind::values, objects.data(), objects.size()}); }
    void push_logos(LogoList logos) { m_stack.push_back({StepKind::logos, logos.data(), logos.size()}); }
    void push_goals(GoalList goals) { m_stack.push_back({StepKind::goals, goals.data(), goals.size()}); }
    void push_alternatives(CondList alts) { m_stack.push_back({StepKind::alternatives, alts.data(), alts.size()}); }

    void run();

private:
    // Writes the break at once, so it fits only before the pushed parts; a break between parts has
    // to be pushed as text from line_break.
    void newline_or_nothing() {
        if (m_form == Form::canonical)
            m_out += '\n';
    }
    std::string_view line_break() const { return m_form == Form::canonical ? "\n" : ""; }

    void write_value(const Value& value);
    // Writes a value that has no parts at once instead of pushing it.
    void write_or_push(const Value* value) {
        // Only a cons or a name with arguments needs the stack. For the rest write_value pushes
        // nothing, so the direct call cannot recurse, and a long list of plain values skips one
        // push and pop per item.
        if (value->kind == ValueKind::cons || (value->kind == ValueKind::name && !value->args.empty()))
            push_value(value);
        else
            write_value(*value);
    }
    void write_list(const Value& value);
    void write_quote(std::string_view text);
    void write_asciicode(std::uint8_t code);
    void write_code(char open, std::uint8_t code, char close);
    void write_logo(const Logo& logo);
    void write_spec(const Spec& spec);
    void write_goal(const Goal& goal);
    void write_keyword(Keyword keyword) {
        m_out += '$';
        m_out += keyword_spelling(keyword);
    }
    void expand_values(const Step& step);
    void expand_logos(const Step& step);
    void expand_goals(const Step& step);
    void expand_alternatives(const Step& step);
    void expand_specs(const Step& step);
    void expand_cells(const Step& step);
    // Re-pushes a list step for the item after this one; true when this one exists.
    bool next_item(const Step& step) {
        if (step.index >= step.count)
            return false;
        // Has to happen before the caller pushes the item, so that the item lies above the rest
        // and is written first. For two items the steps carry index 0, 1 and 2; the last equals
        // count and ends the list.
        Step rest = step;
        ++rest.index;
        m_stack.push_back(rest);
        return true;
    }

    std::string& m_out;
    Form m_form;
    std::vector<Step> m_stack;
};

void Walker::run() {
    while (!m_stack.empty()) {
        // Copied, because the handlers push onto the same vector, which may move its elements and
        // leave a reference dangling.
        Step step = m_stack.back();
        m_stack.pop_back();
        switch (step.kind) {
        case StepKind::text: m_out += step.text; break;
        case StepKind::value: write_value(*static_cast<const Value*>(step.ptr)); break;
        case StepKind::logo: write_logo(*static_cast<const Logo*>(step.ptr)); break;
        case StepKind::spec: write_spec(*static_cast<const Spec*>(step.ptr)); break;
        case StepKind::goal: write_goal(*static_cast<const Goal*>(step.ptr)); break;
        case StepKind::values: expand_values(step); break;
        case StepKind::logos: expand_logos(step); break;
        case StepKind::goals: expand_goals(step); break;
        case StepKind::alternatives: expand_alternatives(step); break;
        case StepKind::specs: expand_specs(step); break;
        case StepKind::cells: expand_cells(step); break;
        }
    }
}

void Walker::expand_values(const Step& step) {
    if (!next_item(step))
        return;
    // The separator can go straight to the output: the previous item came off the stack completely
    // before this step surfaced again.
    if (step.index > 0)
        m_out += ',';
    write_or_push(static_cast<const Object*>(step.ptr)[step.index].value);
}

void Walker::expand_logos(const Step& step) {
    if (!next_item(step))
        return;
    if (step.index > 0)
        m_out += ',';
    push_logo(static_cast<const Logo* const*>(step.ptr)[step.index]);
}

void Walker::expand_specs(const Step& step) {
    if (!next_item(step))
        return;
    if (step.index > 0)
        m_out += ';';
    push_spec(&static_cast<const Spec*>(step.ptr)[step.index]);
}

void Walker::expand_goals(const Step& step) {
    if (!next_item(step))
        return;
    // The canonical form puts each goal on its own line; the trace form must stay on one line.
    if (step.index > 0)
        m_out += m_form == Form::canonical ? ",\n" : ",";
    push_goal(&static_cast<const Goal*>(step.ptr)[step.index]);
}

void Walker::expand_alternatives(const Step& step) {
    if (!next_item(step))
        return;
    if (step.index > 0)
        m_out += ';';
    push_goals(static_cast<const GoalList*>(step.ptr)[step.index]);
}

// The elements of a list from the cell in `ptr` on; stops at the first tail
// that is not a cons cell (write_list has already dealt with it).
void Walker::expand_cells(const Step& step) {
    const Value* cell = static_cast<const Value*>(step.ptr);
    if (cell->kind != ValueKind::cons)
        return;
    if (step.index > 0)
        m_out += ',';
    // The tail goes below the element, so a nested list in the element is finished before the next
    // comma. Tails come back here and not to write_list, so no inner brackets appear and the chain
    // is not measured again.
    m_stack.push_back({StepKind::cells, cell->args[1].value, 0, {}, 1});
    write_or_push(cell->args[0].value);
}

// ---- values -------------------------------------------------------------------------

void Walker::write_value(const Value& value) {
    switch (value.kind) {
    case ValueKind::var:
        // A variable with the text X is ~VX in trace form and X in canonical form. One whose text
        // begins with ? becomes # in canonical form, and the rest of its text is dropped.
        if (m_form == Form::trace) {
            m_out += "~V";
            m_out += value.text;
        } else if (!value.text.empty() && value.text[0] == '?') {
            m_out += '#';
        } else {
            m_out += value.text;
        }
        break;
    case ValueKind::name:
        m_out += value.text;
        if (!value.args.empty()) {
            m_out += '(';
            // The closing bracket is pushed first so that it comes off last, after all the
            // arguments. A name without arguments gets no brackets.
            push_text(")");
            push_values(value.args);
        }
        break;
    case ValueKind::number:
        if (value.number.sign == Sign::minus)
            m_out += '-';
        m_out += value.number.digits;
        break;
    case ValueKind::quote: write_quote(value.text); break;
    case ValueKind::asciicode: write_asciicode(value.code); break;
    case ValueKind::scancode: write_code('^', value.code, '^'); break;
    case ValueKind::nil: m_out += "[]"; break;
    case ValueKind::cons: write_list(value); break;
    }
}

// [e1,e2,...] when the chain of tails ends in nil, [e1,...|V] otherwise. The
// chain is walked once first to find how it ends.
void Walker::write_list(const Value& value) {
    // Relies on every cons having two arguments, the element at 0 and the tail at 1, and on the
    // chain being finite.
    const Value* end = &value;
    while (end->kind == ValueKind::cons)
        end = end->args[1].value;
    m_out += '[';
    push_text("]");
    // For elements 1 and 2 with the tail X, the stack from the top is the cells, "|", X and "]",
    // which gives [1,2|X] in canonical form. A nil tail pushes no bar and gives [1,2].
    if (end->kind != ValueKind::nil) {
        push_value(end);
        push_text("|");
    }
    m_stack.push_back({StepKind::cells, &value});
}

// Canonical: between double quotes with \\ \" \t \n \r escapes. Trace: the
// characters without quotes, where a backslash and one of \ " t n r stand for
// the one character they name.
void Walker::write_quote(std::string_view text) {
    // Escapes what is stored, character by character: a stored backslash followed by n becomes two
    // backslashes and n, not a line break.
    if (m_form == Form::canonical) {
        m_out += '"';
        for (char c : text) {
            switch (c) {
            case '\\': m_out += "\\\\"; break;
            case '"': m_out += "\\\""; break;
            case '\t': m_out += "\\t"; break;
            case '\n': m_out += "\\n"; break;
            case '\r': m_out += "\\r"; break;
            default: m_out += c;
            }
        }
        m_out += '"';
        return;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // The size test keeps a backslash at the very end from reading past the text; it is
        // written as it stands. So is one before any other letter: \q stays \q, while \t becomes a
        // tab.
        if (c == '\\' && i + 1 < text.size()) {
            char e = text[i + 1];
            char named = e == '\\' ? '\\' : e == '"' ? '"' : e == 't' ? '\t' : e == 'n' ? '\n' : e == 'r' ? '\r' : 0;
            // Zero means that no escape matched, which works because none of the five named
            // characters is zero.
            if (named != 0) {
                m_out += named;
                // Skips the letter as well, so two backslashes give one and the second cannot
                // begin another escape.
                ++i;
                continue;
            }
        }
        m_out += c;
    }
}

void Walker::write_asciicode(std::uint8_t code) {
    // Trace form writes the bare character. Canonical form quotes it, 65 as 'A', and gives codes
    // outside 32 to 126 in decimal, 10 as '\10'.
    if (m_form == Form::trace) {
        m_out += static_cast<char>(code);
    } else if (code >= 32 && code <= 126) {
        m_out += '\'';
        m_out += static_cast<char>(code);
        m_out += '\'';
    } else {
        m_out += "'\\";
        m_out += std::to_string(code);
        m_out += '\'';
    }
}

void Walker::write_code(char open, std::uint8_t code, char close) {
    m_out += open;
    // to_string takes the code as an integer and writes its digits; appending the code itself
    // would add one character. Code 59 between carets is ^59^.
    m_out += std::to_string(code);
    m_out += close;
}

// ---- logos and specs ------------------------------------------------------------------

void Walker::write_logo(const Logo& logo) {
    switch (logo.kind) {
    case LogoKind::logo:
        m_out += '!';
        m_out += logo.name;
        break;
    case LogoKind::index:
        m_out += '{';
        push_text("}");
        m_stack.push_back({StepKind::specs, logo.specs.data(), logo.specs.size()});
        break;
    // The element is pushed and not written by a nested call, so stars within stars add no call
    // depth.
    case LogoKind::star:
        m_out += '*';
        push_logo(logo.element);
        break;
    }
}

void Walker::write_spec(const Spec& spec) {
    switch (spec.kind) {
    case SpecKind::namespec:
        m_out += spec.text;
        if (!spec.logos.empty()) {
            m_out += '(';
            push_text(")");
            push_logos(spec.logos);
        }
        break;
    case SpecKind::numberspec:
        if (spec.number.sign == Sign::minus)
            m_out += '-';
        m_out += spec.number.digits;
        break;
    case SpecKind::quotespec:
        // Unlike a quote value, a quote spec keeps its quotes in trace form too, which tells it
        // from a name spec with the same letters. Its text is copied there without resolving
        // escapes.
        if (m_form == Form::canonical) {
            write_quote(spec.text);
        } else {
            m_out += '"';
            m_out += spec.text;
            m_out += '"';
        }
        break;
    case SpecKind::asciicodespec:
        // Trace form keeps the quotes here as well, but writes the raw character whatever its
        // code; only the canonical form falls back to decimal.
        if (m_form == Form::canonical) {
            write_asciicode(spec.code);
        } else {
            m_out += '\'';
            m_out += static_cast<char>(spec.code);
            m_out += '\'';
        }
        break;
    case SpecKind::scancodespec: write_code('^', spec.code, '^'); break;
    case SpecKind::name: write_keyword(Keyword::name_); break;
    case SpecKind::number: write_keyword(Keyword::number_); break;
    case SpecKind::quote: write_keyword(Keyword::quote_); break;
    case SpecKind::asciicode: write_keyword(Keyword::asciicode_); break;
    case SpecKind::scancode: write_keyword(Keyword::scancode_); break;
    case SpecKind::term: write_keyword(Keyword::term_); break;
    }
}

// ---- goals ------------------------------------------------------------------------------

Keyword test_keyword(GoalKind kind) {
    switch (kind) {
    case GoalKind::var: return Keyword::var_;
    case GoalKind::name: return Keyword::name_;
    case GoalKind::number: return Keyword::number_;
    case GoalKind::quote: return Keyword::quote_;
    case GoalKind::asciicode: return Keyword::asciicode_;
    // Stands for scancode. write_goal calls this for the six test kinds only; a new test kind
    // without its own case would be printed as a scancode test.
    default: return Keyword::scancode_;
    }
}

void Walker::write_goal(const Goal& goal) {
    std::string_view nl = line_break();
    switch (goal.kind) {
    case GoalKind::claim:
        m_out += '@';
        m_out += goal.claim.verb;
        m_out += '(';
        push_text(")");
        push_values(goal.claim.args);
        break;
    // The lists are the condition at 0, the then part at 1 and the else part at 2. Read the pushes
    // from the bottom up to get the text; in trace form the breaks are empty and it is {C->T;E}.
    case GoalKind::if_else:
        // { C -> NL T NL ; NL E NL }
        m_out += '{';
        push_text("}");
        push_text(nl);
        push_goals(goal.lists[2]);
        push_text(nl);
        push_text(";");
        push_text(nl);
        push_goals(goal.lists[1]);
        push_text(nl);
        push_text("->");
        push_goals(goal.lists[0]);
        break;
    // The body comes from lists and the end condition from until, both as alternatives separated
    // by semicolons. In trace form this gives $repeat(A)$until(B).
    case GoalKind::repeat_until:
        // $repeat NL ( A ) NL $until NL ( B )
        write_keyword(Keyword::repeat_);
        newline_or_nothing();
        m_out += '(';
        push_text(")");
        push_alternatives(goal.until);
        push_text("(");
        push_text(nl);
        push_text("$until");
        push_text(nl);
        push_text(")");
        push_alternatives(goal.lists);
        break;
    case GoalKind::cond:
        m_out += '(';
        push_text(")");
        push_alternatives(goal.lists);
        break;
    // Only the first object's logo is written; it stands once, before both values.
    case GoalKind::unify:
    case GoalKind::eeq:
        // logo : v1 = v2, or == for eeq
        push_value(goal.objects[1].value);
        push_text(goal.kind == GoalKind::eeq ? "==" : "=");
        push_value(goal.objects[0].value);
        push_text(":");
        push_logo(goal.objects[0].logo);
        break;
    // The operation is written as a keyword before its operands, and the operands' logos are left
    // out.
    case GoalKind::numeric:
        write_keyword(opcode_keyword(goal.op));
        m_out += '(';
        push_text(")");
        push_values(goal.objects);
        break;
    case GoalKind::var:
    case GoalKind::name:
    case GoalKind::number:
    case GoalKind::quote:
    case GoalKind::asciicode:
    case GoalKind::scancode:
        write_keyword(test_keyword(goal.kind));
        m_out += '(';
        push_text(")");
        push_value(goal.objects[0].value);
        break;
    case GoalKind::yes: write_keyword(Keyword::yes_); break;
    case GoalKind::zap: write_keyword(Keyword::zap_); break;
    case GoalKind::nl: write_keyword(Keyword::nl_); break;
    case GoalKind::trace: write_keyword(Keyword::trace_); break;
    case GoalKind::no_trace: write_keyword(Keyword::no_trace_); break;
    case GoalKind::pause: write_keyword(Keyword::pause_); break;
    case GoalKind::no_pause: write_keyword(Keyword::no_pause_); break;
    // The kind is tested before the mode, so the index mode has an effect only on put.
    case GoalKind::get:
    case GoalKind::put:
        // $get( logo : v ), $put( ... ), $put_indexed( ... )
        write_keyword(goal.kind == GoalKind::get          ? Keyword::get_
                      : goal.mode == IndexMode::indexes ? Keyword::put_indexed_
                                                        : Keyword::put_);
        m_out += '(';
        push_text(")");
        push_value(goal.objects[0].value);
        push_text(":");
        push_logo(goal.objects[0].logo);
        break;
    // The claim is spelled out piece by piece because no step kind stands for a bare claim. The
    // pieces come off as v1 ,@ verb ( args ), v2 ) and give $make(v1,@p(a),v2).
    case GoalKind::make:
        // $make( v1 , claim , v2 )
        write_keyword(Keyword::make_);
        m_out += '(';
        push_text(")");
        push_value(goal.objects[1].value);
        push_text("),");
        push_values(goal.claim.args);
        push_text("(");
        push_text(goal.claim.verb);
        push_text(",@");
        push_value(goal.objects[0].value);
        break;
    // The inner goal follows the keyword directly, without brackets: $non@p(a).
    case GoalKind::non:
        write_keyword(Keyword::non_);
        push_goal(goal.inner);
        break;
    }
}

}  // namespace

void write_value_as(std::string& out, const Value& value, Form form) {
    Walker walker(out, form);
    walker.push_value(&value);
    walker.run();
}

void write_logo_as(std::string& out, const Logo& logo, Form form) {
    Walker walker(out, form);
    walker.push_logo(&logo);
    walker.run();
}

void write_spec_as(std::string& out, const Spec& spec, Form form) {
    Walker walker(out, form);
    walker.push_spec(&spec);
    walker.run();
}

void write_goal_as(std::string& out, const Goal& goal, Form form) {
    Walker walker(out, form);
    walker.push_goal(&goal);
    walker.run();
}

void write_goal_list_as(std::string& out, GoalList goals, Form form) {
    Walker walker(out, form);
    walker.push_goals(goals);
    walker.run();
}

void write_claim_as(std::string& out, std::string_view verb, ObjectList objects, Form form) {
    // The head is written before the walker starts, which is in order because nothing is pending
    // yet. The brackets appear even without arguments: @p().
    out += '@';
    out += verb;
    out += '(';
    Walker walker(out, form);
    walker.push_text(")");
    walker.push_values(objects);
    walker.run();
}

void write_body(std::string& out, GoalList goals) {
    // Without this test a rule with no goals would be printed with a bare $if. Two goals give
    // $if@p(), and then @q() on the next line; the caller adds the full stop.
    if (goals.empty())
        return;
    out += "$if";
    write_goal_list_as(out, goals, Form::canonical);
}

}  // namespace printers
