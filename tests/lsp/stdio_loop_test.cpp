// The whole transport over streams: the reader thread, the queue, checks
// between messages, and a text replaced while its check runs.

#include <gtest/gtest.h>

#include <sstream>

#include "lsp/protocol.hpp"
#include "lsp/stdio_loop.hpp"

namespace lsp_test {
namespace {

using lsp::Json;

// Uses the server's own writer, so the lengths in the test input follow from the bodies and need
// no counting by hand.
std::string frame(const Json& message) {
    std::ostringstream out;
    lsp::write_frame(out, message);
    return out.str();
}

// Stops at the first frame that is not a message. Broken output therefore shows up as too few
// replies in the size checks of the tests.
std::vector<Json> replies(const std::string& output) {
    std::istringstream in(output);
    lsp::FrameReader reader(in);
    std::vector<Json> out;
    for (lsp::Frame f = reader.next(); f.kind == lsp::Frame::Kind::message; f = reader.next())
        out.push_back(*lsp::parse_body(f.body));
    return out;
}

Json request(int id, const std::string& method, Json params) {
    return Json{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}};
}
Json notice(const std::string& method, Json params) {
    return Json{{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
}

const std::string uri = "file:///nonexistent-vorkel-test/big.SAY";

// Facts enough to make a check take a while.
std::string big_description(std::size_t bytes, bool faulty) {
    std::string text = "$map !n -> {$number}\n$topic @f(!n, !n)\n$para @f\n";
    for (int i = 0; text.size() < bytes; ++i)
        text += "$rule @f(" + std::to_string(i) + ", " + std::to_string(i * 7) + ").\n";
    // The faulty rule has a name where !n, a number, is due. It follows all the good rules and is
    // the only source of a diagnostic.
    text += faulty ? "$rule @f(x, 1).\n$end_para\n" : "$end_para\n";
    return text;
}

// The opened text is always version 1; later changes must count on from 2.
Json open_params(const std::string& text) {
    return {{"textDocument", {{"uri", uri}, {"languageId", "vorkel"}, {"version", 1}, {"text", text}}}};
}

TEST(LspStdio, ASessionFromStartToExit) {
    std::string input = frame(request(1, "initialize", {{"capabilities", Json::object()}})) +
                        frame(notice("initialized", Json::object())) + "Content-Length: 5\r\n\r\n{oops" +
                        frame(notice("textDocument/didOpen", open_params(big_description(100, true)))) +
                        frame(request(2, "textDocument/hover",
                                      {{"textDocument", {{"uri", uri}}}, {"position", {{"line", 3}, {"character", 9}}}})) +
                        frame(request(3, "shutdown", nullptr)) + frame(notice("exit", nullptr)) +
                        frame(request(4, "never/read", nullptr));
    std::istringstream in(input);
    std::ostringstream out;
    EXPECT_EQ(lsp::run_stdio_server(in, out, {}, nullptr), 0);
    std::vector<Json> got = replies(out.str());
    // Five messages: the replies to requests 1, 2 and 3, the parse error and the diagnostics.
    // Request 4 stands after the exit and must stay unanswered.
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0]["id"], 1);
    EXPECT_EQ(got[1]["error"]["code"], lsp::parse_error);
    EXPECT_EQ(got[2]["method"], "textDocument/publishDiagnostics");
    ASSERT_EQ(got[2]["params"]["diagnostics"].size(), 1u);
    EXPECT_EQ(got[2]["params"]["diagnostics"][0]["message"], "<term> with <index> !n expected.");
    EXPECT_EQ(got[3]["id"], 2);
    EXPECT_EQ(got[3]["result"]["contents"]["value"], "```vorkel\n!n: 0\n$map!n->{$number}\n```");
    EXPECT_EQ(got[4]["id"], 3);
}

// A client that opens a text and shuts the server down at once, in one
// write: the diagnostics still come, before the reply to the shutdown.
TEST(LspStdio, OpenedAndShutAtOnce) {
    // There is no "initialized" notice here, and the text is still accepted and checked.
    std::string input = frame(request(1, "initialize", Json::object())) +
                        frame(notice("textDocument/didOpen", open_params(big_description(100, true)))) +
                        frame(request(2, "shutdown", nullptr)) + frame(notice("exit", nullptr));
    std::istringstream in(input);
    std::ostringstream out;
    EXPECT_EQ(lsp::run_stdio_server(in, out, {}, nullptr), 0);
    std::vector<Json> got = replies(out.str());
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1]["method"], "textDocument/publishDiagnostics");
    EXPECT_EQ(got[1]["params"]["version"], 1);
    EXPECT_EQ(got[1]["params"]["diagnostics"].size(), 1u);
    EXPECT_EQ(got[2]["id"], 2);
}

TEST(LspStdio, EndOfInputEndsTheServer) {
    std::istringstream in(frame(request(1, "initialize", Json::object())));
    std::ostringstream out;
    // Input that ends without shutdown and exit gives code 1, but the reply to the request before
    // it must still be written.
    EXPECT_EQ(lsp::run_stdio_server(in, out, {}, nullptr), 1);
    EXPECT_EQ(replies(out.str()).size(), 1u);
}

// Whatever the timing, the last diagnostics are those of the last text: a
// check of an older text is either finished and replaced, or ended early.
TEST(LspStdio, TextReplacedWhileBeingChecked) {
    // Each text is at least 1 MiB, so that the next version can arrive while the last one is still
    // being checked.
    std::string input = frame(request(1, "initialize", Json::object())) +
                        frame(notice("textDocument/didOpen", open_params(big_description(1 << 20, true))));
    // Versions 1 to 3 hold the faulty rule and only version 4 is clean. Diagnostics left over from
    // an older text would thus show by their error as well as by their version number.
    for (int v = 2; v <= 4; ++v)
        input += frame(notice("textDocument/didChange",
                              {{"textDocument", {{"uri", uri}, {"version", v}}},
                               {"contentChanges", {{{"text", big_description(1 << 20, v != 4)}}}}}));
    input += frame(request(2, "textDocument/documentSymbol", {{"textDocument", {{"uri", uri}}}}));
    input += frame(request(3, "shutdown", nullptr)) + frame(notice("exit", nullptr));
    std::istringstream in(input);
    std::ostringstream out;
    EXPECT_EQ(lsp::run_stdio_server(in, out, {}, nullptr), 0);
    std::vector<Json> got = replies(out.str());
    // How many checks get to publish depends on timing, so neither the number of messages nor
    // their places are tested, only the last publication.
    const Json* last = nullptr;
    for (const Json& m : got)
        if (m.value("method", "") == "textDocument/publishDiagnostics")
            last = &m;
    ASSERT_TRUE(last);
    EXPECT_EQ((*last)["params"]["version"], 4);
    EXPECT_TRUE((*last)["params"]["diagnostics"].empty());
    bool outline = false;
    // Notifications have no id and count as 0 here, a number no request uses. The outline has
    // three entries however many rules the text holds.
    for (const Json& m : got)
        if (m.value("id", 0) == 2)
            outline = m["result"].size() == 3;  // !n, @f, $para @f
    EXPECT_TRUE(outline);
}

}  // namespace
}  // namespace lsp_test
