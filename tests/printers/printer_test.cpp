/*
 * Compares two text forms of the same syntax trees: the canonical print, which escapes special
 * characters and breaks goals over lines, and the trace form, which writes values raw and keeps
 * goals on one line. A TreeBuilder makes the values, logos and goals, and the printing functions
 * append to a string passed in, so several calls can build one text. Later tests print a whole
 * knowledge base and trees deep enough to exhaust the call stack if printing recursed.
 */
#include <gtest/gtest.h>

#include <string>

#include "printers/canonical_printer.hpp"
#include "printers/trace_writer.hpp"
#include "tests/support/tree_builder.hpp"

using namespace printers;
using test_support::TreeBuilder;

namespace {

std::string canonical(const Value* v) {
    std::string out;
    print_value(out, *v);
    return out;
}
std::string trace(const Value* v) {
    std::string out;
    write_value(out, *v);
    return out;
}
// There is no call here for printing one goal canonically, so the goal is wrapped as a question of
// length one. The result therefore carries "$if" in front and ".\n" behind, which the rows below
// have to allow for.
std::string canonical_goal(const Goal& g) {
    std::string out;
    print_question(out, std::span<const Goal>(&g, 1));
    return out;
}
std::string trace_goal(const Goal& g) {
    std::string out;
    write_goal(out, g);
    return out;
}

TEST(Printers, ValuesInBothForms) {
    TreeBuilder b;
    struct Row {
        const Value* value;
        std::string canonical, trace;
    };
    // A variable whose name starts with '?' prints canonically as "#", while the trace keeps the
    // name after "~V". Canonical quotes double each backslash and escape quotes, tabs and line
    // ends. The trace drops the quotes and turns a stored backslash and n into a line end, but
    // leaves "\q" and a trailing backslash alone. Codes 32 to 126 print as the character and 0, 7,
    // 127 and 255 as a decimal escape. Code 0 needs std::string(1, '\0'), because a plain literal
    // would end at once.
    const Row rows[] = {
        {b.var("X"), "X", "~VX"},
        {b.var("_ab"), "_ab", "~V_ab"},
        {b.var("?01"), "#", "~V?01"},
        {b.name("red"), "red", "red"},
        {b.name("f", {b.var("X"), b.name("g", {b.number("1")})}), "f(X,g(1))", "f(~VX,g(1))"},
        {b.number("12", Sign::minus), "-12", "-12"},
        {b.number("0", Sign::minus), "-0", "-0"},
        {b.number("120"), "120", "120"},
        {b.quote("a\\b\"c\td\ne\rf"), "\"a\\\\b\\\"c\\td\\ne\\rf\"", "a\\b\"c\td\ne\rf"},
        {b.quote("x\\ny\\qz\\"), "\"x\\\\ny\\\\qz\\\\\"", "x\ny\\qz\\"},
        {b.quote(""), "\"\"", ""},
        {b.asciicode(65), "'A'", "A"},
        {b.asciicode(7), "'\\7'", "\a"},
        {b.asciicode(32), "' '", " "},
        {b.asciicode(126), "'~'", "~"},
        {b.asciicode(127), "'\\127'", "\x7f"},
        {b.asciicode(255), "'\\255'", "\xff"},
        {b.asciicode(0), "'\\0'", std::string(1, '\0')},
        {b.scancode(72), "^72^", "^72^"},
        {b.nil(), "[]", "[]"},
        {b.list({b.number("1"), b.number("2")}), "[1,2]", "[1,2]"},
        {b.list({b.number("1"), b.number("2")}, b.var("X")), "[1,2|X]", "[1,2|~VX]"},
        {b.list({b.list({}), b.list({b.var("?0")})}), "[[],[#]]", "[[],[~V?0]]"},
        {b.cons(b.name("a"), b.name("b")), "[a|b]", "[a|b]"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(canonical(row.value), row.canonical);
        EXPECT_EQ(trace(row.value), row.trace);
    }
}

TEST(Printers, LogosAndSpecs) {
    TreeBuilder b;
    const Logo* a = b.named("a");
    // The same node a is used bare and under a star, so "f(!a,*!a)" shows both. The last six specs
    // carry no data and print as a keyword alone.
    const Logo* index = b.index({
        Spec{SpecKind::namespec, 0, "red"},
        Spec{SpecKind::namespec, 0, "f", {}, b.logos({a, b.star(a)})},
        Spec{SpecKind::numberspec, 0, {}, {Sign::minus, "5"}},
        Spec{SpecKind::quotespec, 0, "q\"\n"},
        Spec{SpecKind::asciicodespec, 9},
        Spec{SpecKind::scancodespec, 59},
        Spec{SpecKind::name}, Spec{SpecKind::number}, Spec{SpecKind::quote},
        Spec{SpecKind::asciicode}, Spec{SpecKind::scancode}, Spec{SpecKind::term},
    });
    std::string c, t;
    print_logo(c, *b.star(index));
    write_logo(t, *b.star(index));
    EXPECT_EQ(c, "*{red;f(!a,*!a);-5;\"q\\\"\\n\";'\\9';^59^;$name;$number;$quote;$asciicode;$scancode;$term}");
    // Inside a logo the trace keeps the quotes around texts and characters, unlike for values, but
    // puts the raw character between them.
    EXPECT_EQ(t, "*{red;f(!a,*!a);-5;\"q\"\n\";'\t';^59^;$name;$number;$quote;$asciicode;$scancode;$term}");
    std::string empty;
    // An index without specs still prints its braces.
    print_logo(empty, *b.index({}));
    EXPECT_EQ(empty, "{}");
}

TEST(Printers, EveryGoalFormInBothForms) {
    TreeBuilder b;
    const Logo* a = b.named("a");
    // Both sides get the same logo, which is printed once in front: "!a:X=red".
    auto unify = [&](GoalKind kind) {
        Goal g{kind};
        Object pair[] = {b.object(b.var("X"), a), b.object(b.name("red"), a)};
        // The array is local to the lambda, so the goal has to refer to a copy in the arena, which
        // lives as long as the builder.
        g.objects = b.arena.copy(std::span<const Object>(pair));
        return g;
    };
    auto single = [&](GoalKind kind, const Value* v, const Logo* logo = nullptr) {
        Goal g{kind};
        // The vector is gone at the end of this statement; the arena copy is what the goal keeps.
        g.objects = b.arena.copy(std::span<const Object>(std::vector<Object>{b.object(v, logo)}));
        return g;
    };
    // Three objects are given whatever the opcode is. The printers write the objects they find and
    // do not check the number against the opcode, hence "$neg(X,1,Y)".
    auto numeric = [&](Opcode op) {
        Goal g{GoalKind::numeric};
        g.op = op;
        g.objects = b.objects({b.var("X"), b.number("1"), b.var("Y")});
        return g;
    };
    Goal p = b.claim("p", {b.var("X")});
    Goal q = b.claim("q", {});
    Goal if_else{GoalKind::if_else};
    // The three lists are condition, then-part and else-part, in that order. The empty else-part
    // leaves nothing between ";" and "}" in the trace and only line ends in the canonical print.
    if_else.lists = b.alternatives({b.goals({p}), b.goals({p, q}), b.goals({})});
    Goal repeat{GoalKind::repeat_until};
    repeat.lists = b.alternatives({b.goals({p}), b.goals({q})});
    // One alternative without goals, which prints as "()" after $until.
    repeat.until = b.alternatives({b.goals({})});
    Goal cond{GoalKind::cond};
    // The first alternative is empty, so the print opens with "(;".
    cond.lists = b.alternatives({b.goals({}), b.goals({p, q})});
    Goal put_indexed = single(GoalKind::put, b.var("X"), a);
    // The goal kind stays put; the mode alone changes the keyword to $put_indexed.
    put_indexed.mode = IndexMode::indexes;
    Goal put = single(GoalKind::put, b.var("X"), a);
    Goal make{GoalKind::make};
    // The claim is printed between these two objects: X, then @q(X,2), then L.
    make.objects = b.objects({b.var("X"), b.var("L")});
    make.claim = Claim{"q", b.objects({b.var("X"), b.number("2")})};
    Goal yes{GoalKind::yes};
    Goal non{GoalKind::non};
    // inner is a pointer to another local goal. The copies placed in the rows still point at yes
    // and non, so both must outlive the loop over the rows.
    non.inner = &yes;
    Goal non_non{GoalKind::non};
    non_non.inner = &non;

    struct Row {
        Goal goal;
        std::string canonical, trace;
    };
    const Row rows[] = {
        {p, "@p(X)", "@p(~VX)"},
        {q, "@q()", "@q()"},
        {if_else, "{@p(X)->\n@p(X),\n@q()\n;\n\n}", "{@p(~VX)->@p(~VX),@q();}"},
        {repeat, "$repeat\n(@p(X);@q())\n$until\n()", "$repeat(@p(~VX);@q())$until()"},
        {cond, "(;@p(X),\n@q())", "(;@p(~VX),@q())"},
        {unify(GoalKind::unify), "!a:X=red", "!a:~VX=red"},
        {unify(GoalKind::eeq), "!a:X==red", "!a:~VX==red"},
        {numeric(Opcode::add), "$add(X,1,Y)", "$add(~VX,1,~VY)"},
        {numeric(Opcode::sub), "$sub(X,1,Y)", "$sub(~VX,1,~VY)"},
        {numeric(Opcode::mul), "$mul(X,1,Y)", "$mul(~VX,1,~VY)"},
        {numeric(Opcode::div), "$div(X,1,Y)", "$div(~VX,1,~VY)"},
        {numeric(Opcode::lt), "$lt(X,1,Y)", "$lt(~VX,1,~VY)"},
        {numeric(Opcode::neg), "$neg(X,1,Y)", "$neg(~VX,1,~VY)"},
        {numeric(Opcode::key), "$key(X,1,Y)", "$key(~VX,1,~VY)"},
        {single(GoalKind::var, b.var("X")), "$var(X)", "$var(~VX)"},
        {single(GoalKind::name, b.var("X")), "$name(X)", "$name(~VX)"},
        {single(GoalKind::number, b.number("3")), "$number(3)", "$number(3)"},
        {single(GoalKind::quote, b.quote("\n")), "$quote(\"\\n\")", "$quote(\n)"},
        {single(GoalKind::asciicode, b.asciicode(10)), "$asciicode('\\10')", "$asciicode(\n)"},
        {single(GoalKind::scancode, b.scancode(1)), "$scancode(^1^)", "$scancode(^1^)"},
        {yes, "$yes", "$yes"},
        {Goal{GoalKind::zap}, "$zap", "$zap"},
        {single(GoalKind::get, b.var("X"), a), "$get(!a:X)", "$get(!a:~VX)"},
        {put, "$put(!a:X)", "$put(!a:~VX)"},
        {put_indexed, "$put_indexed(!a:X)", "$put_indexed(!a:~VX)"},
        {Goal{GoalKind::nl}, "$nl", "$nl"},
        {make, "$make(X,@q(X,2),L)", "$make(~VX,@q(~VX,2),~VL)"},
        {Goal{GoalKind::trace}, "$trace", "$trace"},
        {Goal{GoalKind::no_trace}, "$no_trace", "$no_trace"},
        {Goal{GoalKind::pause}, "$pause", "$pause"},
        {Goal{GoalKind::no_pause}, "$no_pause", "$no_pause"},
        {non_non, "$non$non$yes", "$non$non$yes"},
    };
    for (const Row& row : rows) {
        // The "$if" and ".\n" come from the question around the goal, not from the goal itself.
        EXPECT_EQ(canonical_goal(row.goal), "$if" + row.canonical + ".\n");
        EXPECT_EQ(trace_goal(row.goal), row.trace);
    }
}

TEST(Printers, QuestionsAndGoalLists) {
    TreeBuilder b;
    std::string empty;
    // With no goals the "$if" is left out and only the full stop and line end remain.
    print_question(empty, {});
    EXPECT_EQ(empty, ".\n");
    GoalList two = b.goals({b.claim("p", {b.var("X")}), b.claim("q", {b.var("X")})});
    std::string question;
    print_question(question, two);
    EXPECT_EQ(question, "$if@p(X),\n@q(X).\n");
    std::string line;
    write_goal_list(line, two);
    EXPECT_EQ(line, "@p(~VX),@q(~VX)");
    std::string claim;
    write_claim(claim, "p", {});
    // A claim without arguments keeps its parentheses, whereas a topic head without logos, tested
    // below, has none.
    EXPECT_EQ(claim, "@p()");
}

TEST(Printers, TraceWriterPieces) {
    TreeBuilder b;
    std::string out;
    write_punct(out, Punct::rcaret_);
    write_punct(out, Punct::dummyvar_);
    EXPECT_TRUE(write_keyword(out, Keyword::para_end_));
    // A keyword that cannot be written gives false and adds nothing. Neither does the dummyvar_
    // mark, so the text holds just ">" and "$end_para".
    EXPECT_FALSE(write_keyword(out, Keyword::cut_));
    EXPECT_FALSE(write_keyword(out, Keyword::rule_end_));
    EXPECT_EQ(out, ">$end_para");
    std::string head;
    write_topic_head(head, "p", {});
    // Appended to the same string on purpose: "@p" and "@q(...)" follow each other with nothing
    // between. The character in the index is written raw.
    write_topic_head(head, "q", b.logos({b.named("a"), b.index({Spec{SpecKind::asciicodespec, 10}})}));
    EXPECT_EQ(head, "@p@q(!a,{'\n'})");
    std::string object;
    write_object(object, b.object(b.var("X"), b.named("a")));
    // Only the value is written; the logo of the object is left out.
    EXPECT_EQ(object, "~VX");
}

TEST(Printers, DescriptionPasses) {
    frontend::KnowledgeBase kb;
    TreeBuilder b;
    const Logo* color = b.named("color");
    // A domain of specs prints its texts and characters raw, as the expected line for color shows,
    // while the index under the star of "texts" prints with escapes.
    Spec color_specs[] = {Spec{SpecKind::namespec, 0, "red"}, Spec{SpecKind::quotespec, 0, "a\"b"},
                          Spec{SpecKind::asciicodespec, 9}, Spec{SpecKind::numberspec, 0, {}, {Sign::minus, "0"}}};
    kb.add_logo({Offset{0}, "pending", Mapping{MappingKind::nil_mapping}});
    kb.add_logo({Offset{1}, "color", Mapping{MappingKind::domainspec, b.arena.copy(std::span<const Spec>(color_specs))}});
    kb.add_logo({Offset{2}, "colors", Mapping{MappingKind::star, {}, color}});
    kb.add_logo({Offset{3}, "texts", Mapping{MappingKind::star, {}, b.index({Spec{SpecKind::quotespec, 0, "\n"}})}});
    Rule rules[] = {
        Rule{Claim{"paint", b.objects({b.name("red")})}, {}},
        Rule{Claim{"paint", b.objects({b.var("X")})}, b.goals({b.claim("file", {b.var("X")}), Goal{GoalKind::nl}})},
    };
    kb.add_topic({Offset{4}, "paint", b.logos({color}), Paragraph{ParagraphKind::nil_paragraph}});
    kb.add_topic({Offset{5}, "file", b.logos({color}), Paragraph{ParagraphKind::filename, {}, "data\\x.txt"}});
    kb.add_topic({Offset{6}, "none", {}, Paragraph{}});
    // Replacing moves the topic to the end: paint was added first but prints after file and none.
    // Its rules follow between "$para@paint" and "$end_para".
    kb.replace_topic({Offset{7}, "paint", b.logos({color}), Paragraph{ParagraphKind::content, rules}});
    std::string out;
    print_description(out, kb);
    // Mappings come before topics. A topic read from a file shows the file name with its backslash
    // doubled and is followed by an empty line.
    EXPECT_EQ(out,
              "$map!pending->/* nil_mapping */\n"
              "$map!color->{red;\"a\"b\";'\t';-0}\n"
              "$map!colors->*!color\n"
              "$map!texts->*{\"\\n\"}\n"
              "$topic@file(!color)->\"data\\\\x.txt\"\n"
              "\n"
              "$topic@none\n"
              "$topic@paint(!color)\n"
              "$para@paint\n"
              "$rule@paint(red).\n"
              "$rule@paint(X)$if@file(X),\n$nl.\n"
              "$end_para\n");
}

TEST(Printers, EmptyDescriptionPrintsNothing) {
    frontend::KnowledgeBase kb;
    std::string out;
    print_description(out, kb);
    EXPECT_EQ(out, "");
}

TEST(Printers, AMillionElementListAndDeepTermsDoNotRecurse) {
    TreeBuilder b;
    const Value* list = b.nil();
    for (int i = 0; i < 1000000; ++i)
        list = b.cons(b.number("7"), list);
    std::string out;
    print_value(out, *list);
    // For n elements there are n digits, n - 1 commas and two brackets: 2n + 1 characters.
    EXPECT_EQ(out.size(), 2 * 1000000 + 1u);
    EXPECT_EQ(out.substr(0, 5), "[7,7,");

    const Value* deep = b.name("z");
    for (int i = 0; i < 200000; ++i)
        deep = b.name("f", {deep});
    std::string t;
    write_value(t, *deep);
    // Each level adds "f", "(" and ")", and the innermost z adds one: 3 * 200000 + 1.
    EXPECT_EQ(t.size(), 200000 * 3 + 1u);
    EXPECT_EQ(t.substr(0, 4), "f(f(");
    // The last "f(" starts at 2 * 200000 - 2; from there come "f(", "z" and the first three
    // closing parentheses.
    EXPECT_EQ(t.substr(200000 * 2 - 2, 6), "f(z)))");

    const Value* nested = b.nil();
    for (int i = 0; i < 200000; ++i)
        nested = b.list({nested});
    std::string n;
    print_value(n, *nested);
    // Each level adds a pair of brackets around the innermost "[]", so 2 * 200000 + 2.
    EXPECT_EQ(n.size(), 200000 * 2 + 2u);

    // The vector gets its full size at once. Growing it while linking could move the goals and
    // leave the inner pointers dangling.
    std::vector<Goal> chain(200000, Goal{GoalKind::non});
    chain[0] = Goal{GoalKind::yes};
    for (std::size_t i = 1; i < chain.size(); ++i)
        chain[i].inner = &chain[i - 1];
    std::string g;
    write_goal(g, chain.back());
    // There are 199999 times "$non" and one "$yes", four characters each.
    EXPECT_EQ(g.size(), (chain.size() - 1) * 4 + 4);
}

}  // namespace
