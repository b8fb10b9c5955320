// The two pipelines over an in-memory console: what they write, what they log
// and what they leave in the knowledge base and the edit-message store.

#include "shell/text_pipelines.hpp"

#include <gtest/gtest.h>

#include "printers/canonical_printer.hpp"
#include "tests/support/memory_console.hpp"

namespace shell {
namespace {

struct Pipelines : ::testing::Test {
    frontend::KnowledgeBase kb;
    frontend::EditMessages messages;
    TextPipelines pipelines{kb, messages};
    test_support::MemoryConsole console;
};

const char* description = "$map !p -> {a; b}\n$topic @q(!p)\n$para @q\n$rule @q(a).\n$end_para\n";

TEST_F(Pipelines, DescriptionIsScannedParsedAndPrintedBack) {
    ASSERT_TRUE(pipelines.run_description(description, console));
    std::string printed;
    printers::print_description(printed, kb);
    EXPECT_EQ(console.output, "Scanning...\nParsing...\n\n<description> accepted:\n" + printed);
    EXPECT_EQ(console.events, (std::vector<std::string>{"<description> scanned.", "<description> parsed."}));
    EXPECT_FALSE(messages.peek());
}

TEST_F(Pipelines, QuestionIsPrintedBackInBodyForm) {
    ASSERT_TRUE(pipelines.run_description(description, console));
    console.output.clear();
    console.events.clear();
    ASSERT_TRUE(pipelines.run_question("@q(X).", console));
    EXPECT_EQ(console.output, "Scanning...\nParsing...\n\n<question> accepted:\n$if@q(X).\n");
    EXPECT_EQ(console.events, (std::vector<std::string>{"<question> scanned.", "<question> parsed."}));
}

TEST_F(Pipelines, ScanErrorStopsBeforeParsing) {
    EXPECT_FALSE(pipelines.run_description("$map !p -> {a}\n~", console));
    EXPECT_EQ(console.output, "Scanning...\n");
    EXPECT_TRUE(console.events.empty());
    ASSERT_TRUE(messages.peek());
    EXPECT_EQ(messages.peek()->position.value, 15);
}

TEST_F(Pipelines, ParseErrorIsWrittenAndStored) {
    EXPECT_FALSE(pipelines.run_question("@q(X)", console));
    EXPECT_EQ(console.events, std::vector<std::string>{"<question> scanned."});
    EXPECT_NE(console.output.find("Parsing...\n"), std::string::npos);
    ASSERT_TRUE(messages.peek());
}

// The stored trees stay readable whatever happened to the texts they were
// read from: the caller's strings are gone, failed scans came in between.
TEST_F(Pipelines, StoredKnowledgeOutlivesTheTextsAndLaterFailures) {
    {
        std::string d = description;
        std::string q = "@q(X).";
        ASSERT_TRUE(pipelines.run_description(d, console));
        ASSERT_TRUE(pipelines.run_question(q, console));
        d.assign(d.size(), '#');
        q.assign(q.size(), '#');
    }
    // Texts that do not scan: nothing stored is touched.
    EXPECT_FALSE(pipelines.run_question("@q(~", console));
    EXPECT_FALSE(pipelines.run_description("$map ~", console));
    std::string printed;
    printers::print_description(printed, kb);
    EXPECT_NE(printed.find("@q"), std::string::npos) << printed;
    ASSERT_NE(kb.question(), nullptr);
    std::string question;
    printers::print_question(question, *kb.question());
    EXPECT_EQ(question, "$if@q(X).\n");
    pipelines.clear_description();
    EXPECT_EQ(kb.question(), nullptr);
    EXPECT_EQ(kb.find_topic("q"), nullptr);
}

}  // namespace
}  // namespace shell
