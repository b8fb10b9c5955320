// Diagnostics: what a check publishes for a text, where, and against which
// description a question is checked.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "lsp/checker.hpp"
#include "tests/lsp/server_harness.hpp"

namespace lsp_test {
namespace {

namespace fs = std::filesystem;

// Opens texts in a test server and compares the diagnostics it publishes with expected strings,
// then does the same for questions, whose result also depends on the description they are checked
// against. Most tests go through a Harness, which collects what the server sends: open or change a
// text, then read its latest diagnostics back in a one-line form. The folder in this URI is meant
// not to exist, so the text comes from the open message and no description on disk can interfere.
// The last test calls the checker directly, to control its stop flags.
const std::string say_uri = file_uri("/nonexistent-vorkel-test/t.SAY");

// One text and what it must produce. An expected string reads start-end, severity, message, with
// lines and columns counted from 0 and the end exclusive: "2:0-2:1 1 Unacceptable input." is an
// error on the first character of the third line. Severity 1 is an error, 2 a warning and 3 a
// note.
struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> expected;  // brief() of each diagnostic, in order
};

const std::string map_and_topic = "$map !a -> {x}\n$topic @p(!a)\n";

TEST(LspDiagnostics, PublishesWhatTheCompileStores) {
    const Case cases[] = {
        {"accepted", map_and_topic + "$para @p\n$rule @p(x).\n$end_para\n", {}},
        {"empty text", "", {}},
        {"scan fault", map_and_topic + "%", {"2:0-2:1 1 Unacceptable input."}},
        // The compile scans the whole text first: a scan fault beats what
        // the parse would have found before it, warnings included.
        {"a scan fault beats an earlier error", map_and_topic + "$topic @p(!a)\n%", {"3:0-3:1 1 Unacceptable input."}},
        {"a scan fault and no warnings", map_and_topic + "$para @p\n$rule @p(X).\n%", {"4:0-4:1 1 Unacceptable input."}},
        {"unknown keyword covers the word", "$mapp !a", {"0:0-0:5 1 Not a <keyword>."}},
        {"unterminated comment", "$map !a -> {x}\n/* open", {"1:0-1:1 1 Unacceptable input."}},
        {"the farthest syntax error", map_and_topic + "$para @p\n$rule @q(x).\n$end_para\n",
         {"3:6-3:7 1 @p expected."}},
        {"a semantic error replaces it", map_and_topic + "$topic @p(!a)\n",
         {"2:7-2:8 1 <verb> already declared: @p"}},
        {"the object's first token", map_and_topic + "$para @p\n$rule @p(pink).\n$end_para\n",
         {"3:9-3:13 1 <term> with <index> !a expected."}},
        {"a string token is covered whole", map_and_topic + "$para @p\n$rule @p(\"long\nstring\").\n$end_para\n",
         {"3:9-4:7 1 <term> with <index> !a expected."}},
        {"singleton warnings, error or not", map_and_topic + "$para @p\n$rule @p(X).\n$rule @p(Y).\n$end_para\n",
         {"3:9-3:10 2 Caution: <variable> `X' occurs only once in this <rule>.",
          "4:9-4:10 2 Caution: <variable> `Y' occurs only once in this <rule>."}},
        {"a warning before a fault", map_and_topic + "$para @p\n$rule @p(X).\n$rule @p(y).\n$end_para\n",
         {"3:9-3:10 2 Caution: <variable> `X' occurs only once in this <rule>.",
          "4:9-4:10 1 <term> with <index> !a expected."}},
        // UTF-8 of characters of the code page is compiled as loading the file gives it.
        {"a character literal in UTF-8", "$map !c -> {'\xc3\xa9'}\n$topic @p(!c)\n$para @p\n$rule @p('\xc3\xa9').\n$end_para\n", {}},
        {"columns after such a character", map_and_topic + "/* \xc3\xa9 */ %", {"2:8-2:9 1 Unacceptable input."}},
        {"messages quote it as UTF-8", "$topic @p({\"\xc3\xa9\"})\n$para @p\n$rule @p(x).\n$end_para\n",
         {"2:9-2:10 1 <term> with <index> {\"\xc3\xa9\"} expected."}},
        {"carriage returns are dropped as when loading", "$map !a -> {x}\r\n$topic @p(!a)\r\n$para @p\r\n$rule @q(x).\r\n",
         {"3:6-3:7 1 @p expected."}},
        {"an unclosed statement is the leftover", map_and_topic + "$para @p\n",
         {"2:0-2:5 1 Non-parsed (leftover) characters."}},
    };
    for (const Case& c : cases) {
        // A new server for each case, so that no description or diagnostic of the case before is
        // left over.
        Harness h;
        h.open(say_uri, c.text);
        EXPECT_EQ(h.diagnostics(say_uri), c.expected) << c.name;
    }
}

TEST(LspDiagnostics, NestingLimitHolds) {
    Harness h;
    // The elements of !l are !l again, so brackets inside brackets fit the declaration at any
    // depth, and the depth itself is what gets the text refused. The brackets stay open, yet the
    // nesting error must be the one reported.
    std::string deep = "$map !l -> *!l\n$topic @p(!l)\n$para @p\n$rule @p(" + std::string(5000, '[') + ").\n$end_para\n";
    h.open(say_uri, deep);
    std::vector<std::string> found = h.diagnostics(say_uri);
    ASSERT_EQ(found.size(), 1u);
    // The place is left open; the blank and the 1 in front pin the severity.
    EXPECT_NE(found[0].find(" 1 Nesting too deep."), std::string::npos) << found[0];
}

TEST(LspDiagnostics, ColumnsInTheAgreedEncoding) {
    // e-acute is 2 bytes and 1 UTF-16 unit, the clef 4 bytes and 2 units.
    std::string text = "/* \xc3\xa9\xf0\x9d\x84\x9e */ %";
    // Without an offer from the client, columns count UTF-16 units: 3 before the e-acute, 1 for
    // it, 2 for the clef and 4 for the rest of the comment and the blank put % at 10.
    Harness utf16;
    utf16.open(say_uri, text);
    EXPECT_EQ(utf16.diagnostics(say_uri), std::vector<std::string>{"0:10-0:11 1 Unacceptable input."});
    // The client offers UTF-8, so columns count bytes: 3 + 2 + 4 + 4 puts the same % at 13.
    Harness utf8(Json{{"general", {{"positionEncodings", {"utf-8", "utf-16"}}}}});
    utf8.open(say_uri, text);
    EXPECT_EQ(utf8.diagnostics(say_uri), std::vector<std::string>{"0:13-0:14 1 Unacceptable input."});
}

TEST(LspDiagnostics, ChangesAreCheckedWithTheirVersion) {
    Harness h;
    h.open(say_uri, map_and_topic + "%");
    EXPECT_EQ(h.diagnostics(say_uri).size(), 1u);
    // Replaces the whole text. The publish must carry version 7, so that the editor can tell which
    // text it belongs to, and an empty list, which removes the earlier error from view.
    h.change(say_uri, map_and_topic, 7);
    const Json* last = h.last_publish(say_uri);
    ASSERT_TRUE(last);
    EXPECT_EQ((*last)["params"]["version"], 7);
    EXPECT_TRUE((*last)["params"]["diagnostics"].empty());
    // A ranged change is applied too: "%" inserted at the start of line 1.
    h.notify("textDocument/didChange",
             {{"textDocument", {{"uri", say_uri}, {"version", 8}}},
              {"contentChanges", {{{"range", {{"start", {{"line", 1}, {"character", 0}}}, {"end", {{"line", 1}, {"character", 0}}}}},
                                   {"text", "%"}}}}});
    EXPECT_EQ(h.diagnostics(say_uri), std::vector<std::string>{"1:0-1:1 1 Unacceptable input."});
    // A save checks again (a description on disk may have changed).
    std::size_t published = h.sent.size();
    // The text is unchanged and so are its diagnostics. Their content cannot show that a new check
    // ran, hence the count of messages sent.
    h.notify("textDocument/didSave", {{"textDocument", {{"uri", say_uri}}}});
    EXPECT_EQ(h.diagnostics(say_uri), std::vector<std::string>{"1:0-1:1 1 Unacceptable input."});
    EXPECT_EQ(h.sent.size(), published + 1);
    h.notify("textDocument/didClose", {{"textDocument", {{"uri", say_uri}}}});
    EXPECT_TRUE(h.diagnostics(say_uri).empty());
}

// Messages that come faster than the checks: whatever was not checked yet
// is checked at shutdown, and its diagnostics come before the reply.
TEST(LspDiagnostics, EveryOpenTextIsCheckedBeforeTheShutdownReply) {
    const std::string ask_uri = file_uri("/nonexistent-vorkel-test/t.ASK");
    Harness h;
    // Leaves out what the server sent while the harness was set up.
    std::size_t before = h.sent.size();
    auto message = [](const char* method, Json params) {
        return Json{{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
    };
    auto opened = [](const std::string& uri, const std::string& text) {
        return Json{{"textDocument", {{"uri", uri}, {"languageId", "vorkel"}, {"version", 1}, {"text", text}}}};
    };
    // Handed to the server directly: after h.open the diagnostics are already there to read, while
    // this test needs several messages to arrive before a check runs.
    h.server.handle(message("textDocument/didOpen", opened(say_uri, map_and_topic + "%")));
    h.server.handle(message("textDocument/didOpen", opened(ask_uri, "@p(x).")));
    h.server.handle(message("textDocument/didChange", {{"textDocument", {{"uri", say_uri}, {"version", 2}}},
                                                       {"contentChanges", {{{"text", map_and_topic}}}}}));
    h.server.handle(Json{{"jsonrpc", "2.0"}, {"id", 50}, {"method", "shutdown"}});
    // Two publishes and the reply. Version 1 of the description, with its scan fault, was replaced
    // before it was checked and must not show up.
    ASSERT_EQ(h.sent.size(), before + 3);
    EXPECT_EQ(h.sent[before]["params"]["uri"], say_uri);
    EXPECT_EQ(h.sent[before]["params"]["version"], 2);
    EXPECT_TRUE(h.sent[before]["params"]["diagnostics"].empty());
    EXPECT_EQ(h.sent[before + 1]["params"]["uri"], ask_uri);
    EXPECT_EQ(h.sent[before + 1]["params"]["version"], 1);
    // The question is accepted because it was checked against version 2 of the description, which
    // declares @p.
    EXPECT_TRUE(h.sent[before + 1]["params"]["diagnostics"].empty());
    EXPECT_EQ(h.sent[before + 2]["id"], 50);
    EXPECT_FALSE(h.server.has_pending());
}

// The messages and places of `vorkel check` on the golden texts.
TEST(LspDiagnostics, AgreeWithTheBatchCheck) {
    fs::path golden = fs::path(VORKEL_SOURCE_DIR) / "tests" / "golden";
    // Groups: 1 the base name, 2 the extension, 3 the line, 4 the column, 5 the warning mark if
    // present, 6 the message.
    std::regex line_re(R"(^([A-Za-z_]+)\.(SAY|ASK):(\d+):(\d+): (warning: )?(.*)$)");
    int compared = 0;
    for (const auto& entry : fs::directory_iterator(golden)) {
        if (entry.path().extension() != ".expected")
            continue;
        std::string name = entry.path().stem().string();
        fs::path say = golden / (name + ".SAY"), ask = golden / (name + ".ASK");
        if (!fs::exists(say))
            continue;
        std::map<std::string, std::vector<std::string>> expected;  // by extension
        std::ifstream in(entry.path());
        // Lines before the marker are what the run printed elsewhere and are passed over, even if
        // they look like a message.
        bool in_stderr = false;
        for (std::string line; std::getline(in, line);) {
            if (line == "--- stderr")
                in_stderr = true;
            std::smatch m;
            if (in_stderr && std::regex_match(line, m, line_re))
                expected[m[2]].push_back(std::to_string(std::stoi(m[3]) - 1) + ":" + std::to_string(std::stoi(m[4]) - 1) +
                                         " " + (m[5].matched ? "2 " : "1 ") + m[6].str());
        }
        Harness h;
        // Drops the end of the range, which the batch output does not give: "3:9-3:10 2 Caution"
        // becomes "3:9 2 Caution".
        auto starts = [&](const std::string& uri) {
            std::vector<std::string> out;
            for (const std::string& d : h.diagnostics(uri)) {
                std::size_t dash = d.find('-'), blank = d.find(' ');
                out.push_back(d.substr(0, dash) + d.substr(blank));
            }
            return out;
        };
        std::ifstream say_in(say);
        h.open(file_uri(say.string()), std::string(std::istreambuf_iterator<char>(say_in), {}));
        std::vector<std::string> said = starts(file_uri(say.string()));
        // A text without recorded messages gets an empty list from the map here, so the server
        // must then report nothing either.
        EXPECT_EQ(said, expected["SAY"]) << name;
        // Warnings do not reject a description; a diagnostic of severity 1 does. Under a rejected
        // description the question would also get the severity 3 note, which has no counterpart in
        // the pattern above.
        bool description_accepted = std::none_of(said.begin(), said.end(),
                                                 [](const std::string& d) { return d.find(" 1 ") != std::string::npos; });
        if (fs::exists(ask) && description_accepted) {
            std::ifstream ask_in(ask);
            h.open(file_uri(ask.string()), std::string(std::istreambuf_iterator<char>(ask_in), {}));
            EXPECT_EQ(starts(file_uri(ask.string())), expected["ASK"]) << name;
        }
        ++compared;
    }
    // Without this the test would pass with nothing compared, for instance if the golden files
    // were moved.
    EXPECT_GE(compared, 10);
}

// A folder of description and question files for the choice of description.
class QuestionTarget : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep tests that run at the same time out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("vorkel-lsp-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // The stream is a temporary, closed at the end of its statement, so the file is complete on
    // disk before its URI is returned.
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return file_uri((dir / name).string());
    }
    // Names a file without creating it, for texts that are open in the editor but were not saved.
    std::string uri(const std::string& name) const { return file_uri((dir / name).string()); }

    fs::path dir;
    const std::string with_p = "$map !a -> {x}\n$topic @p(!a)\n";
    const std::string without_p = "$map !a -> {x}\n$topic @r(!a)\n";
    const std::string question = "@p(x).";
    // What the question gives when checked alone or against without_p: the error covers the @ of
    // the verb.
    const std::string not_defined = "0:0-0:1 1 <verb> not defined: @p";
};

TEST_F(QuestionTarget, SameBaseNameOnDisk) {
    // The description is not opened, so acceptance shows that it was found and read from disk.
    write("fam.say", with_p);  // extensions are case-insensitive
    Harness h;
    h.open(uri("fam.ASK"), question);
    EXPECT_TRUE(h.diagnostics(uri("fam.ASK")).empty());
}

TEST_F(QuestionTarget, OpenDescriptionBeforeTheFile) {
    write("fam.SAY", with_p);
    Harness h;
    // The file declares @p and the open text does not, so the error below shows which of the two
    // was used.
    h.open(uri("fam.SAY"), without_p);
    h.open(uri("fam.ASK"), question);
    EXPECT_EQ(h.diagnostics(uri("fam.ASK")), std::vector<std::string>{not_defined});
    // Mending the description mends the question.
    h.change(uri("fam.SAY"), with_p, 2);
    // The question itself was not touched: a change to a description has its questions checked
    // again.
    EXPECT_TRUE(h.diagnostics(uri("fam.ASK")).empty());
}

TEST_F(QuestionTarget, LastDescriptionOpenedElseAlone) {
    Harness h;
    h.open(uri("q.ASK"), question);
    EXPECT_EQ(h.diagnostics(uri("q.ASK")), std::vector<std::string>{not_defined});
    // The base names differ and nothing is on disk, so it is being open that makes this the
    // question's description. two.SAY then takes over as the later one, and closing it hands the
    // question back to one.SAY.
    h.open(uri("one.SAY"), with_p);
    EXPECT_TRUE(h.diagnostics(uri("q.ASK")).empty());
    h.open(uri("two.SAY"), without_p);
    EXPECT_EQ(h.diagnostics(uri("q.ASK")), std::vector<std::string>{not_defined});
    h.notify("textDocument/didClose", {{"textDocument", {{"uri", uri("two.SAY")}}}});
    EXPECT_TRUE(h.diagnostics(uri("q.ASK")).empty());
}

// An error at the end of the text is reported at offset 0, as in the editor.
TEST_F(QuestionTarget, EndOfTextIsOffsetZero) {
    Harness h;
    h.open(uri("q.ASK"), "$yes");
    // The missing full stop belongs after $yes, at column 4; the range covers the first token
    // instead.
    EXPECT_EQ(h.diagnostics(uri("q.ASK")), std::vector<std::string>{"0:0-0:4 1 . expected."});
}

TEST_F(QuestionTarget, RejectedDescriptionIsNamed) {
    write("fam.SAY", with_p + "%");
    Harness h;
    h.open(uri("fam.ASK"), question);
    EXPECT_EQ(h.diagnostics(uri("fam.ASK")),
              (std::vector<std::string>{"0:0-0:1 3 <description> not accepted: " + uri("fam.SAY"), not_defined}));
    h.open(uri("other.ASK"), ".");  // a question that compiles alone needs no note
    EXPECT_TRUE(h.diagnostics(uri("other.ASK")).empty());
}

TEST(LspCheck, UserBreakEndsTheCheck) {
    auto source = std::make_shared<lsp::SourceText>(std::string(100000, ' ') + "$map !a -> {x}");
    std::atomic<bool> user_break{true}, superseded{false};
    // Holds pointers to the flags, so the assignments below reach later checks without a new
    // control. The flags must outlive it.
    lsp::CheckControl control{&user_break, &superseded, {}};
    auto compiled = lsp::check_description("u", source, control);
    // A break by the user still gives a result, unaccepted and with one diagnostic, unlike the
    // superseded check below.
    ASSERT_TRUE(compiled);
    EXPECT_FALSE(compiled->accepted);
    ASSERT_EQ(compiled->diagnostics.size(), 1u);
    EXPECT_EQ(compiled->diagnostics[0].message, "Error No. = 1050");
    superseded = true;  // a newer text: no result at all
    EXPECT_EQ(lsp::check_description("u", source, control), nullptr);
    user_break = false;
    // superseded is still true here, yet the text is accepted: that flag alone does not stop a
    // check, it turns a broken one into no result.
    EXPECT_TRUE(lsp::check_description("u", source, control)->accepted);
}

}  // namespace
}  // namespace lsp_test
