// Hover, definition, the outline and completion, on the family example and
// on small texts.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/lsp/server_harness.hpp"

namespace lsp_test {
namespace {

namespace fs = std::filesystem;

// Asks the server about places in open texts and compares its answers, flattened to short strings,
// with the expected ones. The Family tests share a fixture that opens the example description and
// its question; the others write small texts of their own, and for completion a bar in the text
// marks the cursor. Places are a line and a column counted from 0, so editing the family example,
// even by a line of comment, shifts the numbers used here.
std::string read(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class Family : public ::testing::Test {
protected:
    // Opens the description before the question that depends on it. Both must be free of
    // diagnostics; a failed ASSERT here keeps the test body from running, so a broken example is
    // not mistaken for a broken feature.
    void SetUp() override {
        fs::path examples = fs::path(VORKEL_SOURCE_DIR) / "examples";
        say = file_uri((examples / "family.SAY").string());
        ask = file_uri((examples / "family.ASK").string());
        h.open(say, read(examples / "family.SAY"));
        h.open(ask, read(examples / "family.ASK"));
        ASSERT_TRUE(h.diagnostics(say).empty());
        ASSERT_TRUE(h.diagnostics(ask).empty());
    }
    std::string hover_text(const std::string& uri, int line, int character) {
        Json reply = h.at("textDocument/hover", uri, line, character);
        const Json& result = reply.at("result");
        // A place with nothing to show gives a null result, returned as the word null so that
        // tests can compare it like other text. An error reply has no result, and at() then
        // throws.
        return result.is_null() ? "null" : result["contents"]["value"].get<std::string>();
    }
    // "URI-TAIL LINE:CHAR" of each location
    std::vector<std::string> definition(const std::string& uri, int line, int character) {
        Json reply = h.at("textDocument/definition", uri, line, character);
        std::vector<std::string> out;
        for (const Json& loc : reply.at("result")) {
            std::string u = loc["uri"];
            // Keeps what follows the last slash, so the expected strings do not depend on where
            // the source folder is: "family.SAY 9:0".
            out.push_back(u.substr(u.rfind('/') + 1) + " " + std::to_string(loc["range"]["start"]["line"].get<int>()) +
                          ":" + std::to_string(loc["range"]["start"]["character"].get<int>()));
        }
        return out;
    }

    Harness h;
    std::string say, ask;
};

TEST_F(Family, Hover) {
    // line 16: "$rule @parent(ann, bob)."
    EXPECT_EQ(hover_text(say, 16, 15), "```vorkel\n!person: ann\n$map!person->{$name}\n```");
    // line 25: "$rule @grandparent(G, C) $if @parent(G, P), @parent(P, C)."
    EXPECT_EQ(hover_text(say, 25, 19), "```vorkel\n!person: G\n$map!person->{$name}\n```");
    // Column 31 falls inside the first @parent of the condition: the @ is at 29 and the name
    // starts at 30.
    EXPECT_EQ(hover_text(say, 25, 31), "```vorkel\n$topic@parent(!person,!person)\n```");
    // line 9: "$topic @parent(!person, !person)"
    EXPECT_EQ(hover_text(say, 9, 17), "```vorkel\n$map!person->{$name}\n```");
    EXPECT_EQ(hover_text(say, 9, 9), "```vorkel\n$topic@parent(!person,!person)\n```");
    EXPECT_EQ(hover_text(say, 0, 5), "null");  // a comment
    // The question's claim shows the description's topic.
    EXPECT_EQ(hover_text(ask, 1, 2), "```vorkel\n$topic@ancestor(!person,!person)\n```");
    EXPECT_EQ(hover_text(ask, 1, 16), "```vorkel\n!person: Who\n$map!person->{$name}\n```");
}

TEST_F(Family, Definition) {
    // A verb leads to two places, its $topic declaration and then its $para; a logo, as in the
    // next check, leads to its $map.
    EXPECT_EQ(definition(say, 25, 31), (std::vector<std::string>{"family.SAY 9:0", "family.SAY 15:0"}));
    EXPECT_EQ(definition(say, 9, 17), std::vector<std::string>{"family.SAY 7:0"});
    // Asked on the $para itself, the answer still lists both places, including the one the cursor
    // is on.
    EXPECT_EQ(definition(say, 29, 8), (std::vector<std::string>{"family.SAY 11:0", "family.SAY 29:0"}));
    // From the question into its description.
    EXPECT_EQ(definition(ask, 1, 3), (std::vector<std::string>{"family.SAY 11:0", "family.SAY 29:0"}));
    EXPECT_TRUE(h.at("textDocument/definition", say, 16, 15)["result"].is_null());  // a value has none
}

TEST_F(Family, Outline) {
    Json reply = h.request("textDocument/documentSymbol", {{"textDocument", {{"uri", say}}}});
    std::vector<std::string> names;
    for (const Json& s : reply.at("result"))
        names.push_back(s["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"!person", "@parent", "@grandparent", "@ancestor", "@sibling",
                                               "$para @parent", "$para @grandparent", "$para @ancestor",
                                               "$para @sibling"}));
    // Entry 0 is the map and 1 to 4 are the topics, so 5 is the first $para.
    const Json& parent = reply["result"][5];
    // Must stop the test on failure, since the next line reads the first child.
    ASSERT_EQ(parent["children"].size(), 6u);
    EXPECT_EQ(parent["children"][0]["name"], "@parent(ann, bob)");
    EXPECT_EQ(reply["result"][6]["children"][0]["name"], "@grandparent(G, C)");
    EXPECT_EQ(reply["result"][1]["detail"], "@parent(!person,!person)");
    EXPECT_EQ(parent["range"]["start"]["line"], 15);
    EXPECT_EQ(parent["range"]["end"]["line"], 22);
    Json question = h.request("textDocument/documentSymbol", {{"textDocument", {{"uri", ask}}}});
    // A question declares nothing, so its outline is empty.
    EXPECT_TRUE(question.at("result").empty());
}

// Labels of the completion items, and the range they replace.
struct Completion {
    std::vector<std::string> labels;
    std::string range;
};

// Opens the text without its bar and asks for completion where the bar stood. The text must
// contain a bar, and the first one counts, so a list pattern such as [H|T] cannot come before the
// cursor.
Completion complete(Harness& h, const std::string& uri, const std::string& text) {
    std::size_t cursor = text.find('|');
    std::string body = text.substr(0, cursor) + text.substr(cursor + 1);
    h.open(uri, body);
    std::string before = body.substr(0, cursor);
    int line = static_cast<int>(std::count(before.begin(), before.end(), '\n'));
    std::size_t newline = before.rfind('\n');
    // The column counts bytes since the last newline, which equals the protocol's UTF-16 units as
    // long as the line is ASCII. On the first line there is no newline and the offset itself is
    // the column.
    int character = static_cast<int>(newline == std::string::npos ? cursor : cursor - newline - 1);
    Json reply = h.at("textDocument/completion", uri, line, character);
    Completion c;
    for (const Json& item : reply.at("result").at("items"))
        c.labels.push_back(item["label"]);
    // The range is taken from the first item and stays empty when nothing is offered.
    if (!reply["result"]["items"].empty()) {
        const Json& r = reply["result"]["items"][0]["textEdit"]["range"];
        c.range = std::to_string(r["start"]["character"].get<int>()) + "-" + std::to_string(r["end"]["character"].get<int>());
    }
    return c;
}

TEST(LspCompletion, ByPlace) {
    const std::string head = "$map !color -> {red; green(!color); blue}\n$topic @paint(!color, {$name; small})\n";
    const std::string uri = file_uri("/nonexistent-vorkel-test/c.SAY");
    Harness h;
    Completion names = complete(h, uri, head + "$para @paint\n$rule @paint(gr|");
    // The names are not narrowed down to those starting with gr. The range 13-15 covers the two
    // letters typed, so the chosen name replaces them.
    EXPECT_EQ(names.labels, (std::vector<std::string>{"red", "green", "blue"}));
    EXPECT_EQ(names.range, "13-15");
    // The second argument allows {$name; small}; small is the one fixed name in it that can be
    // offered.
    EXPECT_EQ(complete(h, uri, head + "$para @paint\n$rule @paint(red, |\n$end_para").labels,
              std::vector<std::string>{"small"});
    // Inside green( the argument is a !color again, so the same three names come back.
    EXPECT_EQ(complete(h, uri, head + "$para @paint\n$rule @paint(green(|").labels,
              (std::vector<std::string>{"red", "green", "blue"}));
    EXPECT_TRUE(complete(h, uri, head + "/* | */").labels.empty());

    std::vector<std::string> keywords = complete(h, uri, "$ma|").labels;
    EXPECT_NE(std::find(keywords.begin(), keywords.end(), "map"), keywords.end());
    EXPECT_NE(std::find(keywords.begin(), keywords.end(), "end_para"), keywords.end());
    // Neither is the keyword list narrowed by the letters typed, as end_para shows, so the absence
    // of cut means that it is not offered at all.
    EXPECT_EQ(std::find(keywords.begin(), keywords.end(), "cut"), keywords.end());
    EXPECT_EQ(keywords.size(), 39u);
    EXPECT_EQ(complete(h, uri, head + "$para @pa|").labels, std::vector<std::string>{"paint"});
    EXPECT_EQ(complete(h, uri, head + "$topic @q(!|").labels, std::vector<std::string>{"color"});

    // A question completes from its description.
    const std::string ask = file_uri("/nonexistent-vorkel-test/c.ASK");
    // The calls above left unfinished text under this URI; the question needs the plain
    // declarations back.
    h.open(uri, head);
    EXPECT_EQ(complete(h, ask, "@paint(|").labels, (std::vector<std::string>{"red", "green", "blue"}));
    EXPECT_EQ(complete(h, ask, "@|").labels, std::vector<std::string>{"paint"});
}

// A variable in a type test has the logo the rule gave it.
TEST(LspFeatures, HoverInATypeTest) {
    const std::string uri = file_uri("/nonexistent-vorkel-test/t.SAY");
    Harness h;
    h.open(uri, "$map !a -> {x}\n$topic @p(!a)\n$para @p\n$rule @p(X) $if $var(X).\n$end_para\n");
    // Column 21 is the X inside $var(X). The test itself names no logo; !a comes from the first
    // argument of @p.
    Json reply = h.at("textDocument/hover", uri, 3, 21);
    EXPECT_EQ(reply["result"]["contents"]["value"], "```vorkel\n!a: X\n$map!a->{x}\n```");
}

// Two questions share their description's knowledge; each keeps answering
// about its own text.
TEST(LspFeatures, QuestionsSharingADescription) {
    const std::string dir = "/nonexistent-vorkel-test/";
    Harness h;
    // No description shares a base name with either question, so both use this one, the
    // description that is open.
    h.open(file_uri(dir + "d.SAY"), "$map !a -> {x}\n$map !b -> {y}\n$topic @p(!a)\n$topic @q(!b)\n");
    h.open(file_uri(dir + "one.ASK"), "@p(x).");
    h.open(file_uri(dir + "two.ASK"), "@q(y).");
    auto hover = [&](const std::string& name) {
        // Column 3 is the argument in both questions, x in one and y in the other.
        return h.at("textDocument/hover", file_uri(dir + name), 0, 3)["result"]["contents"]["value"].get<std::string>();
    };
    EXPECT_EQ(hover("one.ASK"), "```vorkel\n!a: x\n$map!a->{x}\n```");
    EXPECT_EQ(hover("two.ASK"), "```vorkel\n!b: y\n$map!b->{y}\n```");
    // Asked again after the other question was answered, to show that its answer did not replace
    // what is known about this one.
    EXPECT_EQ(hover("one.ASK"), "```vorkel\n!a: x\n$map!a->{x}\n```");
}

}  // namespace
}  // namespace lsp_test
