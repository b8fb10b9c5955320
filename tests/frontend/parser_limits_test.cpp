/*
 * Pushes the parser to extremes of depth and length, and interrupts it. Nesting has a limit that
 * must end in a message, whereas long lists and goal sequences must be read without using stack
 * for each element. Most tests go through a Workbench; the break test calls the parser directly
 * because it has to pass a break flag.
 */
#include "base/error.hpp"
#include "tests/frontend/parse_fixture.hpp"

using namespace parse_fixture;

namespace {

// The count must not be negative: cast to size_t it would become a huge size for reserve.
std::string repeated(std::string_view piece, int times) {
    std::string out;
    out.reserve(piece.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// With an empty question the description itself must fail. Otherwise the description has to
// compile and the question is the text that nests too deeply.
struct DeepCase {
    const char* name;
    std::string description;
    std::string question;
};

// Nesting far beyond the parser's limit stops with one clear message and no
// stack overflow, whichever rule recurses.
TEST(Limits, DeepNestingIsAMessageNotACrash) {
    const int depth = 100000;
    const DeepCase cases[] = {
        {"parentheses", "$topic @p", repeated("(", depth) + "@p" + repeated(")", depth) + "."},
        {"brackets", "$topic @p(*{$term})", "@p(" + repeated("[", depth) + repeated("]", depth) + ")."},
        {"braces", "$topic @p", repeated("{", depth) + "."},
        {"negations", "$topic @p", repeated("$non ", depth) + "@p."},
        {"list logos", "$topic @p(" + repeated("*", depth) + "!a)", ""},
        {"namespecs", "$topic @p(" + repeated("{f(", depth) + ")", ""},
        {"names", "$topic @p({$name})", "@p(" + repeated("f(", depth) + "a" + repeated(")", depth) + ")."},
    };
    for (const DeepCase& c : cases) {
        // Adds the name of the case to any failure inside the loop, which otherwise would not tell
        // the cases apart.
        SCOPED_TRACE(c.name);
        Workbench bench;
        Outcome out;
        if (c.question.empty()) {
            out = bench.description(c.description);
        } else {
            ASSERT_TRUE(bench.description(c.description).ok);
            out = bench.question(c.question);
        }
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.message, "Nesting too deep.");
        EXPECT_GT(out.position, 0);
    }
}

TEST(Limits, NestingBelowTheLimitIsAccepted) {
    Workbench bench;
    ASSERT_TRUE(bench.description("$topic @p(*{$term})").ok);
    // The brackets close before the parentheses open, so the text is 200 levels deep, not 400.
    std::string question = "@p(" + repeated("[", 200) + repeated("]", 200) + "), " +
                           repeated("(", 200) + "@p([])" + repeated(")", 200) + ".";
    Outcome out = bench.question(question);
    EXPECT_TRUE(out.ok) << out.output;
}

// Length of a list value, walking the tails.
std::size_t list_length(const Object& list) {
    std::size_t n = 0;
    for (const Value* v = list.value; v->kind == ValueKind::cons; v = v->args[1].value)
        ++n;
    return n;
}

TEST(Limits, AMillionElementListReadsWithALoop) {
    const int count = 1000000;
    std::string question = "*{$number}: X = [";
    // A million sevens with their commas take 1,999,999 characters and the ending two more, which
    // fits in the space reserved.
    question.reserve(question.size() + 2 * count + 4);
    for (int i = 0; i < count; ++i)
        question += i ? ",7" : "7";
    question += "].";
    Workbench bench;
    ASSERT_TRUE(bench.description("").ok);
    Outcome out = bench.question(question);
    ASSERT_TRUE(out.ok);
    const GoalList& goals = *bench.kb.question();
    ASSERT_EQ(goals.size(), 1u);
    EXPECT_EQ(goals[0].kind, GoalKind::unify);
    EXPECT_EQ(list_length(goals[0].objects[1]), static_cast<std::size_t>(count));
}

TEST(Limits, AMillionGoalsReadWithALoop) {
    std::string question = repeated("$yes, ", 1000000) + "$nl.";
    Workbench bench;
    ASSERT_TRUE(bench.description("").ok);
    ASSERT_TRUE(bench.question(question).ok);
    EXPECT_EQ(bench.kb.question()->size(), 1000001u);
}

TEST(Limits, UserBreakStopsALongParse) {
    std::string text = "$topic @p $para @p" + repeated(" $rule @p.", 5000) + " $end_para";
    TokenList tokens;
    Arena arena;
    EditMessages messages;
    ASSERT_TRUE(scan_text(text, tokens, arena, messages));
    frontend::KnowledgeBase kb;
    test_support::MemoryConsole console;
    // Set before the parse begins, so the parser has to notice it at one of its checks along the
    // way.
    console.break_flag = true;
    try {
        parse_description(tokens, kb, messages, console, &console.break_flag);
        ADD_FAILURE() << "the parse was not interrupted";
    } catch (const base::Error& e) {
        EXPECT_EQ(e.number, base::error_user_break);
    }
    console.break_flag = false;
    // The same tokens and knowledge base are used again after the interruption. Exactly 5,000
    // rules must result, so nothing from the broken parse may remain.
    EXPECT_TRUE(parse_description(tokens, kb, messages, console, &console.break_flag));
    EXPECT_EQ(kb.find_topic("p")->paragraph.rules.size(), 5000u);
}

}  // namespace
