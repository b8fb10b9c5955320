#include "lsp/stdio_loop.hpp"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>
#include <optional>
#include <thread>

#include "lsp/protocol.hpp"
#include "lsp/server.hpp"

namespace lsp {

namespace {

// A frame as read, with its body parsed.
struct Incoming {
    Frame::Kind kind = Frame::Kind::end;
    std::optional<Json> message;
};

// What the reader thread has read, handed to the server in order.
class IncomingQueue {
public:
    void push(Incoming incoming) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_items.push_back(std::move(incoming));
        }
        m_ready.notify_one();
    }
    bool empty() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_items.empty();
    }
    Incoming pop() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_ready.wait(lock, [&] { return !m_items.empty(); });
        Incoming incoming = std::move(m_items.front());
        m_items.pop_front();
        return incoming;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<Incoming> m_items;
};

bool is_exit(const std::optional<Json>& message) {
    if (!message || !message->is_object())
        return false;
    auto method = message->find("method");
    return method != message->end() && *method == "exit";
}

}  // namespace

int run_stdio_server(std::istream& in, std::ostream& out, std::function<std::string(int)> error_text,
                     std::atomic<bool>* user_break) {
    Server server([&](const Json& message) { write_frame(out, message); }, std::move(error_text), user_break);
    IncomingQueue queue;
    // The reader ends after the end of the input or an `exit`, the two
    // things that end the server, so joining it never waits for input.
    std::thread reader([&] {
        FrameReader frames(in);
        for (;;) {
            Incoming incoming;
            try {
                Frame frame = frames.next();
                incoming.kind = frame.kind;
                if (frame.kind == Frame::Kind::message) {
                    incoming.message = parse_body(frame.body);
                    if (incoming.message)
                        server.message_arrived(*incoming.message);
                }
            } catch (const std::bad_alloc&) {
                // No memory for the message or its JSON: refused like one too
                // large to take (the next frames may be out of step and are
                // refused as malformed until they are back in step).
                incoming = Incoming{Frame::Kind::too_large, std::nullopt};
            }
            Frame::Kind kind = incoming.kind;
            bool last = kind == Frame::Kind::end || is_exit(incoming.message);
            queue.push(std::move(incoming));
            if (last)
                return;
        }
    });
    while (!server.exit_requested()) {
        if (queue.empty() && server.has_pending()) {
            server.check_pending([&] { return !queue.empty(); });
            continue;
        }
        Incoming incoming = queue.pop();
        server.handle_read(incoming.kind, incoming.message);
    }
    reader.join();
    return server.exit_code();
}

}  // namespace lsp
