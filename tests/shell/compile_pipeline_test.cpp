// The compile pipeline over an in-memory console: what they write, what they log
// and what they leave in the knowledge base and the edit-message store.

#include "shell/compile_pipeline.hpp"

#include <gtest/gtest.h>

#include <set>

#include "printers/canonical_printer.hpp"
#include "tests/support/memory_console.hpp"

namespace shell {
namespace {

struct Pipelines : ::testing::Test {
    frontend::KnowledgeBase kb;
    frontend::EditMessages messages;
    test_support::MemoryConsole console;
    bool compile(SlotKind slot, std::string_view text) { return compile_text(slot, text, kb, messages, console); }
};

const char* description = "$map !p -> {a; b}\n$topic @q(!p)\n$para @q\n$rule @q(a).\n$end_para\n";

TEST_F(Pipelines, DescriptionIsScannedParsedAndPrintedBack) {
    ASSERT_TRUE(compile(SlotKind::say, description));
    std::string printed;
    printers::print_description(printed, kb);
    EXPECT_EQ(console.output, "Scanning...\nParsing...\n\n<description> accepted:\n" + printed);
    EXPECT_EQ(console.events, (std::vector<std::string>{"<description> scanned.", "<description> parsed."}));
    EXPECT_FALSE(messages.peek());
}

TEST_F(Pipelines, QuestionIsPrintedBackInBodyForm) {
    ASSERT_TRUE(compile(SlotKind::say, description));
    console.output.clear();
    console.events.clear();
    ASSERT_TRUE(compile(SlotKind::ask, "@q(X)."));
    EXPECT_EQ(console.output, "Scanning...\nParsing...\n\n<question> accepted:\n$if@q(X).\n");
    EXPECT_EQ(console.events, (std::vector<std::string>{"<question> scanned.", "<question> parsed."}));
}

TEST_F(Pipelines, ScanErrorStopsBeforeParsing) {
    EXPECT_FALSE(compile(SlotKind::say, "$map !p -> {a}\n~"));
    EXPECT_EQ(console.output, "Scanning...\n");
    EXPECT_TRUE(console.events.empty());
    ASSERT_TRUE(messages.peek());
    EXPECT_EQ(messages.peek()->position.value, 15);
}

TEST_F(Pipelines, ParseErrorIsWrittenAndStored) {
    EXPECT_FALSE(compile(SlotKind::ask, "@q(X)"));
    EXPECT_EQ(console.events, std::vector<std::string>{"<question> scanned."});
    EXPECT_NE(console.output.find("Parsing...\n"), std::string::npos);
    ASSERT_TRUE(messages.peek());
}

// The stored trees stay readable whatever happened to the texts they were
// read from: the parser copies what it stores, so the caller's strings may go
// (overwritten first, so that a tree still pointing into one would show it).
TEST_F(Pipelines, StoredKnowledgeOutlivesTheTexts) {
    {
        std::string d = description;
        std::string q = "@q(X).";
        ASSERT_TRUE(compile(SlotKind::say, d));
        ASSERT_TRUE(compile(SlotKind::ask, q));
        d.assign(d.size(), '#');
        q.assign(q.size(), '#');
    }
    std::string printed;
    printers::print_description(printed, kb);
    EXPECT_EQ(printed, "$map!p->{a;b}\n$topic@q(!p)\n$para@q\n$rule@q(a).\n$end_para\n");
    ASSERT_NE(kb.question(), nullptr);
    std::string question;
    printers::print_question(question, *kb.question());
    EXPECT_EQ(question, "$if@q(X).\n");
}

// A rejected text clears its own slot's knowledge and no other: a question
// that does not scan leaves the description; a description that does not
// scan takes the question with it.
TEST_F(Pipelines, ARejectionClearsItsSlot) {
    ASSERT_TRUE(compile(SlotKind::say, description));
    ASSERT_TRUE(compile(SlotKind::ask, "@q(X)."));
    EXPECT_FALSE(compile(SlotKind::ask, "@q(~"));
    EXPECT_EQ(kb.question(), nullptr);
    EXPECT_NE(kb.find_topic("q"), nullptr);
    ASSERT_TRUE(compile(SlotKind::ask, "@q(X)."));
    EXPECT_FALSE(compile(SlotKind::say, "$map ~"));
    EXPECT_EQ(kb.question(), nullptr);
    EXPECT_EQ(kb.find_topic("q"), nullptr);
}

// Notes the stage a compile is in each time the idle hook runs.
struct StageConsole : test_support::MemoryConsole {
    std::set<std::string> stages;
    void idle() override {
        auto ends_with = [&](std::string_view tail) { return std::string_view(output).ends_with(tail); };
        if (ends_with("Scanning...\n"))
            stages.insert("scanning");
        else if (ends_with("Parsing...\n"))
            stages.insert("parsing");
        else if (output.find("accepted:\n") != std::string::npos)
            stages.insert("printing");
        else
            stages.insert("elsewhere: " + output);
    }
};

// A long text reads no keys while it is scanned, parsed and written back:
// each stage runs the console's idle hook now and then, where the workbench
// reads the size notice's Ctrl+Q.
TEST(PipelineIdle, EveryStageOfALongTextRunsTheIdleHook) {
    std::string text = "$map !n -> {$name}\n$topic @p(!n)\n$para @p\n";
    for (int i = 0; i < 20000; ++i)
        text += "$rule @p(n" + std::to_string(i) + ").\n";
    text += "$end_para\n";
    frontend::KnowledgeBase kb;
    frontend::EditMessages messages;
    StageConsole console;
    ASSERT_TRUE(compile_text(SlotKind::say, text, kb, messages, console));
    EXPECT_EQ(console.stages, (std::set<std::string>{"scanning", "parsing", "printing"}));
    // A short text is done before the hook is due.
    StageConsole quick;
    ASSERT_TRUE(compile_text(SlotKind::say, description, kb, messages, quick));
    EXPECT_TRUE(quick.stages.empty());
}

}  // namespace
}  // namespace shell
