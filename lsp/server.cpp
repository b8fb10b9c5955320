/*
 * Takes one protocol message at a time, keeps the texts of the open documents, and answers with
 * replies and published diagnostics. A frame is parsed, sorted by its method and id, and ends in a
 * request or a notification; notifications change the stored texts and mark them dirty, and the
 * work of checking is put off until a pending pass or a request needs a result. Questions are
 * compiled against a description, so a change to one description marks every question dirty.
 * `initialize` must come first, since it fixes the encoding that all later positions are counted
 * in. The URI being checked and the two break flags are shared with the transport's reader, which
 * can cut short a check whose text is already outdated.
 */
#include "lsp/server.hpp"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "lsp/features.hpp"
#include "base/text_file.hpp"

namespace lsp {

namespace {

namespace fs = std::filesystem;

std::string folded(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char matters: tolower is undefined for a negative char, and bytes from
    // 0x80 up are negative where char is signed.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Decides by the extension in any letter case: "/a/c.SAY" gives "say" and so a description. A dot
// before the last slash belongs to a folder, so "/a.say/readme" has no kind.
std::optional<TextKind> kind_of(std::string_view name) {
    std::size_t dot = name.rfind('.');
    std::size_t slash = name.rfind('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return std::nullopt;
    std::string ext = folded(name.substr(dot + 1));
    if (ext == "say")
        return TextKind::description;
    if (ext == "ask")
        return TextKind::question;
    return std::nullopt;
}

// The value 0 to 15 of a hexadecimal digit in either case, or -1 for anything else; 'F' becomes
// 'f' and gives 5 + 10 = 15.
int hex_value(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// The type is tested before get_ref, which throws on a value that is not a string; message_arrived
// sees messages before handle has validated them.
bool has_method(const Json& message, std::string_view method) {
    auto it = message.find("method");
    return it != message.end() && it->is_string() && it->get_ref<const std::string&>() == method;
}

Json diagnostics_json(const Compiled& compiled, Encoding encoding) {
    Json list = Json::array();
    for (const Diagnostic& d : compiled.diagnostics)
        list.push_back(Json{{"range", range_json(compiled, d.begin, d.end, encoding)},
                            {"severity", static_cast<int>(d.severity)},
                            {"source", "vorkel"},
                            {"message", d.message}});
    return list;
}

// Params that are JSON but not of the shape a method needs.
struct BadParams : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An integer field, held to the range of int (a position past the text is
// taken as its end anyway); anything but an integer is refused.
std::int64_t integer_field(const Json& object, const char* key) {
    const Json& value = object.at(key);
    // Unsigned comes first because is_number_integer also accepts it, and a value above the signed
    // 64-bit range would turn negative if read as signed. 3000000000 comes back as 2147483647.
    if (value.is_number_unsigned())
        return static_cast<std::int64_t>(std::min<std::uint64_t>(value.get<std::uint64_t>(), INT32_MAX));
    if (!value.is_number_integer())
        throw BadParams(std::string("\"") + key + "\" must be an integer");
    // Negative numbers of a parsed message end up here: -5 stays, -3000000000 becomes -2147483648.
    // SourceText::offset takes a negative line as the start of the text and a negative character
    // as column 0.
    return std::clamp<std::int64_t>(value.get<std::int64_t>(), INT32_MIN, INT32_MAX);
}

// The casts lose nothing, since integer_field has already held both values to 32 bits. A missing
// key or a wrong type throws, and handle turns that into an "Invalid params" reply for a request.
Position position_of(const Json& p) {
    return Position{static_cast<int>(integer_field(p, "line")), static_cast<int>(integer_field(p, "character"))};
}

// A version that is missing or null yields `otherwise`: 0 for a newly opened document, the version
// already stored for a changed one.
std::int64_t version_of(const Json& document, std::int64_t otherwise) {
    return document.contains("version") && !document["version"].is_null() ? integer_field(document, "version")
                                                                             : otherwise;
}

// Anything but an array counts as no offer, so callers can pass a missing entry as null.
bool offers_utf8(const Json& list) {
    if (!list.is_array())
        return false;
    return std::any_of(list.begin(), list.end(), [](const Json& e) { return e.is_string() && e == "utf-8"; });
}

}  // namespace

std::string path_of_uri(std::string_view uri) {
    constexpr std::string_view scheme = "file://";
    if (uri.substr(0, scheme.size()) != scheme)
        return {};
    uri.remove_prefix(scheme.size());
    std::size_t slash = uri.find('/');
    if (slash == std::string_view::npos)
        return {};
    uri.remove_prefix(slash);  // an authority (localhost) is dropped
    std::string path;
    for (std::size_t i = 0; i < uri.size(); ++i) {
        // An escape needs two hex digits within the text. A cut-off "%4" at the end or a "%zz" is
        // copied as it stands, character by character.
        if (uri[i] == '%' && i + 2 < uri.size() && hex_value(uri[i + 1]) >= 0 && hex_value(uri[i + 2]) >= 0) {
            // "%20" gives 2 * 16 + 0 = 32, a space. Decoding is by byte, so a UTF-8 character
            // written as several escapes comes together again in `path`.
            path += static_cast<char>(hex_value(uri[i + 1]) * 16 + hex_value(uri[i + 2]));
            i += 2;
        } else {
            path += uri[i];
        }
    }
    return path;
}

// Escapes byte by byte, leaving slashes alone so that the folders stay readable. A space, 0x20,
// becomes "%20": 0x20 >> 4 is 2 and 0x20 & 15 is 0. disk_description uses it to name a file the
// editor has not opened.
std::string uri_of_path(std::string_view path) {
    std::string uri = "file://";
    const char* hex = "0123456789ABCDEF";
    for (char ch : path) {
        auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += ch;
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri;
}

// m_user_break is a reference, bound to the caller's flag or to m_own_break, so a flag passed in
// must outlive the server. m_control keeps pointers to members of this object, which therefore has
// to stay where it is.
Server::Server(Send send, std::function<std::string(int)> error_text, std::atomic<bool>* user_break)
    : m_send(std::move(send)), m_user_break(user_break ? *user_break : m_own_break) {
    m_control.user_break = &m_user_break;
    m_control.superseded = &m_superseded;
    m_control.error_text = std::move(error_text);
}

// Only a complete message has a body worth parsing; for the other kinds handle_read does not look
// at the JSON.
void Server::handle_frame(const Frame& frame) {
    handle_read(frame.kind, frame.kind == Frame::Kind::message ? parse_body(frame.body) : std::nullopt);
}

// The errors sent here carry a null id, because no id could be read from the input. The end of the
// stream requests an exit like an `exit` message does, and exit_code() is then 1 unless a shutdown
// came first.
void Server::handle_read(Frame::Kind kind, const std::optional<Json>& message) {
    switch (kind) {
    case Frame::Kind::message:
        if (message)
            handle(*message);
        else
            m_send(error_response(nullptr, parse_error, "Parse error: not JSON, or nested too deeply."));
        break;
    case Frame::Kind::malformed:
        m_send(error_response(nullptr, parse_error, "Parse error: no usable Content-Length header."));
        break;
    case Frame::Kind::too_large:
        m_send(error_response(nullptr, invalid_request, "Message too large."));
        break;
    case Frame::Kind::end: m_exit = true; break;
    }
}

void Server::handle(const Json& message) {
    if (!message.is_object()) {
        m_send(error_response(nullptr, invalid_request, "Invalid request: not an object."));
        return;
    }
    auto method = message.find("method");
    auto id = message.find("id");
    // Integers and strings count as ids. A null or fractional id is refused below with a null id
    // in the reply, instead of being taken for a notification.
    bool valid_id = id != message.end() && (id->is_number_integer() || id->is_string());
    if (method == message.end()) {
        if (id == message.end())
            m_send(error_response(nullptr, invalid_request, "Invalid request: no method."));
        return;  // a response: the server sends no requests, so there is nothing to match
    }
    if (method->is_string() && *method == "exit") {  // also when sent, wrongly, as a request: the transport stops reading either way
        m_exit = true;
        return;
    }
    if (!method->is_string() || (id != message.end() && !valid_id)) {
        m_send(error_response(valid_id ? *id : Json(nullptr), invalid_request, "Invalid request."));
        return;
    }
    const std::string& name = method->get_ref<const std::string&>();
    // Missing params act as an empty object, so a method that needs a field fails in at() and is
    // reported as invalid params. The object is static because `params` is a reference that must
    // stay valid through the call.
    static const Json no_params = Json::object();
    auto params_it = message.find("params");
    const Json& params = params_it == message.end() ? no_params : *params_it;
    // Past the test above, valid_id is the same as "this is a request". Failures while reading
    // params become error replies for requests; a notification has no reply, so its failure is
    // dropped and the server goes on with the next message.
    try {
        if (valid_id)
            request(*id, name, params);
        else
            notify(name, params);
    } catch (const Json::exception& e) {
        if (valid_id)
            m_send(error_response(*id, invalid_params, std::string("Invalid params: ") + e.what()));
    } catch (const BadParams& e) {
        if (valid_id)
            m_send(error_response(*id, invalid_params, std::string("Invalid params: ") + e.what()));
    } catch (const std::bad_alloc&) {
        if (valid_id)
            m_send(error_response(*id, internal_error, "Out of memory."));
    }
}

void Server::request(const Json& id, const std::string& method, const Json& params) {
    if (method == "initialize") {
        if (m_initialized) {
            m_send(error_response(id, invalid_request, "Already initialized."));
            return;
        }
        // The flag is set after initialize() returns, so params that make it throw leave the
        // server uninitialized and the client may try again.
        m_send(response(id, initialize(params)));
        m_initialized = true;
        return;
    }
    if (!m_initialized) {
        m_send(error_response(id, server_not_initialized, "Server not initialized."));
        return;
    }
    if (m_shutdown) {
        m_send(error_response(id, invalid_request, "Server is shutting down."));
        return;
    }
    if (method == "shutdown") {
        // Every open document's last text gets its diagnostics before the
        // reply, also when the messages came too fast for a check between.
        check_pending();
        m_shutdown = true;
        m_send(response(id, nullptr));
        return;
    }
    using Feature = Json (*)(const Compiled&, std::size_t, Encoding);
    // The three features share one signature, so a pointer picks among them. Null stands for both
    // documentSymbol and unknown methods, and the next test tells these apart.
    Feature feature = method == "textDocument/hover"        ? hover
                      : method == "textDocument/definition" ? definition
                      : method == "textDocument/completion" ? completion
                                                            : nullptr;
    if (!feature && method != "textDocument/documentSymbol") {
        m_send(error_response(id, method_not_found, "Method not found: " + method));
        return;
    }
    // The result is thrown away; the call is made for the exception it raises on a bad position.
    if (feature)
        position_of(params.at("position"));  // refused even for a document that is not open
    Document* doc = find(params);
    const Compiled* compiled = doc ? checked(*doc) : nullptr;
    // Null when the document is not open or no check of it has ever finished. The answer is then
    // an empty one of the fitting shape: null for a feature, an empty list for symbols.
    if (!compiled) {
        m_send(response(id, feature ? Json(nullptr) : Json::array()));
        return;
    }
    if (!feature) {
        m_send(response(id, document_symbols(*compiled, m_encoding)));
        return;
    }
    m_send(response(id, feature(*compiled, offset_in(*compiled, params), m_encoding)));
}

void Server::notify(const std::string& method, const Json& params) {
    // Outside the span from initialize to shutdown, notifications have no effect on the documents;
    // `exit` was already dealt with in handle.
    if (!m_initialized || m_shutdown)
        return;
    if (method == "textDocument/didOpen")
        open(params);
    else if (method == "textDocument/didChange")
        change(params);
    else if (method == "textDocument/didSave") {
        if (Document* doc = find(params)) {
            // A save may change what a check reads from disk, so the document is checked again.
            // Emptying m_disk makes the next lookup compile again even a file whose size and time
            // look the same.
            doc->dirty = true;
            m_disk.clear();
        }
    } else if (method == "textDocument/didClose")
        close(params);
    // Other notifications ($/cancelRequest, initialized, ...) need nothing.
}

Json Server::initialize(const Json& params) {
    const Json* capabilities = params.is_object() && params.contains("capabilities") ? &params["capabilities"] : nullptr;
    bool utf8 = false;
    bool clangd_style = false;
    // The standard positionEncodings list is asked first. offsetEncoding, the clangd extension, is
    // looked at if that did not offer UTF-8, and it is echoed in the result just when it decided
    // the choice. With no offer at all, UTF-16 stays, the default of the protocol.
    if (capabilities && capabilities->is_object()) {
        if (capabilities->contains("general") && (*capabilities)["general"].is_object())
            utf8 = offers_utf8((*capabilities)["general"].value("positionEncodings", Json()));
        if (!utf8 && capabilities->contains("offsetEncoding"))
            utf8 = clangd_style = offers_utf8((*capabilities)["offsetEncoding"]);
    }
    m_encoding = utf8 ? Encoding::utf8 : Encoding::utf16;
    const char* encoding = utf8 ? "utf-8" : "utf-16";
    // A `change` of 1 asks the client for the whole text with each change instead of ranges.
    Json caps{{"positionEncoding", encoding},
              {"textDocumentSync", {{"openClose", true}, {"change", 1}, {"save", {{"includeText", false}}}}},
              {"hoverProvider", true},
              {"definitionProvider", true},
              {"documentSymbolProvider", true},
              {"completionProvider", {{"triggerCharacters", {"$", "@", "!"}}}}};
    Json result{{"capabilities", caps}, {"serverInfo", {{"name", "vorkel"}}}};
    if (clangd_style)
        result["offsetEncoding"] = encoding;
    return result;
}

// Documents are keyed by the URI exactly as the client spells it, so two spellings are two
// documents. A missing or non-string URI throws; an unknown one gives null. The pointer holds
// until that document is erased, as map nodes do not move.
Server::Document* Server::find(const Json& params) {
    const std::string& uri = params.at("textDocument").at("uri").get_ref<const std::string&>();
    auto it = m_documents.find(uri);
    return it == m_documents.end() ? nullptr : &it->second;
}

void Server::open(const Json& params) {
    const Json& item = params.at("textDocument");
    const std::string& uri = item.at("uri").get_ref<const std::string&>();
    std::string path = path_of_uri(uri);
    // A URI without a file path, such as "untitled:x.say", is judged by its own ending, so unsaved
    // texts are checked too.
    std::optional<TextKind> kind = kind_of(path.empty() ? std::string_view(uri) : std::string_view(path));
    if (!kind)
        return;  // not a description or a question
    Document doc;
    doc.uri = uri;
    doc.path = std::move(path);
    doc.kind = *kind;
    doc.version = version_of(item, 0);
    doc.source = std::make_shared<SourceText>(item.at("text").get<std::string>());
    // A rising number, not a time: description_for takes the highest one as the description opened
    // last.
    doc.opened = ++m_open_count;
    // Stored once every field has been read, so bad params leave no half-made entry. Opening a URI
    // again replaces its document along with the old result, and the new one starts dirty.
    m_documents[uri] = std::move(doc);
    if (*kind == TextKind::description)
        mark_questions();
}

// Whole texts (the sync the server asks for); a change with a range is
// applied to the text as well, for clients that send them anyway.
void Server::change(const Json& params) {
    Document* doc = find(params);
    if (!doc)
        return;
    // The edits go into a copy and replace the stored text after the loop, so a bad entry halfway
    // through the list leaves the document as it was.
    std::string text(doc->source->editor_text());
    for (const Json& change : params.at("contentChanges")) {
        const std::string& replacement = change.at("text").get_ref<const std::string&>();
        if (!change.contains("range")) {
            text = replacement;
            continue;
        }
        // Changes apply in order, each to the outcome of the one before, so the line starts must
        // be worked out anew for every range.
        SourceText current(text);
        const Json& range = change["range"];
        auto at = [&](const Json& p) {
            return current.offset(position_of(p), m_encoding);
        };
        std::size_t begin = at(range.at("start"));
        // A range that ends before it begins is treated as empty and becomes an insertion. With
        // "abc", the columns 1 to 2 and the replacement "X", one byte at 1 is replaced, giving
        // "aXc".
        std::size_t end = std::max(begin, at(range.at("end")));
        text.replace(begin, end - begin, replacement);
    }
    doc->source = std::make_shared<SourceText>(std::move(text));
    doc->version = version_of(params.at("textDocument"), doc->version);
    doc->dirty = true;
    if (doc->kind == TextKind::description)
        mark_questions();
}

void Server::close(const Json& params) {
    Document* doc = find(params);
    if (!doc)
        return;
    // Copied first, because `doc` and the URI inside it are gone after the erase.
    std::string uri = doc->uri;
    TextKind kind = doc->kind;
    m_documents.erase(uri);
    // An empty list clears the marks the editor still shows for this document.
    m_send(notification("textDocument/publishDiagnostics", {{"uri", uri}, {"diagnostics", Json::array()}}));
    if (kind == TextKind::description)
        mark_questions();
}

// All questions are marked, not just those of the same base name, because description_for may fall
// back to the description opened last. This only sets flags; the checks happen later.
void Server::mark_questions() {
    for (auto& [uri, doc] : m_documents)
        if (doc.kind == TextKind::question)
            doc.dirty = true;
}

// Called from the transport's reader while a check may be running, so it touches the message, the
// name under the mutex and the two atomics, but not m_documents. The message itself still has to
// go through handle to take effect.
void Server::message_arrived(const Json& message) {
    if (!message.is_object() || !(has_method(message, "textDocument/didChange") || has_method(message, "textDocument/didClose")))
        return;
    const Json* uri = nullptr;
    auto params = message.find("params");
    if (params != message.end() && params->is_object() && params->contains("textDocument") &&
        (*params)["textDocument"].is_object() && (*params)["textDocument"].contains("uri"))
        uri = &(*params)["textDocument"]["uri"];
    if (!uri || !uri->is_string())
        return;
    // Name and flags are handled under the same lock as in check(), so a break cannot land on a
    // check that began after the names were compared. A change to another document, even the
    // description in use, does not match and lets the check finish.
    std::lock_guard<std::mutex> lock(m_checking_mutex);
    if (!m_checking.empty() && m_checking == uri->get_ref<const std::string&>()) {
        // Set before the break flag, so that code which sees the break can already tell it from a
        // Ctrl+C.
        m_superseded.store(true);
        m_user_break.store(true);
    }
}

// Looks at the dirty flags alone; whether notes are still current is tested in checked(), when a
// request wants the result.
bool Server::has_pending() const {
    return std::any_of(m_documents.begin(), m_documents.end(), [](const auto& d) { return d.second.dirty; });
}

void Server::check_pending(const std::function<bool()>& stop) {
    // Descriptions first: the questions are checked against them.
    for (TextKind kind : {TextKind::description, TextKind::question}) {
        // check() changes flags and results but adds or removes no document, so the iteration
        // stays valid. Checking a description marks the questions dirty, and the second round of
        // the outer loop picks them up in this same call.
        for (auto& [uri, doc] : m_documents) {
            if (stop && stop())
                return;
            if (doc.kind == kind && doc.dirty)
                check(doc);
        }
    }
}

// If the new check is cut short, the result of the previous one is returned, with the source it
// was compiled from; null means that no check has finished yet.
const Compiled* Server::checked(Document& doc) {
    if (doc.dirty || (doc.compiled && !doc.compiled->notes_current()))
        check(doc);
    return doc.compiled.get();
}

// False when the check was superseded by a newer text (the document stays
// marked as changed).
bool Server::check(Document& doc) {
    // Found before the lock below, because description_for may run check() on a description. That
    // nested call sets and clears m_checking and would wipe out the name of this question.
    std::shared_ptr<const Compiled> description;
    if (doc.kind == TextKind::question)
        description = description_for(doc);
    {
        // Name and cleared flags appear together: a break left over from an earlier check is gone,
        // and a message that arrives from here on counts against this one.
        std::lock_guard<std::mutex> lock(m_checking_mutex);
        m_checking = doc.uri;
        m_superseded.store(false);
        m_user_break.store(false);
    }
    std::shared_ptr<Compiled> compiled = doc.kind == TextKind::description
                                             ? check_description(doc.uri, doc.source, m_control)
                                             : check_question(doc.uri, doc.source, description, m_control);
    {
        std::lock_guard<std::mutex> lock(m_checking_mutex);
        m_checking.clear();
    }
    // The previous result and the dirty flag stay, so a later pass tries again with the newer
    // text.
    if (!compiled)
        return false;
    doc.compiled = std::move(compiled);
    // Cleared after the description was found, since checking that description marks all questions
    // dirty, this one included.
    doc.dirty = false;
    publish(doc);
    if (doc.kind == TextKind::description)
        mark_questions();
    return true;
}

// The description of the same base name in the question's folder (open in
// the editor, else on disk), else the description opened last, else none.
std::shared_ptr<const Compiled> Server::description_for(const Document& question) {
    if (!question.path.empty()) {
        fs::path path(question.path);
        fs::path folder = path.parent_path();
        std::string stem = path.stem().string();
        // An open description wins over the file on disk, as it may hold unsaved text. For
        // "/q/a.ask" the folder is "/q" and the stem "a", so "/q/a.say" matches. Folders and stems
        // are compared as written, without resolving links.
        for (auto& [uri, doc] : m_documents) {
            fs::path other(doc.path);
            if (doc.kind == TextKind::description && !doc.path.empty() && other.parent_path() == folder &&
                other.stem().string() == stem && checked(doc))
                return doc.compiled;
        }
        std::error_code ec;
        // With the error code, a folder that cannot be listed ends the search instead of throwing,
        // and the fallback below applies.
        for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end; !ec && it != end;
             it.increment(ec)) {
            const fs::path& file = it->path();
            // The extension matches in any case but the stem does not: for "a.ask", "a.SAY" is
            // taken and "A.say" is not.
            if (file.stem().string() == stem && kind_of(file.filename().string()) == TextKind::description &&
                it->is_regular_file(ec))
                if (auto compiled = disk_description(file.string()))
                    return compiled;
        }
    }
    Document* last = nullptr;
    for (auto& [uri, doc] : m_documents)
        if (doc.kind == TextKind::description && (!last || doc.opened > last->opened))
            last = &doc;
    if (last && checked(*last))
        return last->compiled;
    return nullptr;
}

// A description read from disk, compiled once per version of the file.
std::shared_ptr<const Compiled> Server::disk_description(const std::string& path) {
    // The error-code overloads do not throw, so a file that disappeared since the folder was
    // listed just gives null.
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    if (ec)
        return nullptr;
    auto mtime = static_cast<std::int64_t>(fs::last_write_time(path, ec).time_since_epoch().count());
    if (ec)
        return nullptr;
    DiskDescription& entry = m_disk[path];
    // Size and time together stand for the version of the file. A fresh entry made by the line
    // above has no result yet and so does not match.
    if (entry.compiled && entry.size == size && entry.mtime == mtime)
        return entry.compiled;
    std::optional<std::string> text = base::read_text_file(path);
    if (!text)
        return nullptr;
    // A copy, so that the two pointers can be cleared here while m_control keeps them for the open
    // documents.
    CheckControl control = m_control;
    control.user_break = nullptr;  // a change of the question must not end the description's check
    control.superseded = nullptr;
    entry.compiled = check_description(uri_of_path(path), std::make_shared<SourceText>(std::move(*text)), control);
    // Both values were taken before the text was read. If the file is rewritten in between, the
    // stored stamp is the older one, and the next lookup sees a difference and compiles again.
    entry.size = size;
    entry.mtime = mtime;
    return entry.compiled;
}

// Needs a finished result, as doc.compiled is dereferenced; check() calls it right after storing
// one. The version tells the editor which text the diagnostics belong to.
void Server::publish(const Document& doc) {
    m_send(notification("textDocument/publishDiagnostics",
                        {{"uri", doc.uri}, {"version", doc.version}, {"diagnostics", diagnostics_json(*doc.compiled, m_encoding)}}));
}

// The position is resolved in the text that was compiled, not in doc.source, so the offset fits
// the result it is used with even when that result is older than the document.
std::size_t Server::offset_in(const Compiled& compiled, const Json& params) const {
    const Json& pos = params.at("position");
    return compiled.source->compiled_offset_at(position_of(pos), m_encoding);
}

}  // namespace lsp
