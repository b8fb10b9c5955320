// The base protocol: framing, bodies, and the replies to bad and unknown
// messages and to the lifecycle requests.

#include <gtest/gtest.h>

#include <sstream>

#include "lsp/protocol.hpp"
#include "tests/lsp/server_harness.hpp"

namespace lsp_test {
namespace {

using Kind = lsp::Frame::Kind;

// Collects frames up to and including the end frame, so each expected list in the table below
// closes with one. The cap of ten reads turns a reader that never reports the end into a failed
// comparison instead of a hang.
std::vector<std::pair<Kind, std::string>> frames_of(const std::string& input) {
    std::istringstream in(input);
    lsp::FrameReader reader(in);
    std::vector<std::pair<Kind, std::string>> out;
    for (int i = 0; i < 10; ++i) {
        lsp::Frame f = reader.next();
        out.emplace_back(f.kind, f.body);
        if (f.kind == Kind::end)
            break;
    }
    return out;
}

TEST(LspFraming, ReadsFramesAndNamesBadOnes) {
    using F = std::vector<std::pair<Kind, std::string>>;
    struct Case {
        const char* name;
        std::string input;
        F expected;
    };
    // The cases also pin where reading resumes after a bad frame. Without a length the body cannot
    // be skipped: the headers give one malformed frame, then the left-over "{}" is read as a
    // header line that breaks off, giving the second. After "1x", which must not pass for 1, the
    // next frame is read whole. A frame that is too large takes its bytes with it, so only the end
    // follows.
    const Case cases[] = {
        {"two messages", "Content-Length: 2\r\n\r\n{}Content-Length: 3\r\n\r\n[1]",
         F{{Kind::message, "{}"}, {Kind::message, "[1]"}, {Kind::end, ""}}},
        {"other headers, any case, bare LF", "content-length:2\nContent-Type: x\n\n{}",
         F{{Kind::message, "{}"}, {Kind::end, ""}}},
        {"no length", "Content-Type: x\r\n\r\n{}", F{{Kind::malformed, ""}, {Kind::malformed, ""}, {Kind::end, ""}}},
        {"bad length", "Content-Length: 1x\r\n\r\nContent-Length: 1\r\n\r\n1",
         F{{Kind::malformed, ""}, {Kind::message, "1"}, {Kind::end, ""}}},
        {"body cut short", "Content-Length: 10\r\n\r\n{}", F{{Kind::malformed, ""}, {Kind::end, ""}}},
        {"too large", "Content-Length: 999999999999\r\n\r\n{}", F{{Kind::too_large, ""}, {Kind::end, ""}}},
        {"overlong header line", std::string(20000, 'x') + "\r\n\r\nContent-Length: 1\r\n\r\n1",
         F{{Kind::malformed, ""}, {Kind::message, "1"}, {Kind::end, ""}}},
        {"nothing", "", F{{Kind::end, ""}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frames_of(c.input), c.expected) << c.name;
}

TEST(LspFraming, BodiesAreCheckedBeforeUse) {
    // The brackets inside the string are text and must not count as nesting; the real depth is
    // three.
    EXPECT_TRUE(lsp::parse_body(R"({"a": [1, {"b": "]]]"}]})"));
    EXPECT_FALSE(lsp::parse_body("{"));
    EXPECT_FALSE(lsp::parse_body("\"\xff\""));  // not UTF-8
    EXPECT_TRUE(lsp::parse_body(std::string(100, '[') + std::string(100, ']')));
    // Balanced like the line before, so depth alone is the reason to refuse it: the limit lies
    // somewhere between 100 and 100000 levels.
    EXPECT_FALSE(lsp::parse_body(std::string(100000, '[') + std::string(100000, ']')));
    // Replies carry texts that are not UTF-8 with the bytes replaced.
    std::ostringstream out;
    lsp::write_frame(out, Json{{"m", "a\xff"}});
    // The length counts bytes after the replacement: seven up to the a, three for the replacement
    // character and two to close make 12. Counting before it would give 10 and cut the body short.
    EXPECT_EQ(out.str(), "Content-Length: 12\r\n\r\n{\"m\":\"a\xef\xbf\xbd\"}");
}

// Uses at(), which throws when a member is missing, so a reply that holds a result fails the test
// instead of giving a number.
int error_code(const Json& reply) { return reply.at("error").at("code").get<int>(); }

// One server goes through its whole life here, so the order of the steps matters: what a request
// gets depends on whether initialize and shutdown have been handled. Replies arrive through the
// callback during handle(), which makes sent.back() the answer to the message just given.
TEST(LspLifecycle, RepliesByTheProtocol) {
    std::vector<Json> sent;
    lsp::Server server([&](const Json& m) { sent.push_back(m); }, {});
    // The params lack a document too, yet the error is about the missing initialize: the state is
    // checked before the params.
    server.handle(Json{{"jsonrpc", "2.0"}, {"id", 1}, {"method", "textDocument/hover"}, {"params", Json::object()}});
    EXPECT_EQ(error_code(sent.back()), lsp::server_not_initialized);
    server.handle(Json{{"jsonrpc", "2.0"}, {"id", "a"}, {"method", "initialize"}, {"params", Json::object()}});
    EXPECT_EQ(sent.back()["id"], "a");
    EXPECT_EQ(sent.back()["result"]["capabilities"]["positionEncoding"], "utf-16");
    server.handle(Json{{"jsonrpc", "2.0"}, {"id", 2}, {"method", "initialize"}, {"params", Json::object()}});
    EXPECT_EQ(error_code(sent.back()), lsp::invalid_request);

    // Messages without an id get no reply, not even an error for an unknown method or bad params.
    // The count is compared because sent.back() would go on showing the earlier reply.
    std::size_t before = sent.size();
    server.handle(Json{{"jsonrpc", "2.0"}, {"method", "workspace/unknownNotification"}});
    server.handle(Json{{"jsonrpc", "2.0"}, {"method", "$/cancelRequest"}, {"params", {{"id", 1}}}});
    server.handle(Json{{"jsonrpc", "2.0"}, {"method", "textDocument/didOpen"}, {"params", {{"nothing", 1}}}});
    server.handle(Json{{"jsonrpc", "2.0"}, {"id", 9}, {"result", nullptr}});  // a response: nothing to answer
    EXPECT_EQ(sent.size(), before);

    server.handle(Json{{"jsonrpc", "2.0"}, {"id", 3}, {"method", "workspace/unknown"}});
    EXPECT_EQ(error_code(sent.back()), lsp::method_not_found);
    EXPECT_EQ(sent.back()["id"], 3);
    server.handle(Json{{"jsonrpc", "2.0"}, {"id", 4}, {"method", "textDocument/hover"}, {"params", {{"x", 1}}}});
    EXPECT_EQ(error_code(sent.back()), lsp::invalid_params);
    // A fractional line number is refused, not rounded to a line.
    server.handle(Json{{"jsonrpc", "2.0"}, {"id", 8}, {"method", "textDocument/hover"},
                       {"params", {{"textDocument", {{"uri", "file:///x.SAY"}}}, {"position", {{"line", 1.5}, {"character", 0}}}}}});
    EXPECT_EQ(error_code(sent.back()), lsp::invalid_params);
    server.handle(Json{{"jsonrpc", "2.0"}, {"id", 5}, {"method", "textDocument/hover"},
                       {"params", {{"textDocument", {{"uri", "file:///not/open.SAY"}}}, {"position", {{"line", 0}, {"character", 0}}}}}});
    EXPECT_TRUE(sent.back()["result"].is_null());
    // The id becomes the array [1,2], which the protocol does not allow. The refused request must
    // not shut the server down either, or the proper shutdown further on would get an error in
    // place of its result.
    server.handle(Json{{"jsonrpc", "2.0"}, {"id", {1, 2}}, {"method", "shutdown"}});
    EXPECT_EQ(error_code(sent.back()), lsp::invalid_request);
    EXPECT_TRUE(sent.back()["id"].is_null());
    server.handle(Json::array());
    EXPECT_EQ(error_code(sent.back()), lsp::invalid_request);
    // From here on the input is raw frames, so the failure comes before there is any message to
    // take an id from.
    server.handle_frame(lsp::Frame{Kind::message, "{not json"});
    EXPECT_EQ(error_code(sent.back()), lsp::parse_error);
    EXPECT_TRUE(sent.back()["id"].is_null());
    server.handle_frame(lsp::Frame{Kind::too_large, ""});
    EXPECT_EQ(error_code(sent.back()), lsp::invalid_request);

    server.handle(Json{{"jsonrpc", "2.0"}, {"id", 6}, {"method", "shutdown"}});
    // The member is looked for first because operator[] adds a missing one as null, which would
    // satisfy the next check by itself.
    EXPECT_TRUE(sent.back().contains("result"));
    EXPECT_TRUE(sent.back()["result"].is_null());
    // After shutdown the state again decides before the params, which are absent here. Shutdown
    // alone does not ask for the exit; that takes the notification below.
    server.handle(Json{{"jsonrpc", "2.0"}, {"id", 7}, {"method", "textDocument/hover"}});
    EXPECT_EQ(error_code(sent.back()), lsp::invalid_request);
    EXPECT_FALSE(server.exit_requested());
    server.handle(Json{{"jsonrpc", "2.0"}, {"method", "exit"}});
    EXPECT_TRUE(server.exit_requested());
    EXPECT_EQ(server.exit_code(), 0);
}

// The exit notification is obeyed even before initialize. Only the missing shutdown makes the code
// 1 where the test above gets 0.
TEST(LspLifecycle, ExitWithoutShutdownIsCodeOne) {
    lsp::Server server([](const Json&) {}, {});
    server.handle(Json{{"jsonrpc", "2.0"}, {"method", "exit"}});
    EXPECT_TRUE(server.exit_requested());
    EXPECT_EQ(server.exit_code(), 1);
}

TEST(LspUris, FilePathsBothWays) {
    EXPECT_EQ(lsp::path_of_uri("file:///a%20b/c%25.SAY"), "/a b/c%.SAY");
    EXPECT_EQ(lsp::path_of_uri("file://localhost/x.ASK"), "/x.ASK");
    EXPECT_EQ(lsp::path_of_uri("untitled:Untitled-1"), "");
    // An escape without two hex digits stays as it is, so a stray percent sign does not lose the
    // path.
    EXPECT_EQ(lsp::path_of_uri("file:///bad%zz"), "/bad%zz");
    EXPECT_EQ(lsp::uri_of_path("/a b/c.SAY"), "file:///a%20b/c.SAY");
    // The # and ? must be escaped on the way out, since in a URI they would start a fragment or a
    // query and cut the path there.
    EXPECT_EQ(lsp::path_of_uri(lsp::uri_of_path("/x/\xc3\xa9 #?.say")), "/x/\xc3\xa9 #?.say");
}

}  // namespace
}  // namespace lsp_test
