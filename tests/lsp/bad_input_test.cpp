// Hostile input: mutated messages of a real session, fed to the server one
// after another. Every one is answered with a reply or an error or nothing;
// none throws, and a well-formed request afterwards is still answered.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "lsp/protocol.hpp"
#include "lsp/server.hpp"

namespace lsp_test {
namespace {

using lsp::Json;

// Sends a server a short editing session of seven messages, some of them damaged, and checks that
// it survives and can still be shut down. The bodies keep the order an editor would use, from
// didOpen to didClose, so a damaged message also upsets the state that later ones rely on. One
// seeded generator runs on through all rounds, while the server is new in each, so rounds differ
// in their damage but not in their start.
std::vector<std::string> session_bodies() {
    std::ifstream in(std::filesystem::path(VORKEL_SOURCE_DIR) / "examples" / "family.SAY");
    std::string text(std::istreambuf_iterator<char>(in), {});
    const std::string uri = "file:///nonexistent-vorkel-test/family.SAY";
    Json doc{{"uri", uri}};
    Json at{{"textDocument", doc}, {"position", {{"line", 25}, {"character", 31}}}};
    std::vector<Json> messages = {
        {{"jsonrpc", "2.0"}, {"method", "textDocument/didOpen"},
         {"params", {{"textDocument", {{"uri", uri}, {"languageId", "vorkel"}, {"version", 1}, {"text", text}}}}}},
        {{"jsonrpc", "2.0"}, {"method", "textDocument/didChange"},
         {"params", {{"textDocument", {{"uri", uri}, {"version", 2}}},
                     {"contentChanges", {{{"range", {{"start", {{"line", 3}, {"character", 2}}}, {"end", {{"line", 9}, {"character", 40}}}}},
                                          {"text", "$rule @x("}}}}}}},
        {{"jsonrpc", "2.0"}, {"id", 1}, {"method", "textDocument/hover"}, {"params", at}},
        {{"jsonrpc", "2.0"}, {"id", 2}, {"method", "textDocument/definition"}, {"params", at}},
        {{"jsonrpc", "2.0"}, {"id", 3}, {"method", "textDocument/completion"}, {"params", at}},
        {{"jsonrpc", "2.0"}, {"id", 4}, {"method", "textDocument/documentSymbol"}, {"params", {{"textDocument", doc}}}},
        {{"jsonrpc", "2.0"}, {"method", "textDocument/didClose"}, {"params", {{"textDocument", doc}}}},
    };
    std::vector<std::string> bodies;
    for (const Json& m : messages)
        bodies.push_back(m.dump());
    return bodies;
}

// One mutation of a body: bytes changed, inserted or cut, or a number made huge or negative.
std::string mutate(std::string body, std::mt19937& random) {
    std::uniform_int_distribution<int> kind(0, 4);
    // Gives an index from 0 to n - 1, and 0 when n is 0, since n - 1 would wrap around there.
    auto at = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n ? n - 1 : 0)(random); };
    switch (kind(random)) {
    case 0:
        for (int i = 0; i < 3; ++i)
            body[at(body.size())] = static_cast<char>(random() & 0xff);
        break;
    // One of twelve characters that matter to JSON, repeated 1 to 40 times: long runs of brackets
    // test nesting, a quote or a backslash shifts where strings end.
    case 1: body.insert(at(body.size()), std::string(1 + at(40), "[{\"\\:,0-9e}]"[at(12)])); break;
    // The new length is at most size - 1, so at least one byte goes; length 0 gives an empty body.
    case 2: body.resize(at(body.size())); break;
    case 3: {
        // The search starts at a random place, so different numbers are hit: 25 can become -25, or
        // a number too large for 64 bits. With no digit from there on, the body stays as it is.
        std::size_t digit = body.find_first_of("0123456789", at(body.size()));
        if (digit != std::string::npos)
            body.insert(digit, random() & 1 ? "-" : "99999999999999999999");
        break;
    }
    case 4: {
        static const char* swaps[] = {"\"line\"", "\"character\"", "\"uri\"", "\"text\"", "\"id\"", "\"params\""};
        std::size_t key = body.find(swaps[at(6)]);
        // Four characters are overwritten, not the whole key: "line" with its quotes turns into
        // nulle", which leaves a quote unpaired. A key missing from this body changes nothing.
        if (key != std::string::npos)
            body.replace(key, 4, random() & 1 ? "null" : "[[[[");
        break;
    }
    }
    return body;
}

TEST(LspBadInput, MutatedSessionsNeverThrow) {
    std::vector<std::string> bodies = session_bodies();
    std::mt19937 random(20261224);
    for (int round = 0; round < 300; ++round) {
        // Declared before the server, whose callback refers to it and so must not outlive it.
        std::size_t replies = 0;
        lsp::Server server([&](const Json&) { ++replies; }, {});
        server.handle(Json{{"jsonrpc", "2.0"}, {"id", 0}, {"method", "initialize"}, {"params", Json::object()}});
        for (const std::string& body : bodies) {
            std::string sent = random() % 3 == 0 ? body : mutate(body, random);
            ASSERT_NO_THROW(server.handle_frame(lsp::Frame{lsp::Frame::Kind::message, sent})) << sent.substr(0, 300);
            ASSERT_NO_THROW(server.check_pending());
        }
        // Counted after the session, so replies and diagnostics sent during it do not matter. The
        // exact difference of one also needs no check left over, because shutdown would publish
        // its result first.
        std::size_t before = replies;
        server.handle(Json{{"jsonrpc", "2.0"}, {"id", 99}, {"method", "shutdown"}});
        EXPECT_EQ(replies, before + 1);
    }
}

}  // namespace
}  // namespace lsp_test
