#pragma once
// The language server: the documents the editor has open, their checks, and
// the dispatch of every message of the protocol. It reads nothing itself: the
// transport (lsp/stdio_loop.hpp) hands it one message at a time and calls
// check_pending() when no message is waiting, and it sends through a callback.
// A shutdown request checks what is left unchecked before its reply.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "lsp/checker.hpp"
#include "lsp/protocol.hpp"

namespace lsp {

class Server {
public:
    using Send = std::function<void(const Json&)>;
    // `user_break`, when given, is the flag Ctrl+C sets; otherwise the
    // server keeps its own.
    // `error_text` gives the message of a run-time error (see CheckControl).
    Server(Send send, std::function<std::string(int)> error_text, std::atomic<bool>* user_break = nullptr);

    // One message as the transport read it: its frame, and its body as JSON
    // (nullopt when the body is not JSON).
    void handle_frame(const Frame& frame);
    void handle_read(Frame::Kind kind, const std::optional<Json>& message);
    void handle(const Json& message);

    // Checks the documents changed since their last check, one at a time, and
    // publishes their diagnostics; stops early (true) when `stop` says that a
    // message is waiting.
    void check_pending(const std::function<bool()>& stop = {});
    bool has_pending() const;

    bool exit_requested() const { return m_exit; }
    int exit_code() const { return m_shutdown ? 0 : 1; }

    // For the transport's reader: a message just read that replaces the text
    // being checked ends that check at once. Safe from any thread.
    void message_arrived(const Json& message);

private:
    struct Document {
        std::string uri;
        std::string path;  // "" when the URI names no file
        TextKind kind = TextKind::description;
        std::int64_t version = 0;
        std::shared_ptr<const SourceText> source;
        std::shared_ptr<Compiled> compiled;
        bool dirty = true;
        std::uint64_t opened = 0;
    };
    struct DiskDescription {
        std::int64_t mtime = 0;
        std::uintmax_t size = 0;
        std::shared_ptr<Compiled> compiled;
    };

    void request(const Json& id, const std::string& method, const Json& params);
    void notify(const std::string& method, const Json& params);
    Json initialize(const Json& params);
    void open(const Json& params);
    void change(const Json& params);
    void close(const Json& params);
    void mark_questions();

    Document* find(const Json& params);
    // The current check of a document (checked now when it changed); null
    // when it has none.
    const Compiled* checked(Document& doc);
    bool check(Document& doc);
    std::shared_ptr<const Compiled> description_for(const Document& question);
    std::shared_ptr<const Compiled> disk_description(const std::string& path);
    void publish(const Document& doc);
    std::size_t offset_in(const Compiled& compiled, const Json& params) const;

    Send m_send;
    CheckControl m_control;
    std::atomic<bool> m_own_break{false};
    std::atomic<bool>& m_user_break;
    std::atomic<bool> m_superseded{false};
    std::mutex m_checking_mutex;
    std::string m_checking;  // the URI being checked, "" between checks

    bool m_initialized = false;
    bool m_shutdown = false;
    bool m_exit = false;
    Encoding m_encoding = Encoding::utf16;
    std::map<std::string, Document> m_documents;
    std::map<std::string, DiskDescription> m_disk;
    std::uint64_t m_open_count = 0;
};

// file:///a%20b/c.SAY -> /a b/c.SAY; "" for other schemes.
std::string path_of_uri(std::string_view uri);
std::string uri_of_path(std::string_view path);

}  // namespace lsp
