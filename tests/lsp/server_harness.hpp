#pragma once
// An in-process server for the tests: messages go in as JSON, everything it
// sends is kept, and the helpers pick out replies and diagnostics.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lsp/server.hpp"

namespace lsp_test {

using lsp::Json;

inline std::string file_uri(const std::string& path) { return lsp::uri_of_path(path); }

// One diagnostic in short: "LINE:CHAR-LINE:CHAR severity message" (0-based).
inline std::string brief(const Json& d) {
    const Json& r = d.at("range");
    return std::to_string(r["start"]["line"].get<int>()) + ":" + std::to_string(r["start"]["character"].get<int>()) +
           "-" + std::to_string(r["end"]["line"].get<int>()) + ":" + std::to_string(r["end"]["character"].get<int>()) +
           " " + std::to_string(d.at("severity").get<int>()) + " " + d.at("message").get<std::string>();
}

class Harness {
public:
    explicit Harness(Json capabilities = Json::object())
        : server([this](const Json& m) { sent.push_back(m); }, {}) {
        Json reply = request("initialize", {{"capabilities", capabilities}});
        EXPECT_TRUE(reply.contains("result")) << reply.dump();
        notify("initialized", Json::object());
    }

    std::vector<Json> sent;
    lsp::Server server;

    void notify(const std::string& method, Json params) {
        server.handle(Json{{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}});
    }

    // The reply to one request (checks of changed documents run first, as
    // the transport runs them when no message is waiting).
    Json request(const std::string& method, Json params = Json::object()) {
        server.check_pending();
        int id = ++m_id;
        server.handle(Json{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}});
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->contains("id") && (*it)["id"] == id)
                return *it;
        ADD_FAILURE() << "no reply to " << method;
        return Json();
    }

    void open(const std::string& uri, const std::string& text, int version = 1) {
        notify("textDocument/didOpen",
               {{"textDocument", {{"uri", uri}, {"languageId", "vorkel"}, {"version", version}, {"text", text}}}});
    }
    void change(const std::string& uri, const std::string& text, int version) {
        notify("textDocument/didChange",
               {{"textDocument", {{"uri", uri}, {"version", version}}}, {"contentChanges", {{{"text", text}}}}});
    }

    // The diagnostics last published for a URI, after the pending checks.
    std::vector<std::string> diagnostics(const std::string& uri) {
        const Json* last = last_publish(uri);
        std::vector<std::string> out;
        if (last)
            for (const Json& d : (*last)["params"]["diagnostics"])
                out.push_back(brief(d));
        return out;
    }
    const Json* last_publish(const std::string& uri) {
        server.check_pending();
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->value("method", "") == "textDocument/publishDiagnostics" && (*it)["params"]["uri"] == uri)
                return &*it;
        return nullptr;
    }

    Json at(const std::string& method, const std::string& uri, int line, int character) {
        return request(method, {{"textDocument", {{"uri", uri}}},
                                {"position", {{"line", line}, {"character", character}}}});
    }

private:
    int m_id = 0;
};

}  // namespace lsp_test
