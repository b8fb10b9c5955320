/*
 * Finds the text for an error number by scanning message files line by line, and falls back to a
 * generic text with the number. A lookup over several paths tries them in order, reading the file
 * afresh each time. The exception is the text for exhausted memory: preload_error_messages stores
 * it in a global, which is consulted before any file.
 */
#include "platform/error_messages.hpp"

#include <charconv>
#include <filesystem>

#include "base/error.hpp"
#include "base/text_file.hpp"

namespace platform {

namespace {

// Splits one line into its number and text; nullopt for a line that does not
// begin (after blanks) with a decimal number followed by a blank or its end.
std::optional<std::pair<int, std::string_view>> split_line(std::string_view line) {
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string_view::npos)
        return std::nullopt;
    line.remove_prefix(i);
    int number = 0;
    // A number too large for int fails here as well, so its line is ignored.
    auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), number);
    if (ec != std::errc())
        return std::nullopt;
    std::string_view rest(end, line.data() + line.size() - end);
    // "1050x" is rejected, while "1050" alone is an entry with an empty text.
    if (!rest.empty() && rest.front() != ' ' && rest.front() != '\t')
        return std::nullopt;
    std::size_t start = rest.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return std::pair{number, std::string_view()};
    rest.remove_prefix(start);
    // The '\r' of a CR LF line end is trimmed too. If nothing else is left, last is npos and last
    // + 1 wraps to 0, giving an empty text.
    std::size_t last = rest.find_last_not_of(" \t\r");
    return std::pair{number, rest.substr(0, last + 1)};
}

// Read when the program starts, so that exhausted memory can be reported
// without reading a file.
std::optional<std::string> g_out_of_memory_text;

}  // namespace

std::optional<std::string> lookup_error_message(const std::string& path, int number) {
    std::optional<std::string> text = base::read_text_file(path);
    if (!text)
        return std::nullopt;
    std::string_view rest = *text;
    while (!rest.empty()) {
        std::size_t end = rest.find('\n');
        auto entry = split_line(rest.substr(0, end));
        // The first line with the number wins. Its text is copied because entry only views text,
        // which ends with this call.
        if (entry && entry->first == number)
            return std::string(entry->second);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    return std::nullopt;
}

void preload_error_messages(const std::vector<std::string>& paths) {
    // A lookup that finds nothing (the file gone, memory short) keeps what an
    // earlier one found.
    if (std::optional<std::string> text = lookup_error_message(paths, base::error_out_of_memory))
        g_out_of_memory_text = std::move(text);
}

std::optional<std::string> lookup_error_message(const std::vector<std::string>& paths, int number) {
    // An entry with an empty text still counts as found and ends the search.
    for (const std::string& path : paths)
        if (auto text = lookup_error_message(path, number))
            return text;
    return std::nullopt;
}

std::vector<std::string> error_file_paths(const std::string& program_directory) {
    std::vector<std::string> paths;
    if (!program_directory.empty())
        paths.push_back((std::filesystem::path(program_directory) / error_file_name).string());
    paths.emplace_back(error_file_name);
    return paths;
}

std::string program_directory(const std::string& argv0) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) {
        // A bare name was found through the search path and tells nothing about its directory.
        if (argv0.find('/') == std::string::npos)
            return "";
        // A relative argv0 is resolved against the current directory, so this holds only while
        // that is still the one the program was started in.
        exe = std::filesystem::absolute(argv0, ec);
        if (ec)
            return "";
    }
    return exe.parent_path().string();
}

std::string_view out_of_memory_message() {
    // The view points into the global and is good only until a later preload replaces it.
    if (g_out_of_memory_text)
        return *g_out_of_memory_text;
    return "Error No. = 1060";
}

std::string error_message_text(const std::vector<std::string>& paths, int number) {
    if (number == base::error_out_of_memory && g_out_of_memory_text)
        return *g_out_of_memory_text;
    if (auto text = lookup_error_message(paths, number))
        return *text;
    return "Error No. = " + std::to_string(number);
}

}  // namespace platform
