// The compile pipeline over an in-memory console: what they write, what they log
// and what they leave in the knowledge base and the edit-message store.

#include "shell/compile_pipeline.hpp"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace shell
