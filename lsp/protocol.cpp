/*
 * Frames and unframes JSON-RPC messages on a byte stream. FrameReader::next() reads header lines
 * up to a blank one and then the number of bytes they announce; the body goes to parse_body() as a
 * separate step, so bad JSON does not disturb the framing. In the other direction, the builders at
 * the end make the message objects and write_frame() sends them.
 */
#include "lsp/protocol.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace lsp {

namespace {

constexpr std::size_t max_header_line = 8192;

// Only the line is folded, so the prefix must be given in lower case. The cast is needed because
// tolower is undefined for negative values other than EOF.
bool starts_with_folded(std::string_view line, std::string_view prefix) {
    if (line.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(line[i])) != prefix[i])
            return false;
    return true;
}

// Empty for another header as well as for a bad number; next() tells the two apart by the name.
std::optional<std::size_t> content_length(std::string_view line) {
    constexpr std::string_view name = "content-length:";
    if (!starts_with_folded(line, name))
        return std::nullopt;
    line.remove_prefix(name.size());
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    std::size_t value = 0;
    auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
    // The whole rest must be one number that fits: `42` passes, while `42x`, `-1` and an
    // overflowing value do not.
    if (ec != std::errc() || end != line.data() + line.size() || line.empty())
        return std::nullopt;
    return value;
}

// Nesting depth of arrays and objects, strings skipped, without parsing.
bool nesting_within(std::string_view body, int limit) {
    int depth = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < body.size(); ++i) {
        char c = body[i];
        if (in_string) {
            if (c == '\\') {
                // Skips the escaped character, so that `\"` does not end the string.
                ++i;
            } else if (c == '"') {
                in_string = false;
            } else {
                while (i + 1 < body.size() && body[i + 1] != '"' && body[i + 1] != '\\')
                    ++i;
            }
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            // A depth equal to the limit still passes; with a limit of 2, the third opening
            // bracket fails. Kinds of brackets are not matched here, which is left to the parser.
            if (++depth > limit)
                return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

}  // namespace

// A header line without its CR LF (or LF). An overlong line is read to its
// end and reported, so that garbage cannot grow a line without bound.
bool FrameReader::read_line(std::string& line, bool& overlong) {
    line.clear();
    overlong = false;
    std::streambuf* buf = m_in.rdbuf();
    for (;;) {
        int c = buf->sbumpc();
        // A last line cut off by the end of input is still returned; the next call then reports
        // the end.
        if (c == std::char_traits<char>::eof())
            return !line.empty() || overlong;
        if (c == '\n')
            break;
        if (line.size() < max_header_line)
            line += static_cast<char>(c);
        else
            overlong = true;
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

Frame FrameReader::next() {
    std::optional<std::size_t> length;
    bool bad_header = false;
    bool any_header = false;
    std::string line;
    bool overlong = false;
    for (;;) {
        // The end of input between messages is a normal end, but within a header it is a malformed
        // frame.
        if (!read_line(line, overlong))
            return Frame{any_header ? Frame::Kind::malformed : Frame::Kind::end, {}};
        if (line.empty() && !overlong) {
            if (any_header)
                break;
            continue;  // blank lines between messages
        }
        // Other headers are passed over, and a repeated length replaces the earlier one. After a
        // bad line, reading goes on to the blank line that closes the header.
        any_header = true;
        if (overlong)
            bad_header = true;
        else if (std::optional<std::size_t> n = content_length(line))
            length = n;
        else if (starts_with_folded(line, "content-length"))
            bad_header = true;
    }
    if (!length || bad_header)
        return Frame{Frame::Kind::malformed, {}};
    std::streambuf* buf = m_in.rdbuf();
    // The body is read and thrown away in pieces, so the stream stands at the next header without
    // the body ever being held in memory.
    if (*length > max_body_bytes) {
        char scratch[65536];
        std::size_t left = *length;
        while (left > 0) {
            auto got = buf->sgetn(scratch, static_cast<std::streamsize>(std::min(left, sizeof scratch)));
            if (got <= 0)
                break;
            left -= static_cast<std::size_t>(got);
        }
        return Frame{Frame::Kind::too_large, {}};
    }
    Frame frame{Frame::Kind::message, std::string(*length, '\0')};
    std::size_t got = 0;
    // sgetn may deliver less than asked, so the loop goes on until the body is full; input that
    // ends earlier makes the frame malformed.
    while (got < *length) {
        auto n = buf->sgetn(frame.body.data() + got, static_cast<std::streamsize>(*length - got));
        if (n <= 0)
            return Frame{Frame::Kind::malformed, {}};
        got += static_cast<std::size_t>(n);
    }
    return frame;
}

// Invalid UTF-8 is replaced, since by default dump would throw on it.
std::string to_text(const Json& message) { return message.dump(-1, ' ', false, Json::error_handler_t::replace); }

void write_frame(std::ostream& out, const Json& message) {
    std::string body = to_text(message);
    // The length counts the bytes of the finished text, so the message has to be serialized before
    // the header is written.
    out << "Content-Length: " << body.size() << "\r\n\r\n" << body;
    out.flush();
}

std::optional<Json> parse_body(std::string_view body) {
    // Depth is checked before any tree is built, because dumping a nested value recurses.
    if (!nesting_within(body, max_json_depth))
        return std::nullopt;
    Json parsed = Json::parse(body.begin(), body.end(), nullptr, false);
    if (parsed.is_discarded())
        return std::nullopt;
    return parsed;
}

Json response(const Json& id, Json result) {
    return Json{{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}};
}

// The id is any Json value, so null can be passed when the request's own id is not known.
Json error_response(const Json& id, int code, std::string_view message) {
    return Json{{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}};
}

Json notification(std::string_view method, Json params) {
    return Json{{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
}

}  // namespace lsp
