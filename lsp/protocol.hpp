#pragma once
// The base protocol: messages framed by a Content-Length header on a byte
// stream, their JSON bodies, and the JSON-RPC replies and notifications.

#include <cstddef>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace lsp {

using Json = nlohmann::json;

// JSON-RPC and protocol error codes.
enum ErrorCode : int {
    parse_error = -32700,
    invalid_request = -32600,
    method_not_found = -32601,
    invalid_params = -32602,
    internal_error = -32603,
    server_not_initialized = -32002,
};

// Bodies beyond this are read and dropped; a 10 MB text fits many times over.
inline constexpr std::size_t max_body_bytes = std::size_t{256} << 20;
// Arrays and objects nested deeper than this are refused before parsing.
inline constexpr int max_json_depth = 128;

struct Frame {
    enum class Kind { message, malformed, too_large, end };
    Kind kind = Kind::end;
    std::string body;
};

class FrameReader {
public:
    explicit FrameReader(std::istream& in) : m_in(in) {}
    // The next message: its body, or `malformed` (headers without a usable
    // Content-Length, or a body cut short by the end of the stream), or
    // `too_large`, or `end` when the stream ends between messages.
    Frame next();

private:
    bool read_line(std::string& line, bool& overlong);
    std::istream& m_in;
};

void write_frame(std::ostream& out, const Json& message);

// The body as JSON; nullopt when it is not JSON, not valid UTF-8, or nested
// deeper than max_json_depth.
std::optional<Json> parse_body(std::string_view body);

// JSON text of a message; bytes that are not UTF-8 are replaced.
std::string to_text(const Json& message);

Json response(const Json& id, Json result);
Json error_response(const Json& id, int code, std::string_view message);
Json notification(std::string_view method, Json params);

}  // namespace lsp
